/*
 * Drives the import's preparation step over real folders built on disk and compares what comes
 * back: drafts, ids, warnings and progress, or the sentence of a refusal. The tests call run()
 * with URLs, the split and looks flags, the library's existing summaries and the services to use,
 * while failure() yields the message of an import that must not succeed. Where a test needs a
 * listing error or wants to watch type inference, it swaps a single service and keeps the standard
 * ones for the rest. Expected drafts are built from a direct Intake::enumerate of the same folder,
 * so the trees must exist before either side runs.
 */
#include "library/ProjectIntake.h"

#include "IntakeTree.h"
#include "QtPrinters.h"
#include "library/ProjectLibrary.h"
#include "model/CullError.h"
#include "model/SystemError.h"
#include "scan/Enumerate.h"

#include <QTemporaryDir>

#include <cerrno>

#include <gtest/gtest.h>


#include <sys/stat.h>

using namespace ProjectIntake;

namespace {

// The standard services, with the listing replaced.
Services listingBy(ScanServices::Enumerate enumerate)
{
    Services services = Services::standard();
    // The other services stay standard, so drafts made with a replaced listing still go through
    // the usual type inference.
    services.enumerate = std::move(enumerate);
    return services;
}

// A draft as the import makes it from a folder or files, with the id and suggestion of `made`.
WeddingJob expectedDraft(
    const WeddingJob &made, const QUrl &root, const QList<InputPhoto> &inputs, bool folder)
{
    // The id is new for each draft and the suggestion comes from inference, so both are copied
    // from the draft under test. Comparing with this job therefore proves nothing about those two
    // fields; tests that care about them check them separately.
    WeddingJob job;
    job.id = made.id;
    job.root = root;
    job.recursive = folder;
    job.inputs = inputs;
    // Without a suggestion the draft counts as a wedding; with one, the job's type has to agree
    // with it.
    job.shootingType = made.typeSuggestion ? made.typeSuggestion->type : ShootingType::wedding;
    job.typeSuggestion = made.typeSuggestion;
    // A draft made from a folder is both recursive and marked as a folder import; one made from
    // chosen files or loose photos is neither.
    job.folderImport = folder;
    return job;
}

// Picks the inputs whose path is in `paths`. The result keeps the order of the listing, not that
// of `paths`, and a path without a match is dropped silently, which is why callers also check
// inputPaths().
QList<InputPhoto> only(const QList<InputPhoto> &inputs, const QStringList &paths)
{
    QList<InputPhoto> kept;
    for (const InputPhoto &input : inputs) {
        if (paths.contains(input.path))
            kept.append(input);
    }
    return kept;
}

} // namespace

