// The focus inspector on camera originals, for the zoom benchmark (ZoomInspectBench.h).

#include "ZoomInspectBench.h"

#include "StepTiming.h"
#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "imaging/Thumbnail.h"
#include "model/CullError.h"
#include "sheets/InspectorPane.h"
#include "sheets/QuickFocusInspectorSheet.h"
#include "workspace/Desk.h"
#include "workspace/StandardScan.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

namespace {

// The photos timed, from the first: enough for steady medians, few enough that the whole zoom benchmark
// stays within a couple of minutes on a folder of fifty 24-megapixel originals.
constexpr qsizetype inspectedPhotos = 10;

// Notes the crop pane's first paint that shows a picture. The filter sees the paint event before the
// pane draws it, within the same delivery: once the event loop returns, the crop is painted.
class CropPainted : public QObject {
public:
    explicit CropPainted(InspectorPane &pane)
        : m_pane(pane)
    {
        pane.installEventFilter(this);
    }

    void reset() { m_painted = false; }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_pane.picture())
            m_painted = true;
        return false;
    }

private:
    InspectorPane &m_pane;
    bool m_painted = false;
};

// Runs the event loop until the crop is painted; false when the detail could not be read.
bool awaitCrop(const QuickFocusInspectorSheet &sheet, const CropPainted &crop)
{
    while (!crop.painted()) {
        if (!sheet.loading() && !sheet.detailImage())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return percentile(values, 0.5);
}

int failure(const QString &message)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    return 1;
}

// The inspector over one pair of caches, opened on a photo and kept until the next is opened.
class Inspector {
public:
    Inspector(Desk &desk, const QString &diskFolder)
        : m_desk(desk)
        , m_disk(std::make_unique<PreviewDisk>(diskFolder))
    {
        emptyMemory();
    }

    // A cache of its own, with nothing in memory, over the same disk cache.
    void emptyMemory()
    {
        m_sheet.reset();
        if (m_cache)
            m_cache->waitForRenders(); // every disk write of the old cache has ended
        m_cache = std::make_unique<PreviewCache>(
            *m_disk, [](const QString &file, int side) { return Intake::thumbnail(file, side); });
    }

    // The time from making the sheet on `id` to its crop painted, or none when the detail failed.
    std::optional<double> open(const QString &id)
    {
        m_sheet.reset();
        bool painted = false;
        const double ms = onceMs([&] {
            m_sheet = std::make_unique<QuickFocusInspectorSheet>(
                m_desk, m_desk.photos().value(id),
                [this](const Photo &photo, ManualChoice choice) { m_desk.choices({ photo.path }, choice); },
                *m_cache);
            m_crop = std::make_unique<CropPainted>(*m_sheet->cropPane());
            m_sheet->show();
            painted = awaitCrop(*m_sheet, *m_crop);
        });
        return painted ? std::optional(ms) : std::nullopt;
    }

    // The time from P on the open photo to the next photo's crop painted, or none when the sheet did not
    // step or the detail failed.
    std::optional<double> keepAndStep()
    {
        // The last detail's write to the disk cache has ended, as it has once the photographer has looked.
        m_cache->waitForRenders();
        const QString from = m_sheet->currentID();
        m_crop->reset();
        bool painted = false;
        const double ms = onceMs([&] {
            m_sheet->decide(ManualChoice::keep);
            painted = m_sheet->currentID() != from && awaitCrop(*m_sheet, *m_crop);
        });
        return painted ? std::optional(ms) : std::nullopt;
    }

private:
    Desk &m_desk;
    std::unique_ptr<PreviewDisk> m_disk;
    std::unique_ptr<PreviewCache> m_cache;
    std::unique_ptr<QuickFocusInspectorSheet> m_sheet;
    std::unique_ptr<CropPainted> m_crop;
};

int timeInspector(Desk &desk, const QString &cacheRoot)
{
    const QList<QString> ids = desk.galleryIDs().mid(0, inspectedPhotos);
    if (ids.size() < 2)
        return failure(QStringLiteral("inspect: the folder needs at least two photos"));
    std::vector<double> cold, disk, memory, steps;
    for (qsizetype index = 0; index < ids.size(); ++index) {
        const QDir diskFolder(QDir(cacheRoot).filePath(QStringLiteral("photo-%1").arg(index)));
        Inspector inspector(desk, diskFolder.path());
        const std::optional<double> fromOriginal = inspector.open(ids[index]);
        inspector.emptyMemory();
        // The disk cache writes nothing on a volume short of its reserve: the next read would decode the
        // original again and pass for a disk read.
        if (diskFolder.isEmpty(QDir::Files))
            return failure(QStringLiteral("inspect: the disk cache stored nothing in %1 (less than %2 bytes "
                                          "free? set TMPDIR to a roomier folder)")
                               .arg(diskFolder.path())
                               .arg(PreviewDisk::reserve));
        const std::optional<double> fromDisk = inspector.open(ids[index]);
        const std::optional<double> fromMemory = inspector.open(ids[index]);
        if (!fromOriginal || !fromDisk || !fromMemory)
            return failure(QStringLiteral("inspect: no detail of ") + ids[index]);
        cold.push_back(*fromOriginal);
        disk.push_back(*fromDisk);
        memory.push_back(*fromMemory);
    }

    Inspector pass(desk, QDir(cacheRoot).filePath(QStringLiteral("steps")));
    if (!pass.open(ids.first()))
        return failure(QStringLiteral("inspect: no detail of ") + ids.first());
    for (qsizetype step = 1; step < ids.size(); ++step) {
        const std::optional<double> ms = pass.keepAndStep();
        if (!ms)
            return failure(QStringLiteral("inspect: P did not step to ") + ids[step]);
        steps.push_back(*ms);
    }
    report("inspect cold", median(cold));
    report("inspect disk", median(disk));
    report("inspect memory", median(memory));
    report("inspect step", median(steps));
    std::printf(
        "# inspect: medians over %lld photos, %lld steps\n", qlonglong(ids.size()), qlonglong(steps.size()));
    return 0;
}

} // namespace

int benchInspector(const QString &originals)
{
    QTemporaryDir data;
    if (!data.isValid())
        return failure(QStringLiteral("inspect: no temporary folder"));
    qputenv("LUMARETH_WORKSPACE", QDir(data.path()).filePath(QStringLiteral("data")).toUtf8());

    WeddingJob draft;
    draft.root = QUrl::fromLocalFile(QFileInfo(originals).absoluteFilePath() + u'/');
    draft.recursive = true;
    draft.folderImport = true;
    draft.shootingType = ShootingType::general;
    WeddingJob scanned;
    try {
        // The scan saves the project into the data root's library as it goes.
        scanned = Intake::scan(draft, standardScanEnvironment(), {}, [] { return false; });
    } catch (const CullError &error) {
        return failure(error.message());
    } catch (const std::exception &error) {
        return failure(QString::fromLocal8Bit(error.what()));
    }

    Desk desk;
    desk.navigate(DeskRoute::projectPage(scanned.id));
    if (!desk.job())
        return failure(desk.error().value_or(QStringLiteral("inspect: the scanned project did not open")));
    const int status = timeInspector(desk, QDir(data.path()).filePath(QStringLiteral("rendered")));
    desk.flushPendingSave();
    return status;
}
