/*
 * Exercises the project library through its files: a catalog in project-library.json, one JSON
 * file per project under Projects, a lock file and an optional folder per project. The tests call
 * ProjectLibrary against the fixture's data root, then check what the calls return and what is
 * left on disk. Where an operation must be refused or do nothing, the test usually takes a
 * snapshot of the root first and compares it afterwards, so a partial write shows up. Damaged
 * states are made by writing over the library's files directly, while the library is idle.
 * RenameCounter listens to the library's file steps to prove that a call wrote nothing.
 */
#include "library/ProjectLibrary.h"

#include "LibraryFixture.h"
#include "QtPrinters.h"
#include "library/LibraryLock.h"
#include "library/LibraryPaths.h"
#include "library/LibrarySteps.h"
#include "library/LibraryStore.h"
#include "model/CullError.h"
#include "model/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace {

using LibrarySteps::Step;

// QUuid::toString gives lower-case digits, while the library's file names, folder names and
// catalog ids are upper case. The comparisons here are case-sensitive, so the conversion is needed
// for a match.
QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Keeps the order of the summaries, so comparing the result checks the order of the catalog as
// well as its members.
QList<QUuid> ids(const QList<ProjectSummary> &summaries)
{
    QList<QUuid> result;
    for (const ProjectSummary &summary : summaries)
        result.append(summary.id);
    return result;
}

// Replaces the whole content of an existing file, and closes it on return so that the library sees
// the bytes. A failed ASSERT leaves only this helper, not the calling test. The write does not go
// through the library's steps, so RenameCounter never sees it.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
}