TEST_F(IntakeTest, ChoicesThatCannotBeImportedAreRefusedWithTheirSentence)
{
    tree.photos({ "a.jpg" });
    tree.file(QStringLiteral("notes.txt"));
    // Under "parent" there is a loose photo, a hidden folder, two folders with delivery names and,
    // from the link below, a symbolic link. None of them counts as a shoot, so splitting "parent"
    // must fail, and the loose photo alone does not rescue it.
    tree.photos({ "shoot/a.jpg", "shoot/sub/b.jpg", "lonely/p.jpg", "parent/loose.jpg",
        "parent/.hidden/x.jpg", "parent/照片交付-20240518/x.jpg", "parent/婚礼交付-1/x.jpg" });
    tree.link(QStringLiteral("parent/linked"), QStringLiteral("shoot"));
    tree.folder(QStringLiteral("empty1"));
    tree.folder(QStringLiteral("empty2"));
    // Two look folders without a photo in them: the subfolders are found, so the refusal has to
    // come from the missing photos instead.
    tree.folder(QStringLiteral("looks/造型1"));
    tree.folder(QStringLiteral("looks/造型2"));
    tree.photos({ "client/outer/a.jpg", "client/outer/inner/b.jpg" });
    // Not a regular file and not a folder; kept out of the tree, whose files are read for the check.
    QTemporaryDir special;
    // The name ends in .jpg so that the pipe passes the check of the extension and is stopped by
    // the check for a regular file.
    const QString fifo = special.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    const auto folder = [&](const char *name) { return tree.folderUrl(QString::fromUtf8(name)); };
    const auto file = [&](const char *name) { return tree.url(QString::fromUtf8(name)); };
    const QString mixed = QStringLiteral("请选择多个底片文件夹，或只选要放入同一项目的照片。");
    const QString unsupported = QStringLiteral("请选择支持的照片文件，例如 JPG、PNG、HEIC、TIFF 或 RAW。");
    const QString nested = QStringLiteral("同时选中了上级目录和它的子目录，请只选择对应每场拍摄的文件夹。");
    const QString nestedLooks = QStringLiteral("请选择各套造型的文件夹，避免包含关系。");
    // One choice, the two import modes it is made with and the exact sentence expected. Both modes
    // off is the plain import of folders or files.
    struct Case {
        const char *name;
        QList<QUrl> urls;
        bool split = false;
        bool looks = false;
        QString message;
    };
    // Several rows also fix which refusal wins. With notes.txt and the pipe chosen together, the
    // unsupported type is reported, not the pipe. Nesting is refused whichever folder comes first,
    // and also across two levels, as with the tree's root and "shoot/sub". When no chosen folder
    // has photos, the warnings themselves become the message, one per line and sorted, so empty1
    // precedes empty2 although it was chosen second.
    const QList<Case> cases {
        { "nothing chosen", {}, false, false, QStringLiteral("请选择照片文件或文件夹。") },
        { "no file URL", { QUrl(QStringLiteral("https://example.com/a.jpg")) }, false, false,
            QStringLiteral("请选择照片文件或文件夹。") },
        { "looks with a file", { folder("shoot"), file("a.jpg") }, false, true,
            QStringLiteral("造型导入需要选择文件夹。") },
        { "looks in a folder without subfolders", { folder("lonely") }, false, true,
            QStringLiteral("没有找到造型子文件夹。") },
        { "looks without photos", { folder("looks") }, false, true,
            QStringLiteral("没有可导入的造型照片。") },
        { "looks, the outer one first", { folder("client/outer"), folder("client/outer/inner") }, false, true,
            nestedLooks },
        { "looks, the inner one first", { folder("client/outer/inner"), folder("client/outer") }, false, true,
            nestedLooks },
        { "a folder and a file", { folder("shoot"), file("a.jpg") }, false, false, mixed },
        { "split of a file", { file("a.jpg") }, true, false, mixed },
        { "split of two folders", { folder("shoot"), folder("lonely") }, true, false,
            QStringLiteral("请选择一个包含多场拍摄的上级文件夹。") },
        { "split without an importable subfolder", { folder("parent") }, true, false,
            QStringLiteral("没有找到可以导入的一级子文件夹。") },
        { "a folder and its subfolder", { folder("shoot/sub"), folder("shoot") }, false, false, nested },
        { "a folder and its grandparent", { folder(""), folder("shoot/sub") }, false, false, nested },
        { "every folder empty", { folder("empty2"), folder("empty1") }, false, false,
            QStringLiteral("empty1：没有可导入的照片\nempty2：没有可导入的照片") },
        { "an unsupported file among photos, and a pipe",
            { file("a.jpg"), QUrl::fromLocalFile(fifo), file("notes.txt") }, false, false, unsupported },
        { "a pipe named like a photo", { file("a.jpg"), QUrl::fromLocalFile(fifo) }, false, false,
            QStringLiteral("所选照片不是普通文件。") },
        { "a photo that is gone", { file("gone.jpg") }, false, false,
            QStringLiteral("gone.jpg：文件不存在") },
    };
    // The loop goes on after a mismatch, so the row's name is needed to tell which choice failed.
    for (const Case &c : cases)
        EXPECT_EQ(failure(c.urls, c.split, c.looks), c.message) << c.name;
}

