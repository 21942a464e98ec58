/*
 * Runs folder imports through a Desk, from install by way of the preview to confirmImport, and
 * checks what ends up in the project library. install works in the background and leaves an
 * ImportPreview of drafts; these are not stored until that preview is confirmed. The type
 * suggestion is replaced by one that goes by the folder's path and can be held, which lets a test
 * keep the desk busy for as long as it needs. A test therefore has to wait until busy is empty
 * before it reads the new preview.
 */
#include "QueueFixture.h"

#include "library/LibrarySteps.h"
#include "library/ProjectLibrary.h"
#include "workspace/Desk.h"
#include "workspace/RulesPreset.h"

#include <QDir>

#include <cerrno>
#include <mutex>

namespace {

// Compared with the reason stored in a draft, to tell a type that came from a preset from one that
// was suggested.
const QString presetReason = QStringLiteral("按所选场景快速预设导入");

// Imports against the real preparation and library; the type suggestion reads the folder's name
// ("landscape-…" and "wedding-…", anything else general) and can be held at a gate.
class DeskImportTest : public QueueTest {
protected:
    void SetUp() override
    {
        DeskServices services = QueueTest::services();
        // Must be replaced before the desk is built from these services. It has to run off the
        // test's thread: otherwise the wait at the gate would block the very test that has to open
        // it.
        services.intake.infer = [this](const QUrl &root, const QList<QUrl> &) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return !m_holding; });
            const QString path = root.path();
            // The whole path is searched, so a folder inside wedding-1 is suggested as a wedding
            // too.
            if (path.contains(QStringLiteral("landscape-")))
                return TypeSuggestion { ShootingType::landscape, QStringLiteral("风光") };
            if (path.contains(QStringLiteral("wedding-")))
                return TypeSuggestion { ShootingType::wedding, QStringLiteral("婚礼") };
            return TypeSuggestion { ShootingType::general, QStringLiteral("通用") };
        };
        desk.emplace(services);
    }
    // Clears the library hook even after a test that stopped at a failed assertion, so that its
    // simulated write error cannot reach the next test.
    void TearDown() override { LibrarySteps::setHook({}); }

    QUrl folder(const QString &name, int count = 2) { return QUrl::fromLocalFile(sourceFolder(name, count)); }
    // Installs and waits for the preview (or the failure).
    void install(const QList<QUrl> &urls, bool split = false, bool looks = false,
        std::optional<ShootingType> preset = std::nullopt)
    {
        // An ASSERT in a helper leaves just the helper, so after a failed wait the calling test
        // still goes on.
        desk->install(urls, split, looks, preset);
        ASSERT_TRUE(waitUntil([&] { return !desk->busy(); }));
    }
    void hold(bool holding)
    {
        // The flag changes under the mutex that the gate waits with, so a waiting suggestion
        // cannot miss the wake-up.
        std::lock_guard lock(m_mutex);
        m_holding = holding;
        m_changed.notify_all();
    }

    std::optional<Desk> desk;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
};