// Counts the renames (every write of a file ends in one) while alive.
class RenameCounter {
public:
    RenameCounter()
    {
        // The hook holds a pointer to this object, so a counter must stay where it was built until
        // its destructor clears the hook. The destructor installs an empty hook instead of
        // restoring an earlier one, so counters must not be nested.
        LibrarySteps::setHook([this](Step step, const QString &) {
            m_count += step == Step::rename;
            return 0;
        });
    }
    ~RenameCounter() { LibrarySteps::setHook({}); }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

using ProjectLibraryStorage = LibraryTest;

// Listing an empty root yields no projects, and even an empty import takes the lock, which is why
// the lock file alone exists afterwards.
TEST_F(ProjectLibraryStorage, EmptyDataRootListsNothingAndCreatesOnlyTheLockFile)
{
    EXPECT_TRUE(ProjectLibrary::projects().isEmpty());
    ProjectLibrary::importProjects({});
    const auto files = snapshot(root());
    ASSERT_EQ(files.keys(), QStringList { QStringLiteral("project-library.lock") });
    EXPECT_TRUE(files.first().isEmpty());
    struct stat status;
    ASSERT_EQ(
        ::stat(QFile::encodeName(path(QStringLiteral("project-library.lock"))).constData(), &status), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits, so the
    // file must be readable and writable by its owner and carry nothing else.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(ProjectLibraryStorage, BatchWithOneIdTwiceIsRefusedBeforeAnythingIsTouched)
{
    const WeddingJob job = sampleJob(QStringLiteral("a"));
    try {
        // The repeated job stands first and last with another between them, so a check of
        // neighbours alone would miss it.
        ProjectLibrary::importProjects({ job, sampleJob(QStringLiteral("b")), job });
        FAIL() << "accepted a repeated id";
    } catch (const CullError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("同一批项目含有重复编号。"));
    }
    EXPECT_FALSE(QFileInfo::exists(root())); // not even the lock was taken
}

TEST_F(ProjectLibraryStorage, StoringAgainWritesANewGenerationInTheSamePlace)
{
    WeddingJob first = sampleJob(QStringLiteral("first"));
    const WeddingJob second = sampleJob(QStringLiteral("second"));
    ProjectLibrary::importProjects({ first, second });
    ASSERT_EQ(jobFiles().size(), 2);
    // Remembers the file names of the first generation, to tell below which file was replaced and
    // which was left alone.
    const QStringList before = jobFiles();

    // Age the stored row, so that a renewed `updatedAt` shows.
    nlohmann::json catalog = catalogDocument();
    catalog["entries"][0]["summary"]["updatedAt"] = 0.0;
    writeFile(path(QStringLiteral("project-library.json")), QByteArray::fromStdString(catalog.dump()));

    first.projectTitle = QStringLiteral("改过的标题");
    ProjectLibrary::importProjects({ first });

    const QList<ProjectSummary> summaries = ProjectLibrary::projects();
    // The stored project keeps its first place in the catalog; storing it again does not move it
    // behind the second one.
    EXPECT_EQ(ids(summaries), (QList<QUuid> { first.id, second.id }));
    EXPECT_EQ(summaries[0].projectTitle, first.projectTitle);
    EXPECT_GT(summaries[0].updatedAt, 0.0);
    EXPECT_EQ(ProjectLibrary::load(first.id), first);

    const QStringList after = jobFiles();
    ASSERT_EQ(after.size(), 2); // the superseded file is gone
    const QString firstPrefix = idText(first.id) + QLatin1Char('-');
    // With files A-1 and B-1 before, storing A again must leave A-2 and B-1: the old name of A is
    // gone and the untouched project keeps its file.
    for (const QString &name : before) {
        if (name.startsWith(firstPrefix))
            EXPECT_FALSE(after.contains(name));
        else
            EXPECT_TRUE(after.contains(name));
    }
    // The file is named by the project and the generation the catalog names.
    const nlohmann::json entry = catalogDocument()["entries"][0];
    const QString generation = QString::fromStdString(entry["generation"].get<std::string>());
    EXPECT_TRUE(after.contains(firstPrefix + generation + QStringLiteral(".json")));
    EXPECT_EQ(generation, generation.toUpper());
}

TEST_F(ProjectLibraryStorage, LoadAndActivate)
{
    const WeddingJob a = sampleJob(QStringLiteral("a"));
    const WeddingJob b = sampleJob(QStringLiteral("b"));
    ProjectLibrary::importProjects({ a, b });
    // Importing alone selects nothing: the key is absent until a project is activated.
    EXPECT_FALSE(catalogDocument().contains("active"));

    {
        const RenameCounter writes;
        EXPECT_EQ(ProjectLibrary::load(b.id), b);
        EXPECT_EQ(writes.count(), 0);
    }
    EXPECT_EQ(ProjectLibrary::activate(b.id), b);
    EXPECT_EQ(catalogDocument()["active"], idText(b.id).toStdString());
    {
        const RenameCounter writes;
        EXPECT_EQ(ProjectLibrary::activate(b.id), b);
        EXPECT_EQ(writes.count(), 0); // already active: nothing written
    }

    const QUuid unknown = QUuid::createUuid();
    const auto files = snapshot(root());
    // Both functions have the same signature, so one list can hold pointers to them and the
    // unknown id is tried on each.
    for (const auto &operation : { &ProjectLibrary::load, &ProjectLibrary::activate }) {
        try {
            operation(unknown);
            FAIL() << "an unknown id was found";
        } catch (const CullError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("找不到这个项目。"));
        }
    }
    // A failed activation must also leave the earlier choice of b in the catalog.
    EXPECT_EQ(snapshot(root()), files);
}

TEST_F(ProjectLibraryStorage, DeleteMovesTheActiveProjectAndRemovesTheFiles)
{
    const WeddingJob a = sampleJob(QStringLiteral("a"));
    const WeddingJob b = sampleJob(QStringLiteral("b"));
    const WeddingJob c = sampleJob(QStringLiteral("c"));
    ProjectLibrary::importProjects({ a, b, c });
    ProjectLibrary::activate(b.id);
    // A project's own folder lies directly in the data root under its id, beside the catalog and
    // not under Projects.
    writeFile(path(idText(b.id) + QStringLiteral("/preview-1.jpg")), "jpeg");
    writeFile(path(QStringLiteral("current.json")), "{}");

    {
        const RenameCounter writes;
        const auto files = snapshot(root());
        ProjectLibrary::deleteProject(QUuid::createUuid()); // unknown: nothing happens
        EXPECT_EQ(writes.count(), 0);
        EXPECT_EQ(snapshot(root()), files);
    }

    // The order of the deletions matters: c goes while b is active, then the active b, then a as
    // the last one, so each step meets a different rule for the active entry.
    ProjectLibrary::deleteProject(c.id); // not the active one
    EXPECT_EQ(catalogDocument()["active"], idText(b.id).toStdString());

    ProjectLibrary::deleteProject(b.id); // the active one: the first remaining entry takes over
    EXPECT_EQ(ids(ProjectLibrary::projects()), QList<QUuid> { a.id });
    EXPECT_EQ(catalogDocument()["active"], idText(a.id).toStdString());
    EXPECT_FALSE(QFileInfo::exists(path(idText(b.id))));
    EXPECT_EQ(jobFiles().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("current.json")))); // a project remains

    ProjectLibrary::deleteProject(a.id); // the last one
    const nlohmann::json catalog = catalogDocument();
    EXPECT_FALSE(catalog.contains("active"));
    // The catalog itself stays, with an empty list, when the last project goes. The old
    // current.json is removed only at this point.
    EXPECT_EQ(catalog["entries"], nlohmann::json::array());
    EXPECT_TRUE(jobFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("current.json"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("project-library.lock"))));
}

