/*
 * Stores a changed project and a new one together, and breaks that store at one step after
 * another. The first test ends a helper process at the step, the second makes the step return an
 * error inside this process. Both then read the library back and accept only whole states: the old
 * version of the project or the new one, with what the catalog names loadable. The turning point
 * is the rename of the catalog file, before which the old library must stand and after which the
 * new one must.
 */
#include "library/ProjectLibrary.h"

#include "LibraryFixture.h"
#include "QtPrinters.h"
#include "library/LibrarySteps.h"
#include "model/CullError.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using LibrarySteps::Step;

// The library holds project A; one store then brings a new version of A and a new project B.
struct TwoJobStore {
    WeddingJob oldA = sampleJob(QStringLiteral("a"));
    WeddingJob newA;
    WeddingJob b = sampleJob(QStringLiteral("b"));

    TwoJobStore()
    {
        oldA.projectTitle = QStringLiteral("旧");
        // Copied rather than built anew, so that the two versions share an id and the store
        // replaces A instead of adding a third project.
        newA = oldA;
        newA.projectTitle = QStringLiteral("新");
    }
};

void writeJob(const QString &file, const WeddingJob &job)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(writeJobDocument(job));
}

int countJobFiles(const QString &root)
{
    return int(
        QDir(root + QStringLiteral("/Projects")).entryList({ QStringLiteral("*.json") }, QDir::Files).size());
}

using LibraryInterruption = LibraryTest;