TEST_F(DeskImportTest, InstallPublishesTheDraftsWithTheirTypesRules)
{
    const QList<QUrl> urls = { folder("landscape-hills"), folder("wedding-day") };
    QStringList currents;
    QObject::connect(&*desk, &Desk::currentChanged, [&] { currents.append(desk->current()); });
    desk->install(urls, false, false);
    // Busy state and progress are already set when install returns; the wait for the result comes
    // after these checks.
    EXPECT_EQ(desk->busy(), QStringLiteral("识别拍摄类型"));
    EXPECT_EQ(desk->current(), QStringLiteral("正在读取导入位置"));
    EXPECT_EQ(desk->done(), 0);
    EXPECT_EQ(desk->total(), 0);
    ASSERT_TRUE(waitUntil([&] { return !desk->busy(); }));

    ASSERT_TRUE(desk->importPreview());
    const ImportPreview &preview = *desk->importPreview();
    EXPECT_EQ(preview.urls, urls);
    EXPECT_FALSE(preview.splitParent);
    EXPECT_FALSE(preview.canSplit); // two locations
    ASSERT_EQ(preview.prepared.projects.size(), 2);
    for (const WeddingJob &job : preview.prepared.projects) {
        EXPECT_EQ(job.rules, rulesPreset(*job.shootingType));
        EXPECT_NE(job.typeSuggestion->reason, presetReason);
    }
    EXPECT_EQ(preview.prepared.projects[0].shootingType, ShootingType::landscape);
    ASSERT_EQ(preview.items.size(), 2);
    EXPECT_EQ(preview.items[0].id, preview.prepared.ids[0]);
    // The update time is taken over from the preview's row; the other fields must equal a summary
    // built from the draft itself.
    ProjectSummary row = ProjectSummary::of(preview.prepared.projects[1]);
    row.updatedAt = preview.items[1].updatedAt;
    EXPECT_EQ(preview.items[1], row);
    EXPECT_EQ(currents.first(), QStringLiteral("正在读取导入位置"));
    EXPECT_TRUE(currents.contains(QStringLiteral("landscape-hills"))) << qPrintable(currents.join(u','));
    EXPECT_FALSE(desk->error());

    // Importing the same folders again gives a new preview id, and confirmImport goes by that id
    // to refuse an outdated preview.
    const QUuid first = preview.id;
    install(urls);
    EXPECT_NE(desk->importPreview()->id, first);
}

TEST_F(DeskImportTest, APresetSceneBecomesEveryDraftsTypeExceptForLooks)
{
    const struct {
        const char *name;
        DeskRoute route;
        std::optional<ShootingType> preset;
        bool looks;
        ShootingType type;
        bool preset_reason;
    } cases[] = {
        { "given", DeskRoute::home(), ShootingType::animal, false, ShootingType::animal, true },
        { "typed library", DeskRoute::library(ShootingType::landscape), std::nullopt, false,
            ShootingType::landscape, true },
        { "given beats the route", DeskRoute::library(ShootingType::landscape), ShootingType::child, false,
            ShootingType::child, true },
        { "all projects", DeskRoute::library(), std::nullopt, false, ShootingType::wedding, false },
        { "looks", DeskRoute::library(ShootingType::landscape), ShootingType::animal, true,
            ShootingType::portrait, false },
    };
    int n = 0;
    for (const auto &c : cases) {
        // The route matters when no preset is given: a library page for one type lends its type to
        // the import.
        desk->navigate(c.route);
        // A new parent for each case keeps the folders apart, and its wedding- name makes the
        // suggestion a wedding. An expected type other than wedding thus shows that something
        // overrode the suggestion.
        const QString parent = QStringLiteral("wedding-%1").arg(++n);
        install({ folder(parent + QStringLiteral("/look1")), folder(parent + QStringLiteral("/look2")) },
            false, c.looks, c.preset);
        ASSERT_TRUE(desk->importPreview()) << c.name << ": " << qPrintable(desk->error().value_or(""));
        for (const WeddingJob &job : desk->importPreview()->prepared.projects) {
            EXPECT_EQ(job.shootingType, c.type) << c.name;
            EXPECT_EQ(job.rules, rulesPreset(c.type)) << c.name;
            EXPECT_EQ(job.typeSuggestion->reason == presetReason, c.preset_reason) << c.name;
            if (c.preset_reason) {
                // The suggestion's type is set along with the job's, so that it agrees with the
                // preset reason.
                EXPECT_EQ(job.typeSuggestion->type, c.type) << c.name;
            }
        }
    }
}

