#include "DeskFixture.h"

#include "model/UuidText.h"
#include "model/Workspace.h"
#include "workspace/Desk.h"

#include <QSignalSpy>

namespace {

TEST_F(DeskTest, LoadPublishesTheJobAndItsDraftSettings)
{
    WeddingJob job = scannedJob("a", 3);
    job.shootingType.reset();
    job.recursive = true;
    job.rules.note = QStringLiteral("整单交付 目标 300 张");
    job.rules.usesNote = true;
    job.lastDelivery = QUrl::fromLocalFile(QStringLiteral("/out/照片交付-20240101-120000/"));
    Proposal keep;
    keep.reason = QStringLiteral("主选");
    job.plan = std::map<QString, Proposal> { { job.photos[0].path, keep } };

    Desk desk(probe.services());
    desk.load(job, false);
    ASSERT_TRUE(desk.job());
    EXPECT_EQ(*desk.job(), job);
    EXPECT_EQ(desk.selectedType(), ShootingType::wedding);
    EXPECT_TRUE(desk.recursive());
    EXPECT_EQ(desk.rules().usesNote, false);
    EXPECT_EQ(desk.rules().note, job.rules.note);
    EXPECT_EQ(desk.proposals(), *job.plan);
    EXPECT_EQ(desk.photos().size(), 3);
    EXPECT_EQ(desk.photos().value(job.photos[2].path), job.photos[2]);
    EXPECT_EQ(desk.result(), job.lastDelivery);
    EXPECT_EQ(desk.projectPreviewDirectory,
        QUrl::fromLocalFile(Workspace::root().toLocalFile() + uuidText(job.id) + u'/'));

    // An empty note leaves the stored switch as it is, absent included.
    job.rules.note.clear();
    job.rules.usesNote.reset();
    job.plan.reset();
    job.finished = false;
    desk.load(job, false);
    EXPECT_FALSE(desk.rules().usesNote);
    EXPECT_TRUE(desk.proposals().empty());
}

TEST_F(DeskTest, FinishedJobWithoutPlanGetsOneAndCarriesTheEyeSettings)
{
    int proposals = 0;
    DeskServices services = probe.services();
    services.propose = [&](const WeddingJob &job) {
        ++proposals;
        // The engine sees the job with its eye settings applied.
        EXPECT_EQ(job.photos[0].useGroupEyes, true);
        std::map<QString, Proposal> plan;
        for (const Photo &photo : job.photos)
            plan[photo.path] = Proposal();
        return plan;
    };
    WeddingJob job = scannedJob("a");
    job.plan.reset();
    job.rules.inspectGroupFaces = true;
    job.photos[0].groupEyesChecked = true;
    job.photos[0].useGroupEyes = false;

    Desk desk(services);
    desk.load(job, false);
    EXPECT_EQ(proposals, 1);
    ASSERT_TRUE(desk.job() && desk.job()->plan);
    EXPECT_EQ(desk.job()->plan->size(), 2u);
    EXPECT_EQ(desk.proposals(), *desk.job()->plan);
    EXPECT_EQ(desk.job()->photos[0].useGroupEyes, true);
    EXPECT_EQ(desk.photos().value(job.photos[0].path).useGroupEyes, true);

    // An unfinished job is never proposed.
    job.finished = false;
    desk.load(job, false);
    EXPECT_EQ(proposals, 1);
    EXPECT_TRUE(desk.proposals().empty());
}

TEST_F(DeskTest, FinishedJobWithoutPlanIsProposedByTheEngine)
{
    WeddingJob job = scannedJob("a", 3);
    job.plan.reset();
    job.groups.append(PhotoGroup { .photos = { job.photos[0].path, job.photos[1].path } });
    Desk desk;
    desk.load(job, false);
    ASSERT_TRUE(desk.job()->plan);
    EXPECT_EQ(desk.proposals(), *desk.job()->plan);
}

TEST_F(DeskTest, AnotherProjectResetsThePerProjectStateTheSameKeepsIt)
{
    const WeddingJob first = scannedJob("a");
    const WeddingJob second = scannedJob("b");
    Desk desk(probe.services());
    desk.load(first, true);

    const auto setFilters = [&] {
        desk.setFilter(GalleryStatus::review);
        desk.setTopic(Topic::untagged);
        desk.setMinimumRating(3);
        desk.setColorFilter(FinderColor::red);
        desk.setQuery(QStringLiteral("新娘"));
        desk.setUnassignedPeople(true);
        desk.setCoverageIDs(QSet<QString> { first.photos[0].path });
        desk.recentEdits.append(ReviewEditSnapshot { .jobID = first.id });
        desk.retryExport = [] {};
    };
    setFilters();
    desk.load(edited(first, 2), false);
    EXPECT_EQ(desk.filter(), GalleryStatus::review);
    EXPECT_EQ(desk.minimumRating(), 3);
    EXPECT_EQ(desk.query(), QStringLiteral("新娘"));
    EXPECT_EQ(desk.recentEdits.size(), 1);
    EXPECT_TRUE(desk.retryExport);

    QSignalSpy filter(&desk, &Desk::filterChanged);
    desk.load(second, false);
    EXPECT_EQ(filter.count(), 1);
    EXPECT_EQ(desk.filter(), GalleryStatus::keep);
    EXPECT_FALSE(desk.topic());
    EXPECT_EQ(desk.minimumRating(), 0);
    EXPECT_FALSE(desk.colorFilter());
    EXPECT_TRUE(desk.query().isEmpty());
    EXPECT_FALSE(desk.unassignedPeople());
    EXPECT_FALSE(desk.coverageIDs());
    EXPECT_TRUE(desk.recentEdits.isEmpty());
    EXPECT_FALSE(desk.retryExport);
    EXPECT_FALSE(desk.lastAttempt());
    EXPECT_TRUE(desk.projectPreviewDirectory->toLocalFile().endsWith(uuidText(second.id) + u'/'));
}

TEST_F(DeskTest, LoadAnnouncesOnlyOnceTheWholeStateIsConsistent)
{
    const WeddingJob first = scannedJob("a", 2);
    const WeddingJob second = scannedJob("b", 5);
    Desk desk(probe.services());
    desk.load(first, true);

    QStringList order;
    bool consistent = true;
    const auto watch = [&](auto signal, const char *name) {
        QObject::connect(&desk, signal, &desk, [&, name] {
            order.append(QString::fromLatin1(name));
            consistent = consistent && desk.job() && desk.job()->id == second.id && desk.photos().size() == 5
                && desk.filter() == GalleryStatus::keep && desk.result() == second.lastDelivery;
        });
    };
    watch(&Desk::lastAttemptChanged, "lastAttempt");
    watch(&Desk::jobChanged, "job");
    watch(&Desk::rulesChanged, "rules");
    watch(&Desk::proposalsChanged, "proposals");
    watch(&Desk::photosChanged, "photos");
    watch(&Desk::resultChanged, "result");
    desk.setFilter(GalleryStatus::exclude);
    desk.load(second, false);
    EXPECT_TRUE(consistent);
    EXPECT_EQ(order, QStringList({ "lastAttempt", "job", "rules", "proposals", "photos", "result" }));
}

} // namespace
