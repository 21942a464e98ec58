/*
 * Drives PublishStudioModel as its window would: sources are added, settings changed, previews
 * refreshed and runs started, while waitUntil() runs the event loop that delivers the workers'
 * results. Each test has its own folder for sources, output and configuration. Where timing
 * matters, the engine's load or render is replaced by one that waits at a Gate, so a worker can be
 * held while the model changes or goes. Such tests must open the gate and wait for
 * PublishWork::inWork() to reach 0 before the gate leaves scope.
 */
#include "publish/PublishStudioModel.h"

#include "PublishGate.h"
#include "QtPrinters.h"
#include "ScopedEnv.h"
#include "TestImages.h"

#include "imaging/WorkerPriority.h"
#include "model/ByteCountText.h"
#include "model/UserSettings.h"
#include "publish/PublishEngine.h"
#include "publish/PublishPipeline.h"
#include "publish/PublishWork.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

class PublishStudioModelTest : public testing::Test {
protected:
    // Runs the event loop until `done` holds; false after 20 s.
    static bool waitUntil(const std::function<bool()> &done)
    {
        QElapsedTimer clock;
        clock.start();
        // The condition is tested before any event is handled, so one that already holds returns
        // at once.
        while (!done()) {
            if (clock.elapsed() > 20000)
                return false;
            // Timers and results queued by workers reach the model only while events are
            // processed. Sleeping alone would wait for something that can't arrive.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        return true;
    }

    // A progress report of the model's current run, as a worker sends it.
    static void report(PublishStudioModel &model, int done, int total)
    {
        // The run's number is read at the moment of the call, so a report sent after clear()
        // belongs to whatever run the model then counts as current.
        model.report(model.m_run, done, total);
    }

    // A committed fixture copied under the test's sources as `relative`.
    QString picture(const QString &relative, const QString &fixture = QStringLiteral("faces/astronaut.jpg"))
    {
        const QString path = sources(relative);
        // QFile::copy() doesn't create folders, so the parent has to exist first. It doesn't
        // overwrite either: a second call with the same relative path leaves the first file in
        // place.
        QDir().mkpath(QFileInfo(path).path());
        QFile::copy(QStringLiteral(SV_FIXTURES_DIR "/") + fixture, path);
        return path;
    }
    // A file of `bytes` under the test's sources.
    QString file(const QString &relative, const QByteArray &bytes = "not a picture")
    {
        // The default bytes make a file with a picture's name that no decoder can read, used for
        // the failure cases.
        const QString path = sources(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return path;
    }
    QString sources(const QString &relative = {}) const
    {
        return m_dir.filePath(QStringLiteral("sources/") + relative);
    }
    QString output() const { return m_dir.filePath(QStringLiteral("output")); }
    static QUrl url(const QString &path) { return QUrl::fromLocalFile(path); }
    static QStringList paths(const PublishStudioModel &model)
    {
        QStringList listed;
        for (const PublishSource &source : model.sources())
            listed.append(source.path);
        return listed;
    }
    // Every file under the output folder, relative to it, sorted.
    QStringList written() const
    {
        QStringList files;
        // Hidden files are listed too, so a leftover with a dot name would be counted. The
        // iterator promises no order, hence the sort. A missing output folder gives an empty list.
        for (QDirIterator it(output(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();)
            files.append(QDir(output()).relativeFilePath(it.next()));
        files.sort();
        return files;
    }
    // A model writing into the test's output folder.
    std::unique_ptr<PublishStudioModel> model(PublishPipeline::RunServices engine = {})
    {
        auto made = std::make_unique<PublishStudioModel>(std::move(engine));
        // Without this a run would write into the model's stored or default folder instead of the
        // test's.
        made->setOutputRoot(url(output()));
        return made;
    }
    // Opens the file anew on each call, so a test reads what was really stored and not a copy held
    // by the model.
    static QSettings store() { return QSettings(userSettingsFile(), QSettings::IniFormat); }
    // An engine whose renders wait at `gate`.
    static PublishPipeline::RunServices gatedRenders(Gate &gate)
    {
        PublishPipeline::RunServices engine;
        // The gate is captured by reference and must outlive any render in work. Just the render
        // is replaced; the other services stay unset.
        engine.render = [&gate](const QImage &, const PublishSpec &, const PublishSettings &,
                            const QList<PublishFaceBox> &) { return gate.load(); };
        return engine;
    }
    // `count` copies of the astronaut, "1.jpg" …, in the sources' folder "婚礼".
    void weddingPictures(int count)
    {
        for (int i = 1; i <= count; ++i)
            picture(QStringLiteral("婚礼/%1.jpg").arg(i));
    }

    QTemporaryDir m_dir;
    // Declared after m_dir because its value is a path inside it. Members are destroyed in
    // reverse, so the variable is restored before the folder is deleted.
    ScopedEnv m_config { "XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8() };
};

namespace {

// A render that answers a bitmap of the preview's size filled with a grey made of the quality setting,
// so that a test can tell which refresh a preview came from.
QColor tint(double quality)
{
    // The quality lands in the red channel: 0.2 gives red 51 and 0.6 gives red 153, far enough
    // apart to tell two refreshes from each other.
    return QColor::fromRgb(qRgb(int(quality * 255), 0, 0));
}
QImage tinted(const PublishSpec &spec, const PublishSettings &settings)
{
    // Has the size asked for and no alpha channel, so a pixel read back equals tint() exactly.
    QImage image(spec.width, spec.height, QImage::Format_RGB32);
    image.fill(tint(settings.quality));
    return image;
}

TEST_F(PublishStudioModelTest, StartsFromTheStoredChoices)
{
    PublishSettings chosen;
    chosen.targets = { PublishTarget::douyin916 };
    chosen.watermark.kind = WatermarkConfig::Kind::text;
    chosen.watermark.text = QStringLiteral("春日 工作室");
    const PublishSettings defaults;
    const QUrl standard = PublishStudioModel::defaultOutputRoot();
    struct Case {
        const char *name;
        // Held as a QVariant because the stored value may be bytes or text; both forms must be
        // read.
        std::optional<QVariant> settings; // none: nothing stored
        std::optional<QString> folder;
        PublishSettings expectedSettings;
        QUrl expectedFolder;
    };
    const QList<Case> cases {
        { "nothing stored", {}, {}, defaults, standard },
        { "both stored", publishSettingsJson(chosen), QStringLiteral("/srv/成片/输出"), chosen,
            url(QStringLiteral("/srv/成片/输出")) },
        { "the settings as text", QString::fromUtf8(publishSettingsJson(chosen)), {}, chosen, standard },
        { "settings that are no JSON", QByteArray("{\"targets\": ["), QStringLiteral("/a"), defaults,
            url(QStringLiteral("/a")) },
        { "settings short of a key", QByteArray("{\"quality\": 0.5}"), {}, defaults, standard },
        { "an empty folder path", {}, QString(), defaults, standard },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Removes what the case before stored, so that "nothing stored" really begins without a
        // file.
        QFile::remove(userSettingsFile());
        {
            // The inner block ends the QSettings object, which writes its values to disk on
            // destruction, before the model opens the same file.
            QSettings stored = store();
            if (test.settings)
                stored.setValue(QStringLiteral("publishStudio.settings.v1"), *test.settings);
            if (test.folder)
                stored.setValue(QStringLiteral("publishStudio.output.v1"), *test.folder);
        }
        // Remembered before the model is made: creating a model must not bring a settings file
        // into being.
        const bool storedSomething = QFile::exists(userSettingsFile());
        PublishStudioModel restored;
        EXPECT_EQ(restored.settings(), test.expectedSettings);
        EXPECT_EQ(restored.outputRoot(), test.expectedFolder);
        // The rest starts empty, and starting writes nothing.
        EXPECT_TRUE(restored.sources().isEmpty());
        EXPECT_EQ(restored.projectName(), QString());
        EXPECT_FALSE(restored.selectedSourceID() || restored.previewTarget() || restored.summary()
            || restored.message() || restored.running() || restored.dragging());
        EXPECT_TRUE(restored.previewImage().isNull());
        EXPECT_EQ(restored.done() + restored.total(), 0);
        EXPECT_EQ(QFile::exists(userSettingsFile()), storedSomething);
    }
}

// The desktop is found as the desktop names it (its user folders file), "发布" inside it.
TEST_F(PublishStudioModelTest, TheDefaultFolderIsOnTheDesktop)
{
    const QString home = m_dir.filePath(QStringLiteral("home"));
    QDir().mkpath(m_dir.filePath(QStringLiteral("config")));
    QFile dirs(m_dir.filePath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // $HOME is written literally; Qt replaces it with the variable's value when it looks up the
    // desktop.
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
    // Closing flushes the buffered line. Before that the lookup could find an empty file.
    dirs.close();
    // Set for the rest of the test. The home folder is never created, so the default folder is
    // named without having to exist.
    const ScopedEnv homeFolder("HOME", home.toUtf8());
    EXPECT_EQ(PublishStudioModel::defaultOutputRoot(), url(home + QStringLiteral("/桌面/发布")));
    EXPECT_EQ(PublishStudioModel().outputRoot(), url(home + QStringLiteral("/桌面/发布")));
}

TEST_F(PublishStudioModelTest, PersistStoresTheSettingsAndTheFolderEvenWhenTheSettingsCannotBeEncoded)
{
    PublishStudioModel studio;
    PublishSettings chosen = studio.settings();
    chosen.fit = PublishFit::blur;
    studio.setSettings(chosen);
    // A new folder alone stores nothing.
    studio.setOutputRoot(url(QStringLiteral("/srv/一")));
    // Covers the changed settings as well: both setters change the model alone, and persist() is
    // what writes.
    EXPECT_FALSE(QFile::exists(userSettingsFile()));

    studio.persist();
    EXPECT_EQ(
        publishSettingsFromJson(store().value(QStringLiteral("publishStudio.settings.v1")).toByteArray()),
        chosen);
    EXPECT_EQ(store().value(QStringLiteral("publishStudio.output.v1")).toString(), QStringLiteral("/srv/一"));

    PublishSettings broken = chosen;
    // NaN has no JSON number. The settings stored before must then survive, while the folder,
    // stored under a key of its own, is still updated.
    broken.quality = std::numeric_limits<double>::quiet_NaN();
    studio.setSettings(broken);
    studio.setOutputRoot(url(QStringLiteral("/srv/二")));
    studio.persist();
    EXPECT_EQ(
        publishSettingsFromJson(store().value(QStringLiteral("publishStudio.settings.v1")).toByteArray()),
        chosen);
    EXPECT_EQ(store().value(QStringLiteral("publishStudio.output.v1")).toString(), QStringLiteral("/srv/二"));
    // Both come back in the next window.
    PublishStudioModel next;
    EXPECT_EQ(next.settings(), chosen);
    EXPECT_EQ(next.outputRoot(), url(QStringLiteral("/srv/二")));
}

// The source list's edge cases, each on a new model.
TEST_F(PublishStudioModelTest, TheSourceListsEdgeCases)
{
    // The files are made once and shared by the cases below, which differ only in what they add to
    // a fresh model.
    const QString wedding = sources(QStringLiteral("婚礼"));
    const QString a = picture(QStringLiteral("婚礼/IMG_2.jpg"));
    const QString b = picture(QStringLiteral("婚礼/IMG_10.jpg"));
    const QString capitals = picture(QStringLiteral("婚礼/A.JPG"));
    const QString gif = file(QStringLiteral("散图/x.gif"));
    const QString raw = file(QStringLiteral("散图/y.CR3"));
    const QString other = picture(QStringLiteral("散图/z.png"), QStringLiteral("vision/coffee.jpg"));
    struct Case {
        const char *name;
        std::function<void(PublishStudioModel &)> check;
    };
    const QList<Case> cases {
        { "a folder twice, and a file already listed",
            [&](PublishStudioModel &studio) {
                studio.add({ url(wedding) });
                // Numbers in names sort by value: IMG_2 comes before IMG_10, although plain text
                // order would put "1" first.
                const QStringList once { capitals, a, b };
                EXPECT_EQ(paths(studio), once);
                studio.add({ url(wedding), url(a) });
                EXPECT_EQ(paths(studio), once);
                // Repeats within one list (a folder with one of its files) are dropped too.
                PublishStudioModel fresh;
                fresh.add({ url(a), url(wedding) });
                EXPECT_EQ(paths(fresh), once);
            } },
        { "capitals taken; GIF, RAW and missing files ignored",
            [&](PublishStudioModel &studio) {
                // Five entries with one usable picture. The web address ends in .jpg but names no
                // local file, so it is skipped like the missing one.
                studio.add({ url(gif), url(capitals), url(raw), url(sources(QStringLiteral("none.jpg"))),
                    QUrl(QStringLiteral("https://example.com/x.jpg")) });
                EXPECT_EQ(paths(studio), QStringList { capitals });
                EXPECT_TRUE(studio.sources().first().faces.isEmpty());
            } },
        { "a FIFO and a link named like pictures are no pictures",
            [&](PublishStudioModel &studio) {
                const QString fifo = sources(QStringLiteral("散图/x.jpg"));
                // Opening a FIFO for reading blocks until someone writes to it, so a model that
                // tried to decode this one would hang.
                TestImages::makeFifo(fifo);
                const QString link = sources(QStringLiteral("散图/link.png"));
                // The link leads to a real picture, which shows that links are refused as such. It
                // stays in the folder with the FIFO; later cases add the other folder or single
                // files and don't meet them.
                ASSERT_TRUE(QFile::link(other, link));
                studio.add({ url(fifo), url(link), url(other) });
                EXPECT_EQ(paths(studio), QStringList { other });
            } },
        { "the first addition selects the first by path; later ones keep the selection",
            [&](PublishStudioModel &studio) {
                studio.add({ url(b) });
                EXPECT_EQ(studio.selectedSourceID(), b);
                // Both new files sort before the selected one, so the selection has to follow the
                // source and not its place in the list.
                studio.add({ url(a), url(capitals) });
                EXPECT_EQ(paths(studio), (QStringList { capitals, a, b }));
                EXPECT_EQ(studio.selectedSourceID(), b);
                EXPECT_EQ(studio.activePreviewSource()->path, b);
            } },
        { "removing the selected selects the first left; removing the last clears the selection",
            [&](PublishStudioModel &studio) {
                studio.add({ url(wedding) });
                studio.setSelectedSourceID(b);
                studio.remove({ b, {} });
                // Leaves A.JPG and IMG_2. Removing IMG_2 next, which isn't selected, must not move
                // the selection.
                EXPECT_EQ(paths(studio), (QStringList { capitals, a }));
                EXPECT_EQ(studio.selectedSourceID(), capitals);
                studio.remove({ a, {} });
                EXPECT_EQ(studio.selectedSourceID(), capitals);
                studio.remove({ capitals, {} });
                EXPECT_FALSE(studio.selectedSourceID());
                EXPECT_FALSE(studio.activePreviewSource());
            } },
        { "a selection that is not listed previews the first source",
            [&](PublishStudioModel &studio) {
                EXPECT_FALSE(studio.activePreviewSource());
                studio.add({ url(wedding) });
                // The setter accepts a path that isn't listed; activePreviewSource() is where the
                // fallback to the first source happens.
                studio.setSelectedSourceID(QStringLiteral("/elsewhere.jpg"));
                EXPECT_EQ(studio.activePreviewSource()->path, capitals);
            } },
        { "every target unticked",
            [&](PublishStudioModel &studio) {
                studio.add({ url(wedding) });
                EXPECT_TRUE(studio.canStart());
                // Three sources onto the two default targets make six outputs.
                EXPECT_EQ(studio.outputCount(), 6);
                PublishSettings none = studio.settings();
                none.targets.clear();
                studio.setSettings(none);
                EXPECT_FALSE(studio.canStart());
                EXPECT_EQ(studio.outputCount(), 0);
                EXPECT_FALSE(studio.activePreviewTarget());
            } },
        { "the preview target falls back to the first chosen target in order",
            [&](PublishStudioModel &studio) {
                EXPECT_EQ(studio.activePreviewTarget(), PublishTarget::xhs34);
                PublishSettings three = studio.settings();
                three.targets = { PublishTarget::douyin916, PublishTarget::moments11, PublishTarget::xhs11 };
                studio.setSettings(three);
                studio.setPreviewTarget(PublishTarget::moments11);
                EXPECT_EQ(studio.activePreviewTarget(), PublishTarget::moments11);
                // With moments11 gone, xhs11 and douyin916 are left. xhs11 stands earlier in the
                // targets' own order, whatever the order they were chosen in.
                three.targets.erase(PublishTarget::moments11);
                studio.setSettings(three);
                EXPECT_EQ(studio.activePreviewTarget(), PublishTarget::xhs11);
            } },
        { "one folder names the project; two leave the name empty",
            [&](PublishStudioModel &studio) {
                studio.add({ url(b) });
                EXPECT_EQ(studio.projectName(), QStringLiteral("婚礼"));
                // The name taken from the first addition isn't withdrawn when a second folder
                // joins later. When both folders come in one addition, as below, no name is set.
                studio.add({ url(other) });
                EXPECT_EQ(studio.projectName(), QStringLiteral("婚礼"));
                PublishStudioModel two;
                two.add({ url(b), url(other) });
                EXPECT_EQ(two.projectName(), QString());
                // A name given stays.
                PublishStudioModel named;
                named.setProjectName(QStringLiteral("春日"));
                named.add({ url(b) });
                EXPECT_EQ(named.projectName(), QStringLiteral("春日"));
            } },
        { "clear keeps the name, the settings and the folder",
            [&](PublishStudioModel &studio) {
                studio.add({ url(wedding) });
                studio.setOutputRoot(url(QStringLiteral("/srv/x")));
                studio.clear();
                EXPECT_TRUE(studio.sources().isEmpty());
                EXPECT_FALSE(studio.selectedSourceID());
                EXPECT_EQ(studio.projectName(), QStringLiteral("婚礼"));
                EXPECT_EQ(studio.outputRoot(), url(QStringLiteral("/srv/x")));
            } },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        PublishStudioModel studio;
        test.check(studio);
    }
}

TEST_F(PublishStudioModelTest, PreviewSizes)
{
    // Each target's size is brought to a height of 540 and the width rounded: 1080 × 540 / 1920 =
    // 303.75 gives 304, and 1242 × 540 / 1656 gives 405.
    const QList<std::pair<PublishTarget, QSize>> sizes { { PublishTarget::xhs34, { 405, 540 } },
        { PublishTarget::xhs11, { 540, 540 } }, { PublishTarget::moments45, { 432, 540 } },
        { PublishTarget::moments11, { 540, 540 } }, { PublishTarget::douyin916, { 304, 540 } } };
    for (const auto &[target, size] : sizes)
        EXPECT_EQ(PublishStudioModel::previewSize(target), size) << rawValue(target).toStdString();

    // The real engine on a fixture: the douyin916 preview and, after a change of target, the xhs34 one.
    const QString portrait = picture(QStringLiteral("婚礼/astronaut.jpg"));
    PublishStudioModel studio;
    PublishSettings settings = studio.settings();
    settings.targets = { PublishTarget::xhs34, PublishTarget::douyin916 };
    studio.setSettings(settings);
    // Chosen before the addition, because add() leads to a preview by itself.
    studio.setPreviewTarget(PublishTarget::douyin916);
    studio.add({ url(portrait) });
    ASSERT_TRUE(waitUntil([&] { return !studio.previewImage().isNull(); }));
    EXPECT_EQ(studio.previewImage().size(), QSize(304, 540));
    studio.setPreviewTarget(PublishTarget::xhs34);
    // A change of target or settings is followed by an explicit refresh in these tests.
    studio.refreshPreview();
    // The old preview stays up meanwhile, so the wait is for the new size and not merely for an
    // image.
    ASSERT_TRUE(waitUntil([&] { return studio.previewImage().size() == QSize(405, 540); }));
}

TEST_F(PublishStudioModelTest, TenChangesWithinTheWaitDecodeOnce)
{
    const QString portrait = picture(QStringLiteral("婚礼/astronaut.jpg"));
    // Counted on the preview's thread and read on the test's, hence atomic.
    std::atomic<int> loads = 0;
    PublishPipeline::RunServices engine;
    engine.load = [&](const QString &path, int size) {
        ++loads;
        EXPECT_EQ(size, 1080);
        // On the preview's own thread, below the window's work.
        EXPECT_EQ(QThread::currentThread()->objectName(), QString::fromLatin1(PublishWork::previewPoolName));
        // On Linux the priority of a thread id is that thread's own, so this checks the worker and
        // not the whole process.
        EXPECT_EQ(getpriority(PRIO_PROCESS, id_t(gettid())), WorkerPriority::backgroundNiceness);
        return PublishEngine::load(path, size);
    };
    PublishStudioModel studio(engine);
    studio.add({ url(portrait) });
    // No event is handled inside the loop, so the wait's timer can't fire between two refreshes.
    // The ten changes and the one from add() must end in a single decode.
    for (int change = 1; change <= 10; ++change) {
        PublishSettings settings = studio.settings();
        settings.watermark.scale = 0.05 * change;
        studio.setSettings(settings);
        studio.refreshPreview();
    }
    ASSERT_TRUE(waitUntil([&] { return !studio.previewImage().isNull(); }));
    // Leaves time for a surplus decode to begin before the count is read.
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(loads.load(), 1);
}

// A render that ends after a newer refresh is dropped: the preview goes straight to the newer one.
TEST_F(PublishStudioModelTest, ARenderDoneAfterANewerRefreshNeverShows)
{
    const QString portrait = picture(QStringLiteral("婚礼/astronaut.jpg"));
    Gate gate;
    PublishPipeline::RunServices engine;
    engine.render = [&](const QImage &, const PublishSpec &spec, const PublishSettings &settings,
                        const QList<PublishFaceBox> &) {
        gate.load();
        return tinted(spec, settings);
    };
    PublishStudioModel studio(engine);
    QList<QColor> shown;
    // Records what each change of the preview showed, with an invalid colour for none. A stale or
    // empty image that appeared only briefly would still be in the list.
    QObject::connect(&studio, &PublishStudioModel::previewImageChanged, [&] {
        shown.append(studio.previewImage().isNull() ? QColor() : studio.previewImage().pixelColor(0, 0));
    });
    PublishSettings settings = studio.settings();
    // Set before add(), so that the first render already carries the quality 0.2 and can be
    // recognised by its tint.
    settings.quality = 0.2;
    studio.setSettings(settings);
    studio.add({ url(portrait) });
    // The render starts once the wait, a timer of the main thread, is over.
    ASSERT_TRUE(waitUntil([&] { return gate.startedNow() == 1; }));

    settings.quality = 0.6;
    studio.setSettings(settings);
    studio.refreshPreview();
    // Lets two renders through, the outdated one held since the first refresh and the newer one.
    // Both finish, yet just the second may show.
    gate.open(2);
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QList<QColor> { tint(0.6) });
}

// The old preview stays until the new one is drawn; one that can't be drawn leaves none. Without a
// source or a target the preview goes at once.
TEST_F(PublishStudioModelTest, APreviewThatFailsLeavesNone)
{
    const QString portrait = picture(QStringLiteral("婚礼/a.jpg"));
    const QString broken = file(QStringLiteral("婚礼/b.jpg"), "not a picture");
    PublishStudioModel studio;
    studio.add({ url(portrait), url(broken) });
    ASSERT_TRUE(waitUntil([&] { return !studio.previewImage().isNull(); }));
    // The cache key identifies the image's content, so an equal key later means the same preview
    // is still held, not one redrawn to look alike.
    const qint64 first = studio.previewImage().cacheKey();

    studio.setSelectedSourceID(broken);
    studio.refreshPreview();
    // Checked before any event is handled: refreshing must not clear the old image while the new
    // one is pending.
    EXPECT_EQ(studio.previewImage().cacheKey(), first);
    ASSERT_TRUE(waitUntil([&] { return studio.previewImage().isNull(); }));

    studio.setSelectedSourceID(portrait);
    studio.refreshPreview();
    ASSERT_TRUE(waitUntil([&] { return !studio.previewImage().isNull(); }));
    PublishSettings none = studio.settings();
    none.targets.clear();
    studio.setSettings(none);
    studio.refreshPreview();
    // No waiting here: with no target there is nothing to draw, and the image has to go within the
    // call itself.
    EXPECT_TRUE(studio.previewImage().isNull());

    // Default settings bring back the chosen targets, so there is a preview again for the removals
    // below to take away.
    studio.setSettings(PublishSettings());
    studio.refreshPreview();
    ASSERT_TRUE(waitUntil([&] { return !studio.previewImage().isNull(); }));
    studio.remove({ portrait, {} });
    studio.remove({ broken, {} });
    EXPECT_TRUE(studio.previewImage().isNull());
}

// Closing the studio doesn't wait for a preview being drawn; its result is dropped. (The decode is let
// go after 5 s at the latest, so that a model that waits fails the test rather than hangs it.)
TEST_F(PublishStudioModelTest, TheModelGoesAtOnceWhileAPreviewIsDrawn)
{
    const QString portrait = picture(QStringLiteral("婚礼/astronaut.jpg"));
    Gate gate;
    PublishPipeline::RunServices engine;
    engine.load = [&](const QString &, int) { return gate.load(); };
    auto studio = std::make_unique<PublishStudioModel>(engine);
    studio->add({ url(portrait) });
    ASSERT_TRUE(waitUntil([&] { return gate.startedNow() == 1; }));
    std::promise<void> gone;
    std::atomic_bool opened = false;
    // Opens the gate once the model is gone or after five seconds, whichever comes first. The
    // opened flag then tells which it was.
    std::thread opener([&, goneNow = gone.get_future()] {
        goneNow.wait_for(std::chrono::seconds(5));
        opened = true;
        gate.open(1);
    });
    studio.reset();
    // Must be read before set_value(), which wakes the opener and lets it set the flag.
    const bool returnedFirst = !opened;
    gone.set_value();
    opener.join();
    EXPECT_TRUE(returnedFirst);
    // The held decode uses the gate by reference and outlives the model, so the test can't end
    // before that work does.
    ASSERT_TRUE(waitUntil([] { return PublishWork::inWork() == 0; }));
    QCoreApplication::processEvents();
    // One start in all: the dropped preview wasn't followed by another decode.
    EXPECT_EQ(gate.startedNow(), 1);
}

// Four sources onto two targets, one of them unreadable: 8 outputs planned, 6 written, one failure.
TEST_F(PublishStudioModelTest, ARunOfFourByTwoWithOneUnreadable)
{
    picture(QStringLiteral("婚礼/1.jpg"));
    picture(QStringLiteral("婚礼/2.jpg"), QStringLiteral("vision/chelsea.jpg"));
    file(QStringLiteral("婚礼/3.jpg"), "not a picture");
    picture(QStringLiteral("婚礼/4.jpg"), QStringLiteral("faces/no-faces.jpg"));
    auto studio = model();
    studio->add({ url(sources(QStringLiteral("婚礼"))) });
    // Keeps each reported count in order, to check afterwards that none was smaller than the one
    // before.
    QList<int> done;
    QObject::connect(studio.get(), &PublishStudioModel::doneChanged, [&] { done.append(studio->done()); });
    studio->start();
    EXPECT_TRUE(studio->running());
    EXPECT_FALSE(studio->canStart());
    // Four sources times two default targets. The broken file counts in the plan, as nothing has
    // been decoded yet.
    EXPECT_EQ(studio->total(), 8);
    EXPECT_EQ(studio->done(), 0);
    // A second start while one runs does nothing.
    studio->start();
    ASSERT_TRUE(waitUntil([&] { return !studio->running(); }));
    EXPECT_EQ(studio->message(), QStringLiteral("完成 6 张 · 1 个失败"));
    EXPECT_EQ(studio->summary()->results.size(), 6);
    // The unreadable source gives one failure, not one per target. Its two outputs still count as
    // done, which is how done reaches 8 with 6 files written.
    EXPECT_EQ(studio->summary()->failures.size(), 1);
    EXPECT_EQ(studio->done(), 8);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(written().size(), 6);
    EXPECT_TRUE(written().first().startsWith(QStringLiteral("婚礼/")));

    // An addition that brings nothing withdraws the summary and keeps the message.
    studio->add({});
    EXPECT_FALSE(studio->summary());
    EXPECT_EQ(studio->message(), QStringLiteral("完成 6 张 · 1 个失败"));
    studio->clear();
    EXPECT_FALSE(studio->message());
    EXPECT_EQ(studio->done() + studio->total(), 0);
}

// The run's project name: the name trimmed, else the sources' common folder, else "发布"; the name
// field itself is left as typed. Without a failure the line gives the written bytes.
TEST_F(PublishStudioModelTest, TheRunsNameAndItsClosingLine)
{
    const QString one = picture(QStringLiteral("婚礼/1.jpg"));
    const QString elsewhere = picture(QStringLiteral("其他/2.jpg"));
    struct Case {
        QString name;
        QStringList files;
        QString folder;
    };
    const QList<Case> cases {
        { QStringLiteral("  春日\n"), { one }, QStringLiteral("春日") },
        { QStringLiteral("   "), { one }, QStringLiteral("婚礼") },
        { QString(), { one, elsewhere }, QStringLiteral("发布") },
        { QStringLiteral("   "), { one, elsewhere }, QStringLiteral("发布") },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name.toStdString() + " " + test.folder.toStdString());
        // The cases write to the same output folder, so files of the case before would otherwise
        // be added to the byte count.
        QDir(output()).removeRecursively();
        auto studio = model();
        PublishSettings settings = studio->settings();
        settings.targets = { PublishTarget::moments11 };
        studio->setSettings(settings);
        // Given before the addition, so the blank names also check that add() doesn't replace a
        // name made of spaces.
        studio->setProjectName(test.name);
        QList<QUrl> urls;
        for (const QString &path : test.files)
            urls.append(url(path));
        studio->add(urls);
        studio->start();
        ASSERT_TRUE(waitUntil([&] { return !studio->running(); }));
        // Trimming is for the run's folder alone; the field keeps its spaces and line break.
        EXPECT_EQ(studio->projectName(), test.name);
        ASSERT_EQ(studio->summary()->results.size(), test.files.size());
        qint64 bytes = 0;
        for (const QString &output : written()) {
            EXPECT_TRUE(output.startsWith(test.folder + QStringLiteral("/moments-11/")))
                << output.toStdString();
            // Written with this-> because the loop variable hides the method of the same name. The
            // sizes are summed from disk, independently of the sizes the run reports.
            bytes += QFileInfo(QDir(this->output()).filePath(output)).size();
        }
        EXPECT_EQ(
            studio->message(), QStringLiteral("完成 %1 张 · ").arg(test.files.size()) + byteCountText(bytes));
    }
}

// Reports from several workers arrive out of order; the count never goes back within a run, and starts
// again from a clear.
TEST_F(PublishStudioModelTest, DoneNeverGoesBack)
{
    PublishStudioModel studio;
    // No run is started: the reports are handed in directly, which makes their wrong order
    // certain. After 5, the late 3 must be ignored.
    report(studio, 5, 8);
    report(studio, 3, 8);
    EXPECT_EQ(studio.done(), 5);
    EXPECT_EQ(studio.total(), 8);
    studio.clear();
    EXPECT_EQ(studio.done(), 0);
    // A 2 is accepted here although 5 was reached before, because clear() resets the count it is
    // compared with.
    report(studio, 2, 8);
    EXPECT_EQ(studio.done(), 2);
    EXPECT_EQ(studio.total(), 8);
}

// Closing the window drops the model; its run writes every file all the same.
TEST_F(PublishStudioModelTest, TheModelGoesWhileARunWorks)
{
    // Declared before the model, and so destroyed after it.
    Gate gate;
    auto studio = model(gatedRenders(gate));
    weddingPictures(4);
    studio->add({ url(sources(QStringLiteral("婚礼"))) });
    studio->start();
    ASSERT_TRUE(gate.waitForStarted(4));
    studio.reset();
    // Four pictures onto the two default targets need eight renders, so eight passes let the run
    // finish.
    gate.open(8);
    // The model is gone and can't say when its run ends, so the count of work still going is
    // watched instead.
    ASSERT_TRUE(waitUntil([] { return PublishWork::inWork() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(written().size(), 8);
}

// Quitting waits for no run: the event loop returns while the sources in work are still held (they are
// let go after 5 s at the latest, so that a quit that waits fails rather than hangs). No further source
// starts, and the sources in work end whole: nothing temporary is left.
TEST_F(PublishStudioModelTest, QuittingDoesNotWaitForARun)
{
    Gate gate;
    auto studio = model(gatedRenders(gate));
    weddingPictures(8);
    PublishSettings settings = studio->settings();
    // One target makes one render per source, so the renders counted at the gate equal the sources
    // started.
    settings.targets = { PublishTarget::xhs11 };
    studio->setSettings(settings);
    studio->add({ url(sources(QStringLiteral("婚礼"))) });

    std::promise<void> quit;
    std::atomic_bool opened = false;
    std::thread opener([&, quitNow = quit.get_future()] {
        quitNow.wait_for(std::chrono::seconds(5));
        opened = true;
        // More passes than the four sources in work need. A source wrongly started after the quit
        // would then get through and show up in the count instead of hanging the test.
        gate.open(8);
    });
    // The live preview renders through the same engine on a thread of its own: count the run's renders.
    const QString runThread = QString::fromLatin1(PublishPipeline::poolName);
    studio->start();
    ASSERT_TRUE(gate.waitForStarted(4, runThread));
    // Queued, so that it is handled inside exec(). A quit() called directly, before the loop runs,
    // would have no effect and exec() wouldn't return.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    QCoreApplication::exec();
    const bool returnedFirst = !opened;
    quit.set_value();
    opener.join();
    EXPECT_TRUE(returnedFirst);
    ASSERT_TRUE(waitUntil([] { return PublishWork::inWork() == 0; }));
    // Still four of the eight sources, counted after the work has ended: quitting kept the others
    // from starting.
    EXPECT_EQ(gate.startedNow(runThread), 4);
    const QStringList files = written();
    // The four held sources were finished, not cut off; the loop below then checks that no written
    // name carries the temporary marker.
    EXPECT_EQ(files.size(), 4);
    for (const QString &output : files)
        EXPECT_FALSE(output.contains(QStringLiteral("sv-tmp-"))) << output.toStdString();
    QCoreApplication::processEvents();
}

} // namespace