TEST_F(DeskImportTest, SplitIsOfferedForOneFolderWithSubfolders)
{
    folder("parent/shoot", 2);
    // With a count of 0 this is used for its path; the two photos lie in the subfolder made just
    // before.
    const QUrl parent = QUrl::fromLocalFile(sourceFolder("parent", 0));
    const QUrl flat = folder("flat");
    // canSplit depends on the location, not on whether a split was asked for: the parent has it in
    // both of its single-folder cases and loses it when a second folder comes along. The split
    // case has to stay last, as the checks after the loop use its preview.
    const struct {
        QList<QUrl> urls;
        bool split;
        bool canSplit;
    } cases[] = {
        { { parent }, false, true },
        { { flat }, false, false },
        { { flat, parent }, false, false },
        { { parent }, true, true },
    };
    for (const auto &c : cases) {
        install(c.urls, c.split);
        ASSERT_TRUE(desk->importPreview()) << qPrintable(desk->error().value_or(""));
        EXPECT_EQ(desk->importPreview()->canSplit, c.canSplit) << c.urls.size() << c.split;
    }

    // A split that yields a single project still opens the library.
    ASSERT_EQ(desk->importPreview()->items.size(), 1);
    // A single project imported without a split opens its own page, as the confirming test below
    // shows; here the split decides the route.
    desk->confirmImport(*desk->importPreview(), std::nullopt, std::nullopt);
    EXPECT_EQ(desk->route(), DeskRoute::library());
    EXPECT_EQ(ProjectLibrary::projects().size(), 1);
}

TEST_F(DeskImportTest, AnExistingProjectIsListedWithItsCurrentRow)
{
    const QUrl old = folder("b-old");
    install({ old });
    desk->confirmImport(*desk->importPreview(), std::nullopt, std::nullopt);
    const ProjectSummary row = ProjectLibrary::projects().front();

    const QUrl fresh = folder("a-new");
    install({ fresh, old });
    ASSERT_TRUE(desk->importPreview());
    const ImportPreview preview = *desk->importPreview();
    // The known folder is not prepared again: just the new one yields a draft, and the other item
    // is the stored row, unchanged down to its update time.
    ASSERT_EQ(preview.prepared.projects.size(), 1);
    ASSERT_EQ(preview.items.size(), 2);
    EXPECT_EQ(preview.items[0].id, preview.prepared.projects[0].id);
    EXPECT_EQ(preview.items[1], row);

    desk->confirmImport(preview, ShootingType::portrait, 300); // two items: no overrides
    EXPECT_EQ(desk->route(), DeskRoute::library());
    EXPECT_EQ(ProjectLibrary::load(preview.items[0].id).rules, preview.prepared.projects[0].rules);
    // Confirming adds the new project and does not store the old one a second time.
    EXPECT_EQ(ProjectLibrary::projects().size(), 2);
}

TEST_F(DeskImportTest, ConfirmingStoresTheDraftsAndOpensTheSingleProject)
{
    install({ folder("landscape-one") });
    const ImportPreview preview = *desk->importPreview();
    const WeddingJob draft = preview.prepared.projects.front();

    // Same contents under another id: this counts as an outdated preview, so nothing is stored and
    // the current one stays.
    ImportPreview stale = preview;
    stale.id = QUuid::createUuid();
    desk->confirmImport(stale, std::nullopt, std::nullopt);
    EXPECT_TRUE(desk->importPreview());
    EXPECT_TRUE(ProjectLibrary::projects().isEmpty());

    const QString projects = root() + QStringLiteral("/Projects/");
    // A write step below Projects/ gets the disk-full error code; 0 lets other steps run as usual.
    LibrarySteps::setHook([&](LibrarySteps::Step step, const QString &path) {
        return step == LibrarySteps::Step::write && path.startsWith(projects) ? ENOSPC : 0;
    });
    desk->confirmImport(preview, std::nullopt, std::nullopt);
    EXPECT_TRUE(desk->error());
    // The preview survives the failure, which makes the retry below possible with the same value.
    EXPECT_EQ(desk->importPreview(), preview);
    LibrarySteps::setHook({});

    desk->confirmImport(preview, ShootingType::wedding, 300);
    EXPECT_FALSE(desk->importPreview());
    EXPECT_EQ(desk->route(), DeskRoute::projectPage(draft.id));
    const WeddingJob stored = ProjectLibrary::load(draft.id);
    EXPECT_EQ(stored.shootingType, ShootingType::wedding);
    // The type given at confirmation does not bring its own rules: they stay the landscape ones of
    // the draft, with the count of 300 switching the quantity to a target.
    Rules expected = rulesPreset(ShootingType::landscape);
    expected.quantity = QuantityMode::target;
    expected.count = 300;
    EXPECT_EQ(stored.rules, expected);
    EXPECT_EQ(desk->projects(), ProjectLibrary::projects());

    // A count of 0 leaves the rules as prepared.
    install({ folder("plain") });
    const ImportPreview second = *desk->importPreview();
    desk->confirmImport(second, std::nullopt, 0);
    EXPECT_EQ(ProjectLibrary::load(second.items.front().id).rules, rulesPreset(ShootingType::general));
}