TEST_F(IntakeTest, ChosenFoldersBecomeOneDraftEachInNaturalOrder)
{
    tree.rawPair(QStringLiteral("shoot2/IMG_1"));
    // The hidden photo must not turn up in the inputs below. "shoot10" is there for the order:
    // compared as plain text it would come before "shoot2".
    tree.photos({ "shoot2/day/IMG_2.jpg", "shoot2/.hidden.jpg", "shoot10/a.jpg" });
    tree.folder(QStringLiteral("empty"));
    tree.link(QStringLiteral("again"), QStringLiteral("shoot2"));

    // The same folder as a directory URL, as a file URL, through a link and with a "." component.
    const Prepared prepared = run({ tree.url(QStringLiteral("shoot10")),
        tree.folderUrl(QStringLiteral("shoot2")), tree.url(QStringLiteral("shoot2")),
        tree.folderUrl(QStringLiteral("again")), QUrl::fromLocalFile(tree.path(QStringLiteral("./shoot2"))),
        tree.folderUrl(QStringLiteral("empty")) });

    // Six URLs come down to three folders, since four of them lead to shoot2. The empty folder
    // gives a warning and no draft, which leaves two.
    ASSERT_EQ(prepared.projects.size(), 2);
    const QUrl shoot2 = tree.folderUrl(QStringLiteral("shoot2"));
    const QUrl shoot10 = tree.folderUrl(QStringLiteral("shoot10"));
    EXPECT_EQ(prepared.projects[0],
        expectedDraft(prepared.projects[0], shoot2, Intake::enumerate(shoot2, true), true));
    // The JPG and the CR2 of the same stem are one input, so shoot2 has two inputs from three
    // visible files.
    EXPECT_EQ(inputPaths(prepared.projects[0]), QStringList({ "day/IMG_2.jpg", "IMG_1.JPG + IMG_1.CR2" }));
    EXPECT_EQ(prepared.projects[1],
        expectedDraft(prepared.projects[1], shoot10, Intake::enumerate(shoot10, true), true));
    EXPECT_TRUE(prepared.projects[0].typeSuggestion);
    EXPECT_NE(prepared.projects[0].id, prepared.projects[1].id);
    // The ids follow the order of the drafts, not the order in which the folders were chosen.
    EXPECT_EQ(prepared.ids, QList<QUuid>({ prepared.projects[0].id, prepared.projects[1].id }));
    EXPECT_EQ(prepared.warnings, QStringList({ "empty：没有可导入的照片" }));
    // Progress counts folders after duplicates are merged: three steps numbered from 0, with the
    // empty folder included because its listing is what shows that it is empty.
    EXPECT_EQ(progress.calls,
        ProgressLog::Calls({ { 0, 3, QStringLiteral("empty") }, { 1, 3, QStringLiteral("shoot2") },
            { 2, 3, QStringLiteral("shoot10") } }));
}

TEST_F(IntakeTest, AnExistingFolderProjectIsReusedWithoutListing)
{
    tree.photos({ "a/x.jpg", "b/y.jpg", "c/z.jpg", "d/w.jpg" });
    QStringList listed;
    const Services counting = listingBy([&](const QUrl &folder, bool recursive) {
        // fileName() of a URL ending in "/" is empty, so the slash has to go before the folder's
        // name can be recorded.
        listed.append(folder.adjusted(QUrl::StripTrailingSlash).fileName());
        return Intake::enumerate(folder, recursive);
    });
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    const QList<ProjectSummary> existing {
        // Roots with and without the trailing "/"; the flag absent, true, and false for chosen files.
        { .id = a, .root = tree.folderUrl(QStringLiteral("a")) },
        { .id = b, .root = tree.url(QStringLiteral("b")), .folderImport = true },
        { .id = c, .root = tree.folderUrl(QStringLiteral("c")), .folderImport = false },
    };

    const Prepared prepared = run({ tree.url(QStringLiteral("d")), tree.url(QStringLiteral("c")),
                                      tree.url(QStringLiteral("b")), tree.url(QStringLiteral("a")) },
        false, false, existing, counting);

    // Folders a and b already have a project and are not listed. An absent flag counts as a folder
    // import. Project c was made from chosen files, so it does not stand for the whole folder,
    // which is listed like the new folder d.
    EXPECT_EQ(listed, QStringList({ "c", "d" }));
    ASSERT_EQ(prepared.projects.size(), 2);
    EXPECT_EQ(prepared.projects[0].root, tree.folderUrl(QStringLiteral("c")));
    // Reused and new projects share one list in folder order, so the caller gets an id for each
    // chosen folder whether or not a draft was made.
    EXPECT_EQ(prepared.ids, QList<QUuid>({ a, b, prepared.projects[0].id, prepared.projects[1].id }));
    // Reused folders are reported as steps too: four folders, four calls, although two were
    // listed.
    EXPECT_EQ(progress.calls.size(), 4);
}