// Deletion has to remove a link as a link. Following it would delete the photo in the outside
// folder, whether the link lies inside the project folder or stands in its place.
TEST_F(ProjectLibraryStorage, DeleteRemovesLinksInTheProjectFolderWithoutFollowingThem)
{
    QTemporaryDir outside;
    writeFile(outside.filePath(QStringLiteral("keep/IMG_0001.CR3")), "raw");
    const WeddingJob inner = sampleJob(QStringLiteral("inner"));
    const WeddingJob linked = sampleJob(QStringLiteral("linked"));
    ProjectLibrary::importProjects({ inner, linked });
    // One project folder holds a link to a folder elsewhere; the other project folder is itself a link.
    QDir().mkpath(path(idText(inner.id)));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("keep")), path(idText(inner.id) + "/link")));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("keep")), path(idText(linked.id))));

    ProjectLibrary::deleteProject(inner.id);
    ProjectLibrary::deleteProject(linked.id);
    EXPECT_FALSE(QFileInfo::exists(path(idText(inner.id))));
    // Asks for the link itself, because exists() follows links and would also report false for a
    // link whose target had been deleted.
    EXPECT_FALSE(QFileInfo(path(idText(linked.id))).isSymLink());
    EXPECT_EQ(snapshot(outside.path()).value(QStringLiteral("keep/IMG_0001.CR3")), "raw");
}

TEST_F(ProjectLibraryStorage, LegacyJobIsMigratedOnFirstRead)
{
    const WeddingJob legacy = sampleJob(QStringLiteral("legacy"));
    const QByteArray legacyBytes = writeJobDocument(legacy);
    writeFile(path(QStringLiteral("current.json")), legacyBytes);

    // A mere listing performs the migration: it writes the catalog and a job file, and makes the
    // migrated project the active one. The old file keeps its bytes.
    EXPECT_EQ(ids(ProjectLibrary::projects()), QList<QUuid> { legacy.id });
    EXPECT_EQ(catalogDocument()["active"], idText(legacy.id).toStdString());
    EXPECT_EQ(jobFiles().size(), 1);
    EXPECT_EQ(ProjectLibrary::load(legacy.id), legacy);
    EXPECT_EQ(snapshot(root()).value(QStringLiteral("current.json")), legacyBytes);

    // Once the catalog exists the old file is no longer read, even when it changes.
    writeFile(path(QStringLiteral("current.json")), "not json");
    EXPECT_EQ(ids(ProjectLibrary::projects()), QList<QUuid> { legacy.id });
}

// The old file is cut off in the middle of an object. Reading has to report it by name, but a
// store goes ahead without it and creates the catalog, after which listing works again. Nothing
// was migrated, so nothing is active.
TEST_F(ProjectLibraryStorage, UndecodableLegacyJobFailsReadsButNotAStore)
{
    writeFile(path(QStringLiteral("current.json")), "{\"id\": 1");
    try {
        ProjectLibrary::projects();
        FAIL() << "read an undecodable legacy job";
    } catch (const JsonError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("current.json")))
            << error.message().toStdString();
    }
    const WeddingJob job = sampleJob(QStringLiteral("new"));
    ProjectLibrary::importProjects({ job });
    EXPECT_EQ(ids(ProjectLibrary::projects()), QList<QUuid> { job.id });
    EXPECT_FALSE(catalogDocument().contains("active"));
}

