#pragma once

#include "grouping/PhotoComparison.h"
#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "imaging/Thumbnail.h"
#include "sheets/PhotoCompareSheet.h"
#include "workspace/Desk.h"

#include "DeskFixture.h"
#include "ReviewJobs.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

// A face box 0.1 wide from `x`, its lower edge at 0.4.
inline Face faceAt(double x, double h = 0.15, std::optional<quint64> appearance = std::nullopt)
{
    Face face;
    face.x = x;
    face.y = 0.4;
    face.w = 0.1;
    face.h = h;
    face.appearance = appearance;
    return face;
}

// Review evidence over the queue of photos 1 and 2.
inline ReviewEvidence evidence(std::optional<Face> eye)
{
    return ReviewEvidence { ids({ 1, 2 }), std::move(eye) };
}

inline PhotoComparison comparisonOf(
    int reference, std::initializer_list<int> candidates, std::optional<ReviewEvidence> review = std::nullopt)
{
    PhotoComparison comparison(id(reference), std::move(review));
    comparison.append(ids(candidates));
    return comparison;
}

// Preview caches of a test's own in a temporary folder, decoding originals for real; renders still running
// are waited for when it goes.
class TestPreviewCache {
public:
    ~TestPreviewCache() { m_cache.waitForRenders(); }
    PreviewCache &cache() { return m_cache; }

private:
    QTemporaryDir m_dir;
    PreviewDisk m_disk { m_dir.filePath(QStringLiteral("cache")),
        [](const QString &) { return std::optional<qint64>(qint64(1) << 40); } };
    PreviewCache m_cache { m_disk,
        [](const QString &file, int maxSize) { return Intake::thumbnail(file, maxSize); } };
};

// A comparison over a real controller with a hand-made job of five frames 5 s apart: 1 kept, 2 and 3
// excluded, 4 kept, 5 unreadable and excluded; 1 and 2 show two people each and form a group.
class ComparisonTest : public DeskTest {
protected:
    Desk &open(const std::function<void(WeddingJob &)> &prepare = {})
    {
        WeddingJob job = reviewJob({ 0, 5, 10, 15, 20 });
        job.photos[4].error = QStringLiteral("无法读取");
        job.photos[0].faces = { faceAt(0.6), faceAt(0.2) };
        job.photos[1].faces = { faceAt(0.21), faceAt(0.61) };
        job.groups = { PhotoGroup { QUuid::createUuid(), ids({ 1, 2 }) } };
        job.decisions = { { id(1), ManualChoice::keep }, { id(2), ManualChoice::exclude },
            { id(3), ManualChoice::exclude }, { id(4), ManualChoice::keep },
            { id(5), ManualChoice::exclude } };
        if (prepare)
            prepare(job);
        m_desk = std::make_unique<Desk>(probe.services());
        m_desk->load(job, false);
        return *m_desk;
    }

    Desk &desk() const { return *m_desk; }
    Photo photo(int n) const { return m_desk->photos().value(id(n)); }
    PreviewCache &cache() { return m_cache.cache(); }

private:
    TestPreviewCache m_cache;
    std::unique_ptr<Desk> m_desk;
};

// The comparison sheet as a window of its own over the test's controller, its closes counted.
class CompareSheetTest : public ComparisonTest {
protected:
    PhotoCompareSheet &sheet(
        const PhotoComparison &comparison, std::optional<RetainedPairNavigation> pairs = std::nullopt)
    {
        closed = 0;
        m_sheet = std::make_unique<PhotoCompareSheet>(
            desk(), comparison, std::move(pairs), cache(), [this] { ++closed; });
        m_sheet->show();
        return *m_sheet;
    }

    int closed = 0;

private:
    std::unique_ptr<PhotoCompareSheet> m_sheet;
};
