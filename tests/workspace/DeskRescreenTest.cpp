#include "ReviewJobs.h"
#include "RunFakes.h"

#include "library/LibrarySteps.h"
#include "library/ProjectLibrary.h"
#include "selection/Propose.h"

#include <memory>

namespace {

Proposal proposal(ProposalState state, const QString &reason = {}, std::optional<QString> reference = {})
{
    Proposal proposal;
    proposal.state = state;
    proposal.reason = reason;
    proposal.comparisonReference = reference;
    return proposal;
}

// Five analysed photos of an untyped job: the plan keeps 1 and 2, sends 3 to review, and takes 4 and
// 5 as alternates, but the photographer keeps 5. A group has a cloud note; a delivery is recorded.
WeddingJob rescreenJob()
{
    WeddingJob job = scannedJob("rescreen", 5);
    job.shootingType.reset();
    job.decisions = { { id(5), ManualChoice::keep } };
    job.plan = std::map<QString, Proposal> { { id(1), proposal(ProposalState::keep) },
        { id(2), proposal(ProposalState::keep) }, { id(3), proposal(ProposalState::review) },
        { id(4), proposal(ProposalState::alternate) }, { id(5), proposal(ProposalState::alternate) } };
    job.groups = { PhotoGroup { QUuid::createUuid(), ids({ 1, 2 }) } };
    job.cloudNotes = { { job.groups[0].id, "云备注" } };
    job.suggestedTopics = std::map<QString, QList<Topic>> {};
    job.lastDelivery = QUrl::fromLocalFile("/deliveries/a");
    return job;
}

// The trial result for the desk's current draft: 1 becomes an alternate of 3, 2 has no proposal, 3 a
// technical problem, 4 is kept and 5 stays an alternate.
RescreenPreview preview(const Desk &desk)
{
    return { .jobID = desk.job()->id,
        .type = desk.selectedType(),
        .rules = desk.rules(),
        .plan = { { id(1), proposal(ProposalState::alternate, "与 3 相似", id(3)) },
            { id(3), proposal(ProposalState::technical, "失焦") },
            { id(4), proposal(ProposalState::keep, "补位") },
            { id(5), proposal(ProposalState::alternate) } } };
}

class DeskRescreenTest : public RunTest {
protected:
    void TearDown() override { LibrarySteps::setHook({}); }

    std::unique_ptr<Desk> openDesk(const WeddingJob &job = rescreenJob())
    {
        return RunTest::openDesk(job, [this](DeskServices &services) {
            services.scanEnvironment.services.group = [this](const QList<Photo> &photos, ShootingType) {
                ++regroupings;
                return QList<PhotoGroup> { PhotoGroup { QUuid::createUuid(), { photos.first().path } } };
            };
        });
    }
    // Sets every gallery filter away from its cleared value.
    static void filterEverything(Desk &desk)
    {
        desk.setFilter(GalleryStatus::review);
        desk.setReviewTier(ReviewTier::important);
        desk.setHideDeferredReviews(true);
        desk.setTopic(Topic::ceremony);
        desk.setColorFilter(FinderColor::red);
        desk.setMinimumRating(2);
        desk.setFrameDirection(FrameDirection::square);
        desk.setFrameRatio(FrameRatio::other);
        desk.setImageColor(PhotoColor::color);
        desk.setFileFormatFilter("JPG");
        desk.setIssueFilter(TechnicalIssue::eyes);
        desk.setLookFilter("造型 1");
        desk.setPersonFilter(QUuid::createUuid());
        desk.setUnassignedPeople(true);
        desk.setQuery("IMG");
        desk.setCoverageIDs(QSet<QString> { id(1) });
    }
    static void expectGalleryReset(const Desk &desk)
    {
        EXPECT_EQ(desk.filter(), GalleryStatus::keep);
        EXPECT_FALSE(desk.reviewTier());
        EXPECT_FALSE(desk.hideDeferredReviews());
        EXPECT_FALSE(desk.topic());
        EXPECT_FALSE(desk.colorFilter());
        EXPECT_EQ(desk.minimumRating(), 0);
        EXPECT_FALSE(desk.frameDirection());
        EXPECT_FALSE(desk.frameRatio());
        EXPECT_FALSE(desk.imageColor());
        EXPECT_FALSE(desk.fileFormatFilter());
        EXPECT_FALSE(desk.issueFilter());
        EXPECT_FALSE(desk.lookFilter());
        EXPECT_FALSE(desk.personFilter());
        EXPECT_FALSE(desk.unassignedPeople());
        EXPECT_TRUE(desk.query().isEmpty());
        EXPECT_FALSE(desk.editingRules());
    }

