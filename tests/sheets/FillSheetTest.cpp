#include "sheets/FillSheet.h"

#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "model/GalleryStatus.h"
#include "shell/ActionButton.h"
#include "workspace/Desk.h"

#include "DeskFixture.h"
#include "GatedDecoder.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Passing std::nullopt makes an alternate without a score, the state that sends the sheet to the
// engine.
Proposal alternate(std::optional<double> score)
{
    Proposal proposal;
    proposal.state = ProposalState::alternate;
    proposal.reason = QStringLiteral("相似备选");
    proposal.fillScore = score;
    return proposal;
}

// The fill sheet over a real controller on a stored project of six photos whose plan the test sets; the
// proposal engine, when the sheet runs it, scores every photo as an alternate.
class FillSheetTest : public DeskTest {
protected:
    // The sheet goes first because it uses the controller and the cache. The decoder is released
    // before the wait, as a decode still held back could keep the renders from finishing.
    ~FillSheetTest() override
    {
        m_sheet.reset();
        m_decoder.releaseAll();
        m_cache.waitForRenders();
    }

    Desk &open(const std::map<QString, Proposal> &plan)
    {
        WeddingJob job = scannedJob(QStringLiteral("fill"), 6);
        job.plan = plan;
        store({ job });
        DeskServices services = probe.services();
        services.propose = [this](const WeddingJob &job) {
            ++engineRuns;
            std::map<QString, Proposal> fresh;
            // Six photos score 10, 9, 8, 7, 6 and 5, so the fresh ranking follows the stored
            // order.
            for (qsizetype index = 0; index < job.photos.size(); ++index)
                fresh[job.photos[index].path] = alternate(10.0 - double(index));
            return fresh;
        };
        m_desk = std::make_unique<Desk>(services);
        m_desk->navigate(DeskRoute::projectPage(job.id));
        // Drops any runs made while the project opened, so that tests count only what the sheet
        // causes.
        engineRuns = 0;
        return *m_desk;
    }

    FillSheet &sheet(int count)
    {
        FillRequest request;
        request.count = count;
        m_sheet = std::make_unique<FillSheet>(*m_desk, request, m_cache);
        m_sheet->show();
        return *m_sheet;
    }

    // Counts from 0, unlike the file number: id(0) is IMG_0001.JPG.
    static QString id(int index)
    {
        return QStringLiteral("IMG_%1.JPG").arg(index + 1, 4, 10, QLatin1Char('0'));
    }

    static QList<QString> listed(FillSheet &sheet)
    {
        QList<QString> ids;
        for (const FillCandidate &candidate : sheet.model().candidates())
            ids.append(candidate.photo.path);
        return ids;
    }

    int engineRuns = 0;

private:
    // Declaration order matters: the cache is built from the disk and the decoder, and the sheet
    // refers to the controller and the cache. Destruction runs in reverse, so each outlives its
    // users.
    QTemporaryDir m_dir;
    PreviewDisk m_disk { m_dir.filePath(QStringLiteral("cache")),
        [](const QString &) { return std::optional<qint64>(qint64(1) << 40); } };
    GatedDecoder m_decoder;
    PreviewCache m_cache { m_disk, m_decoder.function() };
    std::unique_ptr<Desk> m_desk;
    std::unique_ptr<FillSheet> m_sheet;
};

} // namespace

