/*
 * Tests the intake of several looks of one client, where the chosen folders become a single
 * portrait project instead of one project each. The fixture's run() passes the folders and a set
 * of services to the intake and hands back the prepared projects, ids and warnings, while its
 * progress log records the calls. Photos lie in a temporary tree, and the services are replaced
 * where a test must forbid or break a step.
 */
#include "library/ProjectIntake.h"

#include "IntakeTree.h"
#include "QtPrinters.h"
#include "model/CullError.h"
#include "scan/Enumerate.h"

#include <gtest/gtest.h>

using namespace ProjectIntake;

namespace {

// The standard listing; the type recognition must not run in this flow.
Services withoutRecognition()
{
    // Only the inference is replaced, so folders are still listed for real. ADD_FAILURE is used
    // because the function must return a value, which rules out FAIL.
    Services services = Services::standard();
    services.infer = [](const QUrl &root, const QList<QUrl> &) {
        ADD_FAILURE() << "type recognition for " << root.toString().toStdString();
        return TypeSuggestion {};
    };
    return services;
}

} // namespace

TEST_F(IntakeTest, TheLooksOfOneChosenFolderBecomeOnePortraitProject)
{
    // The looks are expected in numeric order, 1, 2, 10, where plain text order would give 1, 10,
    // 2.
    tree.photos({ "客人/造型10/a.jpg" });
    tree.rawPair(QStringLiteral("客人/造型2/IMG_1"));
    tree.photos({ "客人/造型1/b.jpg", "客人/造型1/deep/c.jpg" });
    tree.folder(QStringLiteral("客人/造型3"));
    // None of these may become an input: a hidden folder, a delivery folder and a photo lying
    // loose beside the looks.
    tree.photos({ "客人/.hidden/x.jpg", "客人/照片交付-20240518/y.jpg", "客人/loose.jpg" });
    const QUrl client = tree.folderUrl(QStringLiteral("客人"));
    // A folder project of the same root is not matched: looks always make a new project.
    const QList<ProjectSummary> existing { { .id = QUuid::createUuid(), .root = client } };

    const Prepared prepared
        = run({ tree.url(QStringLiteral("客人")) }, true, true, existing, withoutRecognition());

    ASSERT_EQ(prepared.projects.size(), 1);
    const WeddingJob &made = prepared.projects[0];
    WeddingJob expected;
    // The id is new on each run, so it is taken from the result; every other field is compared
    // with a value built here or with its default.
    expected.id = made.id;
    expected.root = client;
    expected.recursive = true;
    // Each look's own listing, its paths (and its RAW companions') under the look's folder.
    for (const QString look :
        { QStringLiteral("造型1"), QStringLiteral("造型2"), QStringLiteral("造型10") }) {
        // The input is a copy, so its path can be changed. Listing gives paths relative to the
        // look, such as b.jpg, while the project needs them relative to its root, as 造型1/b.jpg.
        for (InputPhoto input : Intake::enumerate(tree.folderUrl(QStringLiteral("客人/") + look), true)) {
            input.path.prepend(look + u'/');
            if (input.rawCompanion)
                input.rawCompanion->path.prepend(look + u'/');
            expected.inputs.append(input);
        }
    }
    expected.shootingType = ShootingType::portrait;
    expected.typeSuggestion = TypeSuggestion { ShootingType::portrait, QStringLiteral("同一客人的多套造型") };
    expected.folderImport = false;
    expected.projectTitle = QStringLiteral("客人 · 多套肖像");
    expected.lookFolders
        = QList<QString> { QStringLiteral("造型1"), QStringLiteral("造型2"), QStringLiteral("造型10") };
    EXPECT_EQ(made, expected);
    EXPECT_EQ(inputPaths(made),
        QStringList(
            { "造型1/b.jpg", "造型1/deep/c.jpg", "造型2/IMG_1.JPG + 造型2/IMG_1.CR2", "造型10/a.jpg" }));
    EXPECT_EQ(prepared.ids, QList<QUuid>({ made.id }));
    // An empty look gives a warning and is left out of the project, but it still counts as one of
    // the four progress steps.
    EXPECT_EQ(prepared.warnings, QStringList({ "造型3：没有可识别的照片" }));
    EXPECT_EQ(progress.calls,
        ProgressLog::Calls({ { 0, 4, QStringLiteral("造型1") }, { 1, 4, QStringLiteral("造型2") },
            { 2, 4, QStringLiteral("造型3") }, { 3, 4, QStringLiteral("造型10") } }));
}

TEST_F(IntakeTest, LooksInDifferentPlacesShareTheirDeepestCommonFolder)
{
    tree.photos({ "far/x/a/晨/a.jpg", "far/y/夜/b.jpg", "far/y/夜x/c.jpg" });
    // Given as 夜x, 晨, 夜, the looks come back sorted by their path below the common folder. The
    // paths far/x/a/晨 and far/y/夜 part after far, so far becomes the root.
    const QList<QUrl> looks { tree.url(QStringLiteral("far/y/夜x")), tree.url(QStringLiteral("far/x/a/晨")),
        tree.url(QStringLiteral("far/y/夜")) };

    const Prepared first = run(looks, false, true, {}, withoutRecognition());
    ASSERT_EQ(first.projects.size(), 1);
    EXPECT_EQ(first.projects[0].root, tree.folderUrl(QStringLiteral("far")));
    // "夜" and "夜x" share a beginning but neither holds the other.
    EXPECT_EQ(first.projects[0].lookFolders, (QList<QString> { "x/a/晨", "y/夜", "y/夜x" }));
    EXPECT_EQ(inputPaths(first.projects[0]), QStringList({ "x/a/晨/a.jpg", "y/夜/b.jpg", "y/夜x/c.jpg" }));
    EXPECT_EQ(first.projects[0].projectTitle, QStringLiteral("far · 多套肖像"));

    // The same looks again make another project.
    const Prepared second = run(looks, false, true, {}, withoutRecognition());
    ASSERT_EQ(second.projects.size(), 1);
    EXPECT_NE(second.ids, first.ids);
}

// Unlike an empty look, one that cannot be read stops the whole import, and its error arrives
// unchanged even though the other look is fine.
TEST_F(IntakeTest, ALookThatCannotBeListedFailsTheImport)
{
    tree.photos({ "客人/造型1/a.jpg", "客人/造型2/b.jpg" });
    Services failing = withoutRecognition();
    failing.enumerate = [](const QUrl &folder, bool recursive) -> QList<InputPhoto> {
        // A folder address may end in a slash, and fileName() is then empty, so the slash is
        // removed before comparing.
        if (folder.adjusted(QUrl::StripTrailingSlash).fileName() == QStringLiteral("造型2"))
            throw CullError(QStringLiteral("造型2：读写出错"));
        return Intake::enumerate(folder, recursive);
    };
    EXPECT_EQ(failure({ tree.url(QStringLiteral("客人")) }, false, true, failing),
        QStringLiteral("造型2：读写出错"));
}