    int regroupings = 0;
};

TEST_F(DeskRescreenTest, OpeningTakesTheJobsRulesAndTypeAsTheDraft)
{
    struct Row {
        const char *name;
        QString note;
        std::optional<bool> usesNote;
        std::optional<bool> draft;
    };
    const QList<Row> rows {
        { "a note is not read", "多留合影", true, false },
        { "a note with usesNote absent", "多留合影", std::nullopt, false },
        { "no note keeps true", "", true, true },
        { "no note keeps absent", "", std::nullopt, std::nullopt },
        { "no note keeps false", "", false, false },
    };
    for (const Row &row : rows) {
        WeddingJob job = rescreenJob();
        job.rules.note = row.note;
        job.rules.usesNote = row.usesNote;
        auto desk = openDesk(job);
        desk->openRescreen();
        EXPECT_TRUE(desk->editingRules()) << row.name;
        EXPECT_EQ(desk->rules().usesNote, row.draft) << row.name;
        EXPECT_EQ(desk->rules().note, row.note) << row.name;
        EXPECT_EQ(desk->selectedType(), ShootingType::wedding) << "an untyped job opens as a wedding";
    }
}

TEST_F(DeskRescreenTest, OpeningRefusesAnUnscannedProjectABusyDeskAndNoJob)
{
    Desk empty(probe.services());
    empty.openRescreen();
    EXPECT_FALSE(empty.editingRules());

    auto unscanned = openDesk(scannedJob("draft", 2, false));
    unscanned->openRescreen();
    EXPECT_FALSE(unscanned->editingRules());

    auto busy = openDesk();
    fakes.deliveryGate.close();
    busy->exportTo(QUrl::fromLocalFile("/out"), false, std::nullopt, {}, false, false,
        XMPLabelPreset::bridgeCN, 0, true);
    busy->openRescreen();
    EXPECT_FALSE(busy->editingRules());
    fakes.deliveryGate.open();
    ASSERT_TRUE(idle(*busy));
}

TEST_F(DeskRescreenTest, FinishingRecordsMovesIntoAndOutOfKeepAndResetsTheGallery)
{
    auto desk = openDesk();
    const WeddingJob before = *desk->job();
    desk->setColor(FinderColor::green, { id(2) }); // an undo step and a pending save
    desk->openRescreen();
    filterEverything(*desk);
    Rules draft = desk->rules();
    draft.count = 3;
    desk->setRules(draft);
    const RescreenPreview trial = preview(*desk);
    const int saves = probe.started();
    desk->applyRescreen(trial);

    EXPECT_GT(probe.started(), saves) << "the pending save is written first";
    const WeddingJob &job = *desk->job();
    EXPECT_EQ(job.rules, draft);
    EXPECT_EQ(job.plan, trial.plan);
    const QList<SelectionChange> changes {
        { id(1), "已保留", "已排除", id(3), "与 3 相似" },
        { id(2), "已保留", "已排除", std::nullopt, "" },
        { id(4), "已排除", "已保留", std::nullopt, "补位" },
    };
    EXPECT_EQ(job.rescreenChanges, changes);
    EXPECT_FALSE(job.lastDelivery);
    EXPECT_EQ(job.cloudNotes, before.cloudNotes) << "wedding for an untyped job is no type change";
    EXPECT_EQ(job.suggestedTopics, before.suggestedTopics);
    EXPECT_FALSE(job.shootingType);
    expectGalleryReset(*desk);
    EXPECT_EQ(desk->coverageIDs(), QSet<QString> { id(1) });
    EXPECT_EQ(desk->recentEdits.size(), 1);
    EXPECT_FALSE(desk->busy());

    // The backup is the job as it was, and restoring puts its selection back.
    ASSERT_TRUE(ProjectLibrary::hasRescreenBackup(job.id));
    filterEverything(*desk);
    desk->restorePreviousSelection();
    EXPECT_EQ(desk->job()->plan, before.plan);
    EXPECT_FALSE(desk->job()->lastDelivery);
    EXPECT_TRUE(desk->recentEdits.isEmpty()) << "undo can't reach back across a restore";
    expectGalleryReset(*desk);
    EXPECT_FALSE(desk->coverageIDs());
    const WeddingJob restored = *desk->job();
    desk->restorePreviousSelection();
    EXPECT_EQ(*desk->job(), restored) << "a second restore restores the same backup";
    ASSERT_TRUE(desk->flushPendingSave());
    EXPECT_EQ(ProjectLibrary::load(job.id).plan, before.plan);
}

TEST_F(DeskRescreenTest, ATypeChangeDropsCloudNotesAndSuggestedTopics)
{
    auto desk = openDesk();
    desk->openRescreen();
    desk->setSelectedType(ShootingType::general);
    desk->applyRescreen(preview(*desk));
    EXPECT_EQ(desk->job()->shootingType, ShootingType::general);
    EXPECT_TRUE(desk->job()->cloudNotes.empty());
    EXPECT_FALSE(desk->job()->suggestedTopics);
}

TEST_F(DeskRescreenTest, APreviewOfTheSamePlanStoresAnEmptyChangeList)
{
    auto desk = openDesk();
    desk->openRescreen();
    RescreenPreview trial = preview(*desk);
    trial.plan = *desk->job()->plan;
    desk->applyRescreen(trial);
    EXPECT_EQ(desk->job()->rescreenChanges, QList<SelectionChange>());
}

TEST_F(DeskRescreenTest, StaleOrForeignPreviewsAndABusyDeskAreRefusedSilently)
{
    using Change = std::function<void(Desk &, RescreenPreview &)>;
    const QList<std::pair<const char *, Change>> rows {
        { "another project", [](Desk &, RescreenPreview &p) { p.jobID = QUuid::createUuid(); } },
        { "a draft edit after the trial",
            [](Desk &d, RescreenPreview &) {
                Rules rules = d.rules();
                rules.count = 1;
                d.setRules(rules);
            } },
        { "another type", [](Desk &, RescreenPreview &p) { p.type = ShootingType::general; } },
        { "a delivery running",
            [this](Desk &d, RescreenPreview &) {
                fakes.deliveryGate.close();
                d.exportTo(QUrl::fromLocalFile("/out"), false, std::nullopt, {}, false, false,
                    XMPLabelPreset::bridgeCN, 0, true);
            } },
    };
    for (const auto &[name, change] : rows) {
        auto desk = openDesk();
        const WeddingJob before = *desk->job();
        desk->openRescreen();
        RescreenPreview trial = preview(*desk);
        change(*desk, trial);
        desk->applyRescreen(trial);
        EXPECT_EQ(*desk->job(), before) << name;
        EXPECT_FALSE(ProjectLibrary::hasRescreenBackup(before.id)) << name;
        EXPECT_TRUE(desk->editingRules()) << name;
        EXPECT_FALSE(desk->error()) << name;
        fakes.deliveryGate.open();
        ASSERT_TRUE(idle(*desk));
    }
}

TEST_F(DeskRescreenTest, AFailedBackupAppliesNothing)
{
    auto desk = openDesk();
    const WeddingJob before = *desk->job();
    desk->openRescreen();
    desk->setFilter(GalleryStatus::review);
    LibrarySteps::setHook([](LibrarySteps::Step step, const QString &path) {
        return step == LibrarySteps::Step::write && path.contains("before-rescreen") ? ENOSPC : 0;
    });
    desk->applyRescreen(preview(*desk));
    ASSERT_TRUE(desk->error());
    EXPECT_TRUE(desk->error()->startsWith("无法保存重筛前的结果。\n")) << desk->error()->toStdString();
    EXPECT_GT(desk->error()->size(), QString("无法保存重筛前的结果。\n").size());
    EXPECT_EQ(*desk->job(), before);
    EXPECT_EQ(desk->filter(), GalleryStatus::review);
    EXPECT_TRUE(desk->editingRules());
}

TEST_F(DeskRescreenTest, ARestoreOfAnotherSetOfPhotosIsRefusedVerbatim)
{
    auto desk = openDesk();
    WeddingJob other = *desk->job();
    other.photos.removeLast();
    ProjectLibrary::saveBeforeRescreen(other);
    const WeddingJob before = *desk->job();
    desk->restorePreviousSelection();
    EXPECT_EQ(desk->error(), "原片范围已经变化，无法恢复这份筛选结果。");
    EXPECT_EQ(*desk->job(), before);
}

// A portrait job without people groups: the rescreen first refreshes the analysis in the background.
class DeskRescreenRefreshTest : public DeskRescreenTest {
protected:
    std::unique_ptr<Desk> rescreenAsPortrait(const WeddingJob &job = rescreenJob())
    {
        auto desk = openDesk(job);
        desk->openRescreen();
        desk->setSelectedType(ShootingType::portrait);
        EXPECT_TRUE(desk->canRefreshTechnical());
        return desk;
    }
};

TEST_F(DeskRescreenRefreshTest, RefreshesSuggestsRegroupsAndProposesAnew)
{
    WeddingJob job = rescreenJob();
    job.photos[4].error = QStringLiteral("无法读取");
    auto desk = rescreenAsPortrait(job);
    fakes.refreshGate.close();
    const RescreenPreview trial = preview(*desk);
    desk->applyRescreen(trial);

    EXPECT_EQ(desk->busy(), "更新主题与技术识别");
    EXPECT_EQ(desk->current(), "正在读取照片预览");
    EXPECT_EQ(desk->total(), 4) << "readable photos not yet framing-tested as portraits";
    EXPECT_FALSE(desk->editingRules());
    EXPECT_TRUE(desk->scanTask);
    ASSERT_TRUE(waitUntil([&] { return desk->total() == 3; })) << "progress reaches the controller";
    fakes.refreshGate.open();
    ASSERT_TRUE(idle(*desk));

    const WeddingJob refreshedFrom = fakes.refreshes.first();
    EXPECT_EQ(refreshedFrom.shootingType, ShootingType::portrait);
    EXPECT_TRUE(refreshedFrom.cloudNotes.empty()) << "the type change applies before the refresh";
    EXPECT_EQ(fakes.suggestions, 1);
    EXPECT_EQ(regroupings, 1);
    const WeddingJob &result = *desk->job();
    ASSERT_TRUE(result.peopleGroups);
    EXPECT_EQ(result.peopleGroups->size(), 1);
    EXPECT_EQ(result.groups.size(), 1);
    EXPECT_NE(result.plan, trial.plan) << "the trial plan is not used after a refresh";
    EXPECT_TRUE(result.rescreenChanges);
    EXPECT_FALSE(desk->scanTask);
    EXPECT_FALSE(desk->error());
    EXPECT_TRUE(ProjectLibrary::hasRescreenBackup(result.id));
}

TEST_F(DeskRescreenRefreshTest, EditsMadeWhileTheRefreshRanAreKept)
{
    auto desk = rescreenAsPortrait();
    fakes.refreshGate.close();
    desk->applyRescreen(preview(*desk));
    desk->choices({ id(3) }, ManualChoice::keep);
    desk->tag({ id(1) }, { Topic::ceremony }, false);
    fakes.refreshGate.open();
    ASSERT_TRUE(idle(*desk));
    const WeddingJob &job = *desk->job();
    EXPECT_EQ(job.decisions,
        (std::map<QString, ManualChoice> { { id(3), ManualChoice::keep }, { id(5), ManualChoice::keep } }));
    EXPECT_TRUE(job.manualTopics && job.manualTopics->contains(id(1)));
    EXPECT_EQ(job.shootingType, ShootingType::portrait);
    EXPECT_EQ(job.plan, Selection::propose(job)) << "the new plan is proposed with the decision";
    const SelectionChange *change = nullptr;
    for (const SelectionChange &entry : *job.rescreenChanges) {
        if (entry.id == id(3))
            change = &entry;
    }
    EXPECT_EQ(change, nullptr) << "kept before and after";
}

TEST_F(DeskRescreenRefreshTest, ManualGroupsStayWhileThePlanIsProposedAnew)
{
    WeddingJob job = rescreenJob();
    job.manualGroupEdits = true;
    auto desk = rescreenAsPortrait(job);
    desk->applyRescreen(preview(*desk));
    ASSERT_TRUE(idle(*desk));
    EXPECT_EQ(regroupings, 0);
    EXPECT_EQ(desk->job()->groups, job.groups);
    EXPECT_TRUE(desk->job()->rescreenChanges);
}

TEST_F(DeskRescreenRefreshTest, ACancelledRefreshIsSilentAndAFailedOneReports)
{
    for (const bool cancel : { true, false }) {
        auto desk = rescreenAsPortrait();
        const WeddingJob before = *desk->job();
        const Rules draft = desk->rules();
        fakes.refreshGate.close();
        fakes.refreshFailure = cancel ? std::nullopt : std::optional<QString>("无法解码照片");
        desk->applyRescreen(preview(*desk));
        if (cancel)
            desk->stopScan();
        else
            fakes.refreshGate.open();
        ASSERT_TRUE(idle(*desk));
        EXPECT_EQ(desk->error(), cancel ? std::nullopt : std::optional<QString>("无法解码照片"));
        EXPECT_EQ(*desk->job(), before);
        EXPECT_EQ(desk->rules(), draft) << "the draft keeps the edited values";
        EXPECT_EQ(desk->selectedType(), ShootingType::portrait);
        EXPECT_FALSE(desk->scanTask);
        EXPECT_FALSE(ProjectLibrary::hasRescreenBackup(before.id));
        fakes.refreshGate.open();
    }
}

TEST_F(DeskRescreenRefreshTest, DestroyingTheControllerCancelsTheRefreshAndWaitsForIt)
{
    auto desk = rescreenAsPortrait();
    fakes.refreshGate.close();
    desk->applyRescreen(preview(*desk));
    ASSERT_TRUE(waitUntil([&] { return fakes.refreshGate.arrivals() == 1; }));
    desk.reset();
    EXPECT_EQ(fakes.endedCount(), 1);
}

TEST_F(DeskRescreenRefreshTest, EveryEntryDoesNothingWhileARunGoesNorWithoutAJob)
{
    using Start = std::function<void(Desk &)>;
    const QList<std::pair<const char *, Start>> runs {
        { "delivery",
            [this](Desk &d) {
                fakes.deliveryGate.close();
                d.exportTo(QUrl::fromLocalFile("/out"), false, std::nullopt, {}, false, false,
                    XMPLabelPreset::bridgeCN, 0, true);
            } },
        { "sync",
            [this](Desk &d) {
                fakes.syncGate.close();
                d.syncXMPInPlace(XMPLabelPreset::bridgeCN, 1, false, false, false);
            } },
        { "refresh",
            [this](Desk &d) {
                fakes.refreshGate.close();
                d.applyRescreen(preview(d));
            } },
    };
    for (const auto &[name, start] : runs) {
        auto desk = rescreenAsPortrait();
        ProjectLibrary::saveBeforeRescreen(*desk->job());
        start(*desk);
        ASSERT_TRUE(desk->busy()) << name;
        const QString title = *desk->busy();
        desk->choices({ id(3) }, ManualChoice::keep); // a save is pending
        const RescreenPreview trial = preview(*desk);
        desk->exportTo(QUrl::fromLocalFile("/out"), false, std::nullopt, {}, false, false,
            XMPLabelPreset::bridgeCN, 0, true);
        desk->syncXMPInPlace(XMPLabelPreset::bridgeCN, 1, false, false, false);
        desk->applyRescreen(trial);
        desk->restorePreviousSelection();
        desk->openRescreen();
        EXPECT_TRUE(desk->pendingSave) << name << ": not even the pending save is written";
        EXPECT_EQ(desk->busy(), title) << name;
        EXPECT_EQ(desk->job()->decisions.at(id(3)), ManualChoice::keep) << name;
        fakes.deliveryGate.open();
        fakes.syncGate.open();
        fakes.refreshGate.open();
        ASSERT_TRUE(idle(*desk)) << name;
    }
    EXPECT_EQ(fakes.deliveryCount(), 1);
    EXPECT_EQ(fakes.syncs.size(), 1);
    EXPECT_EQ(fakes.refreshes.size(), 1);

    Desk empty(probe.services());
    empty.exportTo(QUrl::fromLocalFile("/out"), false, std::nullopt, {}, false, false,
        XMPLabelPreset::bridgeCN, 0, true);
    empty.syncXMPInPlace(XMPLabelPreset::bridgeCN, 1, false, false, false);
    empty.restorePreviousSelection();
    EXPECT_FALSE(empty.busy());
    EXPECT_FALSE(empty.error());
}

} // namespace
