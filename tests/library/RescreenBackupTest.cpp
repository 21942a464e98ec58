/*
 * Exercises the copy of a job that is saved before a rescreen and the way an earlier selection is
 * brought back from it. saveBeforeRescreen() writes one file per project, and previousSelection()
 * merges that file with the current job: the rules, type, plan and cloud notes come from the
 * backup, the photographer's later edits from the current job. The merge returns a job and leaves
 * the file in place. It is refused if the project or its photos no longer match, and a failed save
 * must leave the earlier backup usable.
 */
#include "library/ProjectLibrary.h"

#include "LibraryFixture.h"
#include "QtPrinters.h"
#include "library/LibrarySteps.h"
#include "model/CullError.h"
#include "model/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using LibrarySteps::Step;

QString backupPath(const QString &root, const QUuid &id)
{
    // The project's folder is its id in upper case without braces; on a case-sensitive file system
    // any other spelling would miss the file.
    return root + QLatin1Char('/') + id.toString(QUuid::WithoutBraces).toUpper()
        + QStringLiteral("/before-rescreen.json");
}

// A scanned job with a proposal, as it stands before a rescreen.
WeddingJob beforeRescreen()
{
    WeddingJob job = sampleJob(QStringLiteral("婚礼"), 3);
    job.finished = true;
    job.shootingType = ShootingType::wedding;
    job.rules.count = 300;
    job.plan = std::map<QString, Proposal> { { QStringLiteral("IMG_0001.JPG"),
        Proposal { .reason = QStringLiteral("旧") } } };
    job.groups
        = { PhotoGroup { .photos = { QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.JPG") } } };
    // The anchors matter to the restore: the saved plan comes back only if the current job still
    // has these same ones.
    job.momentAnchors
        = QList<MomentAnchor> { MomentAnchor { .id = QStringLiteral("IMG_0001.JPG"), .time = 1 } };
    // Notes are filed under the group's id, so they fit only as long as the groups keep their ids.
    job.cloudNotes = { { job.groups[0].id, QStringLiteral("备注") } };
    return job;
}

// The same job after a rescreen and the photographer's edits since.
WeddingJob editedSince(const WeddingJob &before)
{
    // Starts as a copy, so photos, groups and anchors are unchanged and the backup still applies.
    // The fields up to cloudNotes are ones a restore must take back; those from decisions to
    // projectTitle are edits it must keep.
    WeddingJob job = before;
    job.rules.count = 500;
    job.shootingType = ShootingType::event;
    job.plan = std::map<QString, Proposal> { { QStringLiteral("IMG_0001.JPG"),
        Proposal { .reason = QStringLiteral("新") } } };
    job.rescreenChanges = QList<SelectionChange> {};
    job.cloudNotes.clear();
    job.decisions = { { QStringLiteral("IMG_0002.JPG"), ManualChoice::exclude } };
    job.deferredReviews = std::set<QString> { QStringLiteral("IMG_0003.JPG") };
    job.explicitSwaps
        = QList<ExplicitSwap> { { QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.JPG") } };
    job.manualReplacements
        = std::map<QString, QString> { { QStringLiteral("IMG_0002.JPG"), QStringLiteral("IMG_0003.JPG") } };
    job.ratings = std::map<QString, int> { { QStringLiteral("IMG_0001.JPG"), 4 } };
    job.starredIDs = std::set<QString> { QStringLiteral("IMG_0003.JPG") };
    job.finderColors
        = std::map<QString, FinderColor> { { QStringLiteral("IMG_0001.JPG"), FinderColor::red } };
    job.renamedStems
        = std::map<QString, QString> { { QStringLiteral("IMG_0001.JPG"), QStringLiteral("新娘") } };
    job.manualTopics
        = std::map<QString, QList<Topic>> { { QStringLiteral("IMG_0002.JPG"), { Topic::solo } } };
    job.stillOverrides = std::map<QString, bool> { { QStringLiteral("IMG_0003.JPG"), true } };
    job.priorityFaceReferences
        = QList<PriorityFaceReference> { { QStringLiteral("IMG_0001.JPG"), Face { .x = 0.5 } } };
    job.groupPortraitOverrides = std::map<QUuid, int> { { job.groups[0].id, 3 } };
    job.projectTitle = QStringLiteral("新标题");
    // A delivery made from the newer selection, set so that the restore has something to forget.
    job.lastDelivery = QUrl::fromLocalFile(QStringLiteral("/out/照片交付-20240101-120000/"));
    return job;
}

using RescreenBackup = LibraryTest;

TEST_F(RescreenBackup, WithoutBackupThereIsNothingToRestore)
{
    const WeddingJob job = beforeRescreen();
    EXPECT_FALSE(ProjectLibrary::hasRescreenBackup(job.id));
    // A missing backup is reported with its full path, so the caller gets an error and never an
    // empty job.
    try {
        ProjectLibrary::previousSelection(job);
        FAIL() << "restored a backup that was never saved";
    } catch (const CullError &error) {
        EXPECT_EQ(error.message(), backupPath(root(), job.id) + QStringLiteral("：文件不存在"));
    }
    EXPECT_FALSE(QFileInfo::exists(root())); // nothing locked or written
}

TEST_F(RescreenBackup, AnythingAtThePathCountsAsABackup)
{
    const QUuid folder = QUuid::createUuid();
    // A folder stands where the file belongs. It could not be read as a backup, yet it must be
    // reported as present.
    QDir().mkpath(backupPath(root(), folder));
    EXPECT_TRUE(ProjectLibrary::hasRescreenBackup(folder));
    const QUuid link = QUuid::createUuid();
    QDir().mkpath(QFileInfo(backupPath(root(), link)).path());
    // The link's target does not exist. QFileInfo::exists() follows links and would say no here,
    // so the check has to look at the link itself.
    ASSERT_TRUE(QFile::link(QStringLiteral("/no/such/file"), backupPath(root(), link)));
    EXPECT_TRUE(ProjectLibrary::hasRescreenBackup(link));
}

TEST_F(RescreenBackup, RestoreKeepsTheEditsMadeSinceAndForgetsTheDelivery)
{
    const WeddingJob before = beforeRescreen();
    ProjectLibrary::saveBeforeRescreen(before);
    EXPECT_TRUE(ProjectLibrary::hasRescreenBackup(before.id));
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/project-library.lock"))); // no lock taken
    QFile stored(backupPath(root(), before.id));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The file is an ordinary job document holding the complete job, so it can be read without the
    // restore.
    EXPECT_EQ(readJobDocument(stored.readAll()), before);

    const WeddingJob current = editedSince(before);
    const WeddingJob restored = ProjectLibrary::previousSelection(current);

    // Back to the state before the rescreen ...
    EXPECT_EQ(restored.rules, before.rules);
    EXPECT_EQ(restored.shootingType, before.shootingType);
    EXPECT_EQ(restored.plan, before.plan); // the anchors did not change
    EXPECT_EQ(restored.rescreenChanges, before.rescreenChanges);
    EXPECT_EQ(restored.cloudNotes, before.cloudNotes);
    EXPECT_EQ(restored.groups, before.groups);
    // ... with the edits made since.
    WeddingJob expected = current;
    expected.rules = before.rules;
    expected.shootingType = before.shootingType;
    expected.plan = before.plan;
    expected.rescreenChanges = before.rescreenChanges;
    expected.cloudNotes = before.cloudNotes;
    // The last delivery belongs to the selection being given up, so it is cleared and not carried
    // over.
    expected.lastDelivery.reset();
    EXPECT_EQ(restored, expected);

    // Restoring leaves the backup, so the same selection comes back again.
    EXPECT_EQ(ProjectLibrary::previousSelection(current), restored);
}

TEST_F(RescreenBackup, ChangedAnchorsDropThePlanAndManualGroupsStay)
{
    const WeddingJob before = beforeRescreen();
    ProjectLibrary::saveBeforeRescreen(before);
    // Three ways in which the anchors can differ from the saved ones: another one added, none
    // left, and the same photo with a different time. The last shows that comparing the ids alone
    // is not enough.
    const struct {
        const char *what;
        std::optional<QList<MomentAnchor>> anchors;
    } changes[] = {
        { "anchor added",
            QList<MomentAnchor> { before.momentAnchors->first(),
                MomentAnchor { .id = QStringLiteral("IMG_0003.JPG"), .time = 3 } } },
        { "anchors removed", std::nullopt },
        { "anchor moved",
            QList<MomentAnchor> { MomentAnchor { .id = QStringLiteral("IMG_0001.JPG"), .time = 2 } } },
    };
    for (const auto &change : changes) {
        WeddingJob current = editedSince(before);
        current.momentAnchors = change.anchors;
        const WeddingJob restored = ProjectLibrary::previousSelection(current);
        // The current anchors win over the saved ones, and the plan is left empty because it was
        // made with other anchors. Neither the old nor the new plan may survive.
        EXPECT_EQ(restored.momentAnchors, change.anchors) << change.what;
        EXPECT_FALSE(restored.plan.has_value()) << change.what;
    }

    WeddingJob split = editedSince(before);
    // The saved group of two photos is divided into two groups, a change the restore must respect
    // because the flag below marks it as made by hand.
    split.groups = { PhotoGroup { .photos = { QStringLiteral("IMG_0001.JPG") } },
        PhotoGroup { .photos = { QStringLiteral("IMG_0002.JPG") } } };
    split.manualGroupEdits = true;
    const WeddingJob restoredSplit = ProjectLibrary::previousSelection(split);
    EXPECT_EQ(restoredSplit.groups, split.groups);
    EXPECT_EQ(restoredSplit.manualGroupEdits, true);

    WeddingJob regrouped = editedSince(before);
    regrouped.groups = split.groups;
    // The same division without the flag is not a manual edit, so the saved groups replace it.
    regrouped.manualGroupEdits = false;
    EXPECT_EQ(ProjectLibrary::previousSelection(regrouped).groups, before.groups);
}

TEST_F(RescreenBackup, OnlyTheSamePhotosOfTheSameProjectAreRestored)
{
    const WeddingJob before = beforeRescreen();
    ProjectLibrary::saveBeforeRescreen(before);

    WeddingJob reordered = editedSince(before);
    // The order of the photos is no part of the comparison; the same photos in reverse are still
    // accepted.
    std::reverse(reordered.photos.begin(), reordered.photos.end());
    EXPECT_NO_THROW(ProjectLibrary::previousSelection(reordered));

    // Each change touches the photos or the root and nothing else, so the refusal can be put down
    // to it. The renamed photo keeps its stem, which shows that the whole path is compared.
    const struct {
        const char *what;
        std::function<void(WeddingJob &)> change;
    } refusals[] = {
        { "photo added",
            [](WeddingJob &job) { job.photos.append(Photo { .path = QStringLiteral("IMG_0009.JPG") }); } },
        { "photo removed", [](WeddingJob &job) { job.photos.removeLast(); } },
        { "photo renamed on disk",
            [](WeddingJob &job) { job.photos[0].path = QStringLiteral("IMG_0001.CR3"); } },
        { "other root",
            [](WeddingJob &job) { job.root = QUrl::fromLocalFile(QStringLiteral("/photos/其他/")); } },
    };
    for (const auto &refusal : refusals) {
        WeddingJob current = editedSince(before);
        refusal.change(current);
        try {
            ProjectLibrary::previousSelection(current);
            ADD_FAILURE() << refusal.what << " was restored";
        } catch (const CullError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("原片范围已经变化，无法恢复这份筛选结果。"))
                << refusal.what;
        }
    }

    // A backup holding another project's job, at this project's path.
    WeddingJob stranger = before;
    // Photos and root stay the same and only the id inside the document differs, so the file's
    // location alone must not be enough to accept it.
    stranger.id = QUuid::createUuid();
    QFile file(backupPath(root(), before.id));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeJobDocument(stranger));
    file.close();
    EXPECT_THROW(ProjectLibrary::previousSelection(before), CullError);
}

TEST_F(RescreenBackup, OnlyTheLatestBackupIsKeptAndAFailedSaveKeepsThePreviousOne)
{
    const WeddingJob first = beforeRescreen();
    ProjectLibrary::saveBeforeRescreen(first);
    WeddingJob second = editedSince(first);
    ProjectLibrary::saveBeforeRescreen(second);
    // The rules tell the two backups apart: the first has a count of 300, the second 500.
    EXPECT_EQ(ProjectLibrary::previousSelection(second).rules, second.rules);

    // Every step of the save is made to fail in turn with a full disk. The hook returns an error
    // number for the chosen step and 0 to let the others proceed.
    for (const Step failing : { Step::createFolder, Step::write, Step::sync, Step::rename }) {
        LibrarySteps::setHook([failing](Step step, const QString &) { return step == failing ? ENOSPC : 0; });
        try {
            ProjectLibrary::saveBeforeRescreen(first);
            ADD_FAILURE() << "a failing step went unnoticed";
        } catch (const CullError &error) {
            // Only the end of the message is compared, as the beginning may differ from step to
            // step.
            EXPECT_TRUE(error.message().endsWith(QStringLiteral("：磁盘空间不足")))
                << error.message().toStdString();
        }
        // The hook has to be removed before the next use of the library, or it would stay in force
        // for later steps.
        LibrarySteps::setHook({});
        // Still the second backup: none of the failed saves of `first` replaced or damaged it.
        EXPECT_EQ(ProjectLibrary::previousSelection(second).rules, second.rules);
    }
    // Hidden files are counted as well, so a temporary file left behind by a failed save would
    // make this more than one.
    EXPECT_EQ(
        QDir(QFileInfo(backupPath(root(), first.id)).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(RescreenBackup, DeletingTheProjectRemovesItsBackup)
{
    const WeddingJob job = beforeRescreen();
    // The project has to be in the library before it can be deleted; saving a backup does not put
    // it there.
    ProjectLibrary::importProjects({ job });
    ProjectLibrary::saveBeforeRescreen(job);
    ProjectLibrary::deleteProject(job.id);
    EXPECT_FALSE(ProjectLibrary::hasRescreenBackup(job.id));
}

} // namespace