TEST_F(FillSheetTest, TicksTheTopCandidatesAndConfirmsThemInOneEdit)
{
    std::map<QString, Proposal> plan;
    // Scores 5, 4, 3, 2 and 1 rank the photos by index. The sixth gets a default proposal, which
    // is no alternate and so stays off the list.
    for (int index = 0; index < 5; ++index)
        plan[id(index)] = alternate(5.0 - index);
    plan[id(5)] = Proposal {};
    Desk &desk = open(plan);
    FillSheet &fill = sheet(3);
    EXPECT_EQ(fill.size(), QSize(620, 460));
    EXPECT_EQ(fill.titleLabel()->text(), QStringLiteral("交付目标 · 缺 3 张"));
    EXPECT_EQ(listed(fill), (QList<QString> { id(0), id(1), id(2), id(3), id(4) }));
    // The stored plan already has scores, so the engine is not needed.
    EXPECT_EQ(engineRuns, 0);
    EXPECT_EQ(fill.countLine()->text(), QStringLiteral("合格备选 5 张 · 已勾选 0 张"));
    EXPECT_EQ(fill.preselectButton()->text(), QStringLiteral("勾选排名靠前的 3 张"));
    EXPECT_FALSE(fill.confirmButton()->isEnabled());

    fill.preselectButton()->click();
    EXPECT_EQ(fill.model().picked(), (QSet<QString> { id(0), id(1), id(2) }));
    EXPECT_EQ(fill.confirmButton()->text(), QStringLiteral("确认补入 3 张"));
    EXPECT_TRUE(fill.confirmButton()->isEnabled());

    // A fourth tick, by a click on its row, is one too many.
    QTest::mouseClick(fill.list()->viewport(), Qt::LeftButton, {}, fill.list()->checkRect(3).center());
    EXPECT_EQ(fill.countLine()->text(), QStringLiteral("合格备选 5 张 · 已勾选 4 张"));
    EXPECT_FALSE(fill.confirmButton()->isEnabled());
    // Clicking a ticked row unticks it: photos 1, 2 and 3 remain, exactly the three asked for.
    QTest::mouseClick(fill.list()->viewport(), Qt::LeftButton, {}, fill.list()->checkRect(0).center());
    ASSERT_TRUE(fill.confirmButton()->isEnabled());

    // Taken before confirming, to show that three photos add one undo step and not three.
    const qsizetype undoSteps = desk.recentEdits.size();
    fill.confirmButton()->click();
    EXPECT_FALSE(fill.isVisible());
    EXPECT_EQ(desk.recentEdits.size(), undoSteps + 1);
    for (int index : { 1, 2, 3 })
        EXPECT_EQ(desk.statusByID.value(id(index)), GalleryStatus::keep) << index;
    // Its tick was removed before confirming, so the first photo keeps its excluded status
    // although it ranks highest.
    EXPECT_EQ(desk.statusByID.value(id(0)), GalleryStatus::exclude);
}

TEST_F(FillSheetTest, FewerCandidatesThanMissing)
{
    // Five are missing but two qualify. Preselecting stops at two, and confirming is allowed below
    // the requested count, whereas going over it is refused.
    open({ { id(0), alternate(2) }, { id(1), alternate(1) } });
    FillSheet &few = sheet(5);
    EXPECT_EQ(few.preselectButton()->text(), QStringLiteral("勾选排名靠前的 2 张"));
    few.preselectButton()->click();
    EXPECT_EQ(few.confirmButton()->text(), QStringLiteral("确认补入 2 张"));
    EXPECT_TRUE(few.confirmButton()->isEnabled());

    FillRequest tea;
    // With a moment set, the title names that moment in place of the delivery target.
    tea.moment = WeddingMoment::tea;
    tea.count = 2;
    EXPECT_EQ(fillSheetTitle(tea), QStringLiteral("敬茶 · 缺 2 张"));
}

TEST_F(FillSheetTest, NoCandidateLeavesNothingToTickOrConfirm)
{
    open({ { id(0), Proposal {} } });
    // Without a fill score anywhere the engine runs afresh; of its alternates none is an excluded
    // alternate in the workspace's own tables, so none is listed.
    FillSheet &none = sheet(3);
    EXPECT_TRUE(none.model().candidates().isEmpty());
    EXPECT_EQ(none.countLine()->text(), QStringLiteral("合格备选 0 张 · 已勾选 0 张"));
    EXPECT_EQ(none.preselectButton()->text(), QStringLiteral("勾选排名靠前的 0 张"));
    // Preselecting from an empty list ticks nothing, and confirming stays disabled with no ticks.
    none.preselectButton()->click();
    EXPECT_TRUE(none.model().picked().isEmpty());
    EXPECT_FALSE(none.confirmButton()->isEnabled());
}

TEST_F(FillSheetTest, UnscoredProposalsAreProposedAfreshForTheListOnly)
{
    // The stored plan has no fill scores: the excluded alternates 0–2 and one photo awaiting review.
    std::map<QString, Proposal> plan;
    for (int index = 0; index < 3; ++index)
        plan[id(index)] = alternate(std::nullopt);
    Proposal review;
    review.state = ProposalState::review;
    plan[id(3)] = review;
    Desk &desk = open(plan);
    // A copy to compare with at the end: the fresh scores may serve the sheet but must not replace
    // the project's proposals.
    const Desk::ProposalMap before = desk.proposals();
    ASSERT_EQ(desk.statusByID.value(id(3)), GalleryStatus::review);

    FillSheet &fill = sheet(2);
    EXPECT_EQ(engineRuns, 1);
    // The engine made alternates of all six photos, photo 3 included, but that one still awaits
    // review in the controller, so it is not offered. The other three are ordered by the fresh
    // scores 10, 9 and 8.
    EXPECT_EQ(listed(fill), (QList<QString> { id(0), id(1), id(2) }));
    EXPECT_EQ(desk.proposals(), before);
}