TEST_F(IntakeTest, AFolderThatCannotBeListedOnlyWarns)
{
    tree.photos({ "broken/a.jpg", "fine/b.jpg", "locked/c.jpg" });
    const QString cannotOpen = QStringLiteral("无法打开底片文件夹。请确认 NAS 仍已挂载，并检查读取权限。");
    // Run as root, every folder is readable: the listing itself fails for two folders.
    const Services failing = listingBy([&](const QUrl &folder, bool recursive) -> QList<InputPhoto> {
        const QString name = folder.adjusted(QUrl::StripTrailingSlash).fileName();
        if (name == QStringLiteral("broken"))
            throw CullError(cannotOpen);
        // The second failure carries a sentence built from an error number and names an inner
        // folder, "deep", to show that the text is passed on with only the chosen folder's name
        // put before it.
        if (name == QStringLiteral("locked"))
            throw CullError(systemErrorSentence(QStringLiteral("deep"), EACCES));
        return Intake::enumerate(folder, recursive);
    });

    const Prepared prepared = run({ tree.url(QStringLiteral("locked")), tree.url(QStringLiteral("fine")),
                                      tree.url(QStringLiteral("broken")) },
        false, false, {}, failing);

    // One readable folder is enough for the import to go through; the two failures end up as
    // warnings, sorted by folder name and not in the order chosen.
    ASSERT_EQ(prepared.projects.size(), 1);
    EXPECT_EQ(prepared.projects[0].root, tree.folderUrl(QStringLiteral("fine")));
    // The listing's sentence as it is, whether its own or a file-system failure's.
    EXPECT_EQ(prepared.warnings, QStringList({ "broken：" + cannotOpen, "locked：deep：没有访问权限" }));
}

TEST_F(IntakeTest, ASplitParentGivesAProjectPerShootAndOneForItsLoosePhotos)
{
    tree.photos({ "wedding/01-ceremony/a.jpg", "wedding/01-ceremony/deep/b.jpg", "wedding/02-party/c.jpg" });
    tree.folder(QStringLiteral("wedding/10-empty"));
    // A split has to pass over the hidden folder, both delivery folders and the link to
    // "elsewhere". Photos d to g must therefore appear in no draft.
    tree.photos({ "wedding/.cache/d.jpg", "wedding/照片交付-20240518/e.jpg", "wedding/婚礼交付-1/f.jpg",
        "elsewhere/g.jpg" });
    tree.link(QStringLiteral("wedding/linked"), QStringLiteral("elsewhere"));
    tree.photos({ "wedding/IMG_10.jpg", "wedding/IMG_2.jpg" });
    const QUrl parent = tree.folderUrl(QStringLiteral("wedding"));
    const auto shoot = [&](const char *name) { return tree.folderUrl(QStringLiteral("wedding/") + name); };

    // The empty folder is among the subfolders, because this step looks at folders and not at
    // their photos. Its emptiness is noticed later, when it is listed.
    EXPECT_EQ(
        subfolders(parent), QList<QUrl>({ shoot("01-ceremony"), shoot("02-party"), shoot("10-empty") }));
    // A missing parent is an error and not an empty list, so the caller can tell it from a folder
    // without shoots.
    try {
        subfolders(tree.folderUrl(QStringLiteral("gone")));
        ADD_FAILURE() << "listed a missing folder";
    } catch (const CullError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("gone：文件不存在"));
    }

    const Prepared first = run({ tree.url(QStringLiteral("wedding")) }, true);
    // Two shoots with photos and one draft for the loose photos; 10-empty only leaves a warning.
    ASSERT_EQ(first.projects.size(), 3);
    EXPECT_EQ(first.projects[0].root, shoot("01-ceremony"));
    EXPECT_EQ(inputPaths(first.projects[0]), QStringList({ "a.jpg", "deep/b.jpg" }));
    EXPECT_EQ(first.projects[1].root, shoot("02-party"));
    // The loose photos, without those of the subfolders, come last, titled after the parent.
    WeddingJob loose = expectedDraft(first.projects[2], parent,
        only(Intake::enumerate(parent, false), { "IMG_2.jpg", "IMG_10.jpg" }), false);
    // expectedDraft() leaves the title unset, as folder drafts have none, so the loose draft's
    // title is added by hand before the comparison.
    loose.projectTitle = QStringLiteral("待分配 · wedding");
    EXPECT_EQ(first.projects[2], loose);
    EXPECT_EQ(inputPaths(first.projects[2]), QStringList({ "IMG_2.jpg", "IMG_10.jpg" }));
    EXPECT_EQ(first.warnings, QStringList({ "10-empty：没有可导入的照片" }));
    // The total is the three subfolders. Collecting the loose photos is not reported as a step of
    // its own.
    EXPECT_EQ(progress.calls,
        ProgressLog::Calls({ { 0, 3, QStringLiteral("01-ceremony") }, { 1, 3, QStringLiteral("02-party") },
            { 2, 3, QStringLiteral("10-empty") } }));

    // Imported, then chosen again: the library's own rows stand for every project, nothing new is made.
    ProjectLibrary::importProjects(first.projects);
    // The loose draft is found again even though it is no folder import, unlike project c in the
    // reuse test above, which was matched against a whole folder. The empty subfolder has no
    // project to stand for it, so its warning is repeated.
    const Prepared again = run({ parent }, true, false, ProjectLibrary::projects());
    EXPECT_TRUE(again.projects.isEmpty());
    EXPECT_EQ(again.ids, first.ids);
    EXPECT_EQ(again.warnings, first.warnings);
}