TEST_F(ProjectLibraryStorage, SelectionMustNameAStoredOrGivenProject)
{
    const WeddingJob a = sampleJob(QStringLiteral("a"));
    ProjectLibrary::importProjects({ a });
    const LibraryPaths paths = LibraryPaths::current();
    const auto files = snapshot(root());
    {
        // store() takes the paths and a catalog from its caller, so the lock is held here across
        // both the reading of the catalog and the store. Otherwise another process could change
        // the catalog in between.
        const LibraryLock lock(paths);
        try {
            // The selected id is neither in the catalog nor among the given jobs. The snapshot
            // below shows that the valid job b was not stored either.
            ProjectLibrary::store(paths, { sampleJob(QStringLiteral("b")) }, QUuid::createUuid(),
                ProjectLibrary::readCatalog(paths));
            FAIL() << "selected an unknown project";
        } catch (const CullError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("找不到要打开的项目。"));
        }
        EXPECT_EQ(snapshot(root()), files);
        // A selection alone, of a stored project, only records it as active.
        const ProjectLibrary::Catalog selected
            = ProjectLibrary::store(paths, {}, a.id, ProjectLibrary::readCatalog(paths));
        EXPECT_EQ(selected.active, a.id);
    }
    EXPECT_EQ(catalogDocument()["active"], idText(a.id).toStdString());
}

TEST_F(ProjectLibraryStorage, CorruptCatalogFailsEveryOperationAndStaysUntouched)
{
    const WeddingJob a = sampleJob(QStringLiteral("a"));
    ProjectLibrary::importProjects({ a });
    const QByteArray good = snapshot(root()).value(QStringLiteral("project-library.json"));
    // replace() changes the array in place, so it works on a copy. The assertion after it makes
    // sure that the text was found; without it an intact catalog could be tested as a corrupt one.
    const QByteArray unknownType = QByteArray(good).replace("婚礼跟拍", "婚礼");
    ASSERT_NE(unknownType, good);
    const QByteArray corruptions[] = { good.left(good.size() / 2), unknownType, "{\"active\": null}", "" };
    for (const QByteArray &bad : corruptions) {
        writeFile(path(QStringLiteral("project-library.json")), bad);
        const auto files = snapshot(root());
        // Stores are included, even the empty one: had any of them started from a blank catalog,
        // the entries of the existing projects would be lost.
        const std::function<void()> operations[] = {
            [] { ProjectLibrary::projects(); },
            [&] { ProjectLibrary::load(a.id); },
            [&] { ProjectLibrary::activate(a.id); },
            [&] { ProjectLibrary::deleteProject(a.id); },
            [] { ProjectLibrary::importProjects({ sampleJob(QStringLiteral("b")) }); },
            [] { ProjectLibrary::importProjects({}); },
        };
        for (const auto &operation : operations) {
            try {
                operation();
                // ADD_FAILURE lets the loop go on, so one run reports every operation that
                // accepted the bad catalog.
                ADD_FAILURE() << "read a corrupt catalog: " << bad.toStdString();
            } catch (const JsonError &error) {
                EXPECT_TRUE(error.message().contains(QStringLiteral("project-library.json")))
                    << error.message().toStdString();
            }
        }
        EXPECT_EQ(snapshot(root()), files) << bad.toStdString();
    }
}