TEST_F(LibraryInterruption, AProcessEndedAtAnyStepLosesNoProject)
{
    const TwoJobStore jobs;
    writeJob(scratch(QStringLiteral("newA.json")), jobs.newA);
    writeJob(scratch(QStringLiteral("b.json")), jobs.b);
    bool completed = false;
    int ended = 0;
    bool endedWithOldA = false;
    bool endedWithNewA = false;
    // Moves the crash point one step further each round until the helper gets through the whole
    // store. The limit of 200 only keeps the loop finite should that never happen.
    for (int step = 0; !completed && step < 200; ++step) {
        const QString root = scratch(QStringLiteral("run-%1").arg(step));
        // Points the library at this round's own root, and the helper inherits it. It has to be
        // set before the import below, which puts the old A in place.
        const ScopedEnv env("LUMARETH_WORKSPACE", root.toUtf8());
        ProjectLibrary::importProjects({ jobs.oldA });

        QProcess helper;
        helper.start(QStringLiteral(SV_LIBRARY_HELPER),
            { QStringLiteral("crash-at"), QString::number(step), scratch(QStringLiteral("newA.json")),
                scratch(QStringLiteral("b.json")) });
        ASSERT_TRUE(helper.waitForFinished(60'000));
        ASSERT_EQ(helper.exitStatus(), QProcess::NormalExit);
        // The helper exits with 0 when the store finished and with 3 when it ended at the
        // requested step; other codes are a failure of the helper itself.
        completed = helper.exitCode() == 0;
        if (!completed) {
            ASSERT_EQ(helper.exitCode(), 3) << helper.readAllStandardError().toStdString();
            ++ended;
        }

        // Whatever the point, the catalog reads and every entry names a complete job.
        const QList<ProjectSummary> listed = ProjectLibrary::projects();
        // One entry means that B had not arrived, two that it had. A is there in either case, and
        // first.
        ASSERT_GE(listed.size(), 1) << "step " << step;
        ASSERT_LE(listed.size(), 2) << "step " << step;
        EXPECT_EQ(listed[0].id, jobs.oldA.id);
        const WeddingJob a = ProjectLibrary::load(jobs.oldA.id);
        EXPECT_TRUE(a == jobs.oldA || a == jobs.newA) << "step " << step;
        if (listed.size() == 2) {
            EXPECT_EQ(listed[1].id, jobs.b.id);
            EXPECT_EQ(ProjectLibrary::load(jobs.b.id), jobs.b);
        }
        if (completed) {
            EXPECT_EQ(a, jobs.newA);
            EXPECT_EQ(listed.size(), 2);
            EXPECT_EQ(countJobFiles(root), 2);
        } else {
            // Collects which version of A the ended runs left. Seeing both by the end shows that
            // the crash points lay on both sides of the change.
            endedWithOldA |= a == jobs.oldA;
            endedWithNewA |= a == jobs.newA;
        }
    }
    EXPECT_TRUE(completed);
    EXPECT_GE(ended, 10); // every step of both job files and the catalog was a crash point
    EXPECT_TRUE(endedWithOldA && endedWithNewA);
}

TEST_F(LibraryInterruption, AFailureAtAnyStepKeepsThePreviousLibraryUntilTheNewCatalogIsInPlace)
{
    const TwoJobStore jobs;
    const auto freshLibrary = [&](const QString &root) {
        // The hook of the previous round must go first, or it would count and perhaps fail the
        // steps of this setup. The environment set here ends with the lambda, so callers set it
        // again for their own store.
        LibrarySteps::setHook({});
        const ScopedEnv env("LUMARETH_WORKSPACE", root.toUtf8());
        ProjectLibrary::importProjects({ jobs.oldA });
    };

    // The steps of a whole store, in order.
    std::vector<std::pair<Step, QString>> steps;
    {
        const QString root = scratch(QStringLiteral("record"));
        freshLibrary(root);
        const ScopedEnv env("LUMARETH_WORKSPACE", root.toUtf8());
        LibrarySteps::setHook([&](Step step, const QString &file) {
            // Paths are kept relative to the root so that the catalog can be found by its plain
            // name. Returning 0 lets the step go ahead.
            steps.emplace_back(step, QDir(root).relativeFilePath(file));
            return 0;
        });
        ProjectLibrary::importProjects({ jobs.newA, jobs.b });
        LibrarySteps::setHook({});
    }
    const auto catalogRename = std::find(
        steps.cbegin(), steps.cend(), std::pair(Step::rename, QStringLiteral("project-library.json")));
    ASSERT_NE(catalogRename, steps.cend());

    for (std::size_t failing = 0; failing < steps.size(); ++failing) {
        const QString root = scratch(QStringLiteral("fail-%1").arg(failing));
        freshLibrary(root);
        const ScopedEnv env("LUMARETH_WORKSPACE", root.toUtf8());
        const auto before = snapshot(root);
        std::size_t index = 0;
        // Fails exactly one step: with failing at 2, calls 0 and 1 pass, the third returns EIO and
        // later ones pass again, so cleaning up after the error can still work. This relies on the
        // store taking its steps in the recorded order.
        LibrarySteps::setHook([&](Step, const QString &) { return index++ == failing ? EIO : 0; });
        bool threw = false;
        try {
            ProjectLibrary::importProjects({ jobs.newA, jobs.b });
        } catch (const CullError &error) {
            threw = true;
            EXPECT_TRUE(error.message().endsWith(QStringLiteral("：读写出错")))
                << error.message().toStdString();
        }
        LibrarySteps::setHook({});

        const auto &[step, file] = steps[failing];
        const std::string where = "failing step " + std::to_string(failing) + " on " + file.toStdString();
        // The rename itself belongs to this side: if it were step 9, failing any of steps 0 to 9
        // must throw and leave the root as it was, byte for byte, with no temporary file left
        // over.
        if (steps.cbegin() + failing <= catalogRename) {
            EXPECT_TRUE(threw) << where;
            EXPECT_EQ(snapshot(root), before) << where;
        } else {
            // The new catalog is in place: it stays, with everything it names; at worst the old file of A
            // remains unreferenced. Only a failed sync is still reported.
            EXPECT_EQ(threw, step == Step::syncFolder) << where;
            EXPECT_EQ(ProjectLibrary::load(jobs.oldA.id), jobs.newA) << where;
            EXPECT_EQ(ProjectLibrary::load(jobs.b.id), jobs.b) << where;
        }
    }
}

} // namespace