TEST_F(IntakeTest, ASplitParentThatCannotBeListedFailsTheImport)
{
    tree.photos({ "wedding/01/a.jpg", "wedding/loose.jpg" });
    const Services failing = listingBy([](const QUrl &folder, bool recursive) -> QList<InputPhoto> {
        // The flat listing is the one that collects the parent's loose photos. The shoots are
        // listed recursively and still work here, so the failure can only come from the parent.
        if (!recursive)
            throw CullError(QStringLiteral("wedding：没有访问权限"));
        return Intake::enumerate(folder, recursive);
    });
    // The whole import fails with the listing's sentence unchanged, whereas a chosen folder that
    // cannot be listed merely warns.
    EXPECT_EQ(failure({ tree.url(QStringLiteral("wedding")) }, true, false, failing),
        QStringLiteral("wedding：没有访问权限"));
}

TEST_F(IntakeTest, ChosenFilesBecomeOneDraftAtTheirCommonFolder)
{
    tree.photos({ "a/b/x.jpg", "a/c/y.jpg" });
    tree.rawPair(QStringLiteral("a/c/IMG_1"));
    tree.photos({ "d/z.jpg" });
    const QUrl a = tree.folderUrl(QStringLiteral("a"));
    // Chosen files never stand for a project of the library, even one rooted where they are.
    const QList<ProjectSummary> existing { { .id = QUuid::createUuid(), .root = a, .folderImport = true } };

    // The photos lie in a/c and a/b, so the root is "a" and the input paths carry the subfolder.
    // They come back in listing order, b before c, although y.jpg was chosen first.
    const Prepared siblings
        = run({ tree.url(QStringLiteral("a/c/y.jpg")), tree.url(QStringLiteral("a/b/x.jpg")) }, false, false,
            existing);
    ASSERT_EQ(siblings.projects.size(), 1);
    EXPECT_EQ(siblings.projects[0],
        expectedDraft(
            siblings.projects[0], a, only(Intake::enumerate(a, true), { "b/x.jpg", "c/y.jpg" }), false));
    EXPECT_EQ(inputPaths(siblings.projects[0]), QStringList({ "b/x.jpg", "c/y.jpg" }));
    EXPECT_EQ(siblings.ids, QList<QUuid>({ siblings.projects[0].id }));
    EXPECT_TRUE(siblings.warnings.isEmpty());
    // Chosen files are handled as a single step with a fixed label, however many there are.
    EXPECT_EQ(progress.calls, ProgressLog::Calls({ { 0, 1, QStringLiteral("识别所选照片") } }));

    // With a single file, the common folder is the one that holds it.
    const Prepared single = run({ tree.url(QStringLiteral("d/z.jpg")) });
    EXPECT_EQ(single.projects[0].root, tree.folderUrl(QStringLiteral("d")));
    EXPECT_EQ(inputPaths(single.projects[0]), QStringList({ "z.jpg" }));

    // Both halves of a RAW and JPG pair were chosen, in the reverse order, and still make one
    // input with the JPG first. The root is a/c, the deepest folder common to both, and not "a".
    const Prepared pair
        = run({ tree.url(QStringLiteral("a/c/IMG_1.CR2")), tree.url(QStringLiteral("a/c/IMG_1.JPG")) });
    EXPECT_EQ(pair.projects[0].root, tree.folderUrl(QStringLiteral("a/c")));
    EXPECT_EQ(inputPaths(pair.projects[0]), QStringList({ "IMG_1.JPG + IMG_1.CR2" }));
}