TEST_F(DeskImportTest, NothingStartsWhileBusyAndReportsNeedABusyWorkspace)
{
    desk->report(3, 4, QStringLiteral("idle"));
    EXPECT_EQ(desk->done(), 0);
    EXPECT_NE(desk->current(), QStringLiteral("idle"));

    install({ folder("first") });
    const ImportPreview preview = *desk->importPreview();
    // The gate keeps the second import waiting at its type suggestion, so the desk stays busy
    // during the calls that follow.
    hold(true);
    desk->install({ folder("second") }, false, false);
    ASSERT_TRUE(desk->busy());
    // Refused calls are dropped, not queued: once the gate opens, the preview shows the second
    // folder and not the third.
    desk->install({ folder("third") }, false, false);
    desk->confirmImport(preview, std::nullopt, std::nullopt);
    desk->combineLooks(preview);
    // A running install leaves the earlier preview in place while it works.
    EXPECT_EQ(desk->importPreview(), preview);
    EXPECT_TRUE(ProjectLibrary::projects().isEmpty());
    hold(false);
    ASSERT_TRUE(waitUntil([&] { return !desk->busy(); }));
    EXPECT_EQ(desk->importPreview()->urls, QList<QUrl>({ folder("second") }));
}

TEST_F(DeskImportTest, CombiningLooksPreparesOnePortraitClient)
{
    const QList<QUrl> looks = { folder("client/red"), folder("client/white") };
    install(looks);
    ASSERT_EQ(desk->importPreview()->items.size(), 2);
    desk->combineLooks(*desk->importPreview());
    // Unlike install, combining takes the preview away at once, then prepares the same folders
    // anew as one job.
    EXPECT_FALSE(desk->importPreview());
    ASSERT_TRUE(waitUntil([&] { return !desk->busy(); }));
    ASSERT_TRUE(desk->importPreview());
    EXPECT_TRUE(desk->importPreview()->portraitLooks);
    EXPECT_EQ(desk->importPreview()->urls, looks);
    EXPECT_EQ(desk->importPreview()->items.size(), 1);
}

TEST_F(DeskImportTest, DropsImportTheirLocalFilesInOrder)
{
    // The names run against the alphabet, so a sorted list would differ from the order of the
    // drop.
    const QUrl a = folder("drop-b");
    const QUrl b = folder("drop-a");
    // The web address is left out without failing the import, since local files remain.
    desk->importDropped({ a, QUrl(QStringLiteral("https://example.com/x.jpg")), b });
    ASSERT_TRUE(waitUntil([&] { return !desk->busy(); }));
    ASSERT_TRUE(desk->importPreview());
    EXPECT_EQ(desk->importPreview()->urls, QList<QUrl>({ a, b }));

    // Cleared first, so that finding no preview at the end means that the failed drop made none.
    desk->clearImportPreview();
    // With no local file left, the drop ends in an error instead of an empty import.
    desk->importDropped({ QUrl(QStringLiteral("https://example.com/x.jpg")) });
    ASSERT_TRUE(waitUntil([&] { return !desk->busy(); }));
    EXPECT_EQ(desk->error(), QStringLiteral("请选择照片文件或文件夹。"));
    EXPECT_FALSE(desk->importPreview());
}

} // namespace