TEST_F(ProjectLibraryStorage, CorruptJobFileFailsOnlyThatProject)
{
    const WeddingJob a = sampleJob(QStringLiteral("a"));
    const WeddingJob b = sampleJob(QStringLiteral("b"));
    ProjectLibrary::importProjects({ a, b });
    // Entry 0 belongs to a because the catalog keeps the order of the import.
    const std::string generation = catalogDocument()["entries"][0]["generation"];
    const QString broken
        = QStringLiteral("Projects/%1-%2.json").arg(idText(a.id), QString::fromStdString(generation));
    const QByteArray whole = snapshot(root()).value(broken);
    // Dropping the last ten bytes loses the closing brace, so the job cannot be parsed while the
    // catalog stays intact.
    writeFile(path(broken), whole.left(whole.size() - 10));

    for (const auto &operation : { &ProjectLibrary::load, &ProjectLibrary::activate }) {
        try {
            operation(a.id);
            FAIL() << "read a truncated job";
        } catch (const JsonError &error) {
            EXPECT_TRUE(error.message().contains(broken)) << error.message().toStdString();
        }
    }
    // Summaries are kept in the catalog, so listing does not need the damaged job file.
    EXPECT_EQ(ProjectLibrary::projects().size(), 2);
    EXPECT_EQ(ProjectLibrary::load(b.id), b);
    const WeddingJob c = sampleJob(QStringLiteral("c"));
    ProjectLibrary::importProjects({ c });
    EXPECT_EQ(ProjectLibrary::load(c.id), c);
    ProjectLibrary::importProjects({ a }); // storing the project again mends it
    EXPECT_EQ(ProjectLibrary::load(a.id), a);
}

// The valid change to a comes before the job that fails, so a file already written for a would
// show in the snapshot. The batch succeeds or fails as a whole.
TEST_F(ProjectLibraryStorage, BatchThatCannotBeEncodedLeavesNoNewFileAndTheOldCatalog)
{
    WeddingJob a = sampleJob(QStringLiteral("a"));
    ProjectLibrary::importProjects({ a });
    const auto files = snapshot(root());

    a.projectTitle = QStringLiteral("新");
    WeddingJob broken = sampleJob(QStringLiteral("nan"));
    // JSON has no number for NaN. The index matters, since the error must name the exact field as
    // photos[1].sharpness.
    broken.photos[1].sharpness = std::numeric_limits<double>::quiet_NaN();
    try {
        ProjectLibrary::importProjects({ a, broken });
        FAIL() << "wrote a NaN";
    } catch (const JsonError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("photos[1].sharpness")))
            << error.message().toStdString();
    }
    EXPECT_EQ(snapshot(root()), files);
}

TEST_F(ProjectLibraryStorage, FileSystemFailuresNameTheFileAndTheReason)
{
    // A file where the data root's folder should be.
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("blocked")), "x");
    // Points the data root below a regular file, where no folder can be made whatever the user's
    // rights. The variable is overridden only while this object lives.
    const ScopedEnv env("LUMARETH_WORKSPACE", dir.filePath(QStringLiteral("blocked/data")).toUtf8());
    try {
        ProjectLibrary::projects();
        FAIL() << "made a folder below a file";
    } catch (const CullError &error) {
        EXPECT_TRUE(
            error.message().startsWith(dir.filePath(QStringLiteral("blocked/data")) + QStringLiteral("：")))
            << error.message().toStdString();
    }
}

TEST_F(ProjectLibraryStorage, AFileFarBeyondAnyProjectIsRefusedUnread)
{
    const WeddingJob a = sampleJob(QStringLiteral("a"));
    ProjectLibrary::importProjects({ a });
    const QString job = path("Projects/" + jobFiles().first());
    // The order is needed: load() reads the catalog before the job file. The job is enlarged
    // first, while the catalog is still good; in the second round the catalog is refused before
    // the job is reached.
    for (const QString &file : { job, path(QStringLiteral("project-library.json")) }) {
        // Sparse: the size without the disk space.
        QFile out(file);
        // ReadWrite keeps the existing content, where WriteOnly would empty the file first.
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        // The size is 1073741825 bytes, one more than the limit of 2^30, so this also fixes the
        // boundary from above.
        ASSERT_TRUE(out.resize((qint64(1) << 30) + 1));
        out.close();
        try {
            ProjectLibrary::load(a.id);
            ADD_FAILURE() << "read " << file.toStdString();
        } catch (const CullError &error) {
            EXPECT_EQ(error.message(), file + QStringLiteral("：文件大于 1 GB，不是项目库的文件，未读取。"));
        }
    }
}

} // namespace