TEST_F(IntakeTest, TheTypeIsSuggestedFromNineEvenlySpacedInputs)
{
    // Ten inputs are one more than the sample holds, so exactly one has to be left out.
    for (int i = 1; i <= 10; ++i)
        tree.photos({ QStringLiteral("ten/P%1.jpg").arg(i) });
    // Five inputs are fewer than nine, so all of them are passed on and none is repeated.
    for (int i = 1; i <= 5; ++i)
        tree.photos({ QStringLiteral("five/P%1.jpg").arg(i) });
    QMap<QString, QStringList> seen;
    Services recording = Services::standard();
    recording.infer = [&](const QUrl &root, const QList<QUrl> &samples) {
        QStringList names;
        for (const QUrl &sample : samples) {
            // The root's path has to end in "/" for this concatenation to give the sample's path,
            // so the check covers the form of the root as well.
            EXPECT_EQ(sample, QUrl::fromLocalFile(root.toLocalFile() + sample.fileName()));
            names.append(sample.fileName());
        }
        // Stored by folder name, so the checks below do not depend on which folder is inferred
        // first.
        seen.insert(root.adjusted(QUrl::StripTrailingSlash).fileName(), names);
        return TypeSuggestion { ShootingType::family, QStringLiteral("测试") };
    };

    const Prepared prepared = run(
        { tree.url(QStringLiteral("ten")), tree.url(QStringLiteral("five")) }, false, false, {}, recording);

    // The first and the last input are always in the sample. Positions 0 to 8 times 9 / 8, rounded
    // down, give 0 to 7 and then 9, so P9 is the one skipped.
    EXPECT_EQ(seen.value(QStringLiteral("ten")),
        QStringList(
            { "P1.jpg", "P2.jpg", "P3.jpg", "P4.jpg", "P5.jpg", "P6.jpg", "P7.jpg", "P8.jpg", "P10.jpg" }));
    EXPECT_EQ(seen.value(QStringLiteral("five")),
        QStringList({ "P1.jpg", "P2.jpg", "P3.jpg", "P4.jpg", "P5.jpg" }));
    ASSERT_EQ(prepared.projects.size(), 2);
    // The stub answers "family" for any folder, so this type can only have come through the
    // replaced service.
    EXPECT_EQ(prepared.projects[0].shootingType, ShootingType::family);
    EXPECT_EQ(prepared.projects[0].typeSuggestion,
        (TypeSuggestion { ShootingType::family, QStringLiteral("测试") }));
}

TEST_F(IntakeTest, APlantShootIsImportedAsGeneral)
{
    tree.photos({ "植物/a.jpg" });
    // No service is replaced here, so the suggestion is the one the standard inference makes for
    // this folder.
    const Prepared prepared = run({ tree.url(QStringLiteral("植物")) });
    ASSERT_EQ(prepared.projects.size(), 1);
    const TypeSuggestion general { ShootingType::general,
        QStringLiteral("按通用摄影导入，可在项目里修改。") };
    // The type follows the suggestion and does not fall back to wedding, the default for a draft
    // without one.
    EXPECT_EQ(prepared.projects[0].shootingType, ShootingType::general);
    EXPECT_EQ(prepared.projects[0].typeSuggestion, general);
}
