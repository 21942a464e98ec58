/*
 * Starts the built program as a second launch and checks that its folder arguments reach the
 * window already running in this process. `SetUp` claims the socket, routes received locations
 * into the folder delegate, and builds the view that imports what the delegate opens. `launch`
 * keeps this process's event loop turning while the child lives, so the message can be received
 * during the wait. The last test skips the child and feeds the delegate directly.
 */
#include "ShellFixture.h"

#include "shell/FolderOpenDelegate.h"
#include "shell/InstanceChannel.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// The test plays the running instance: its window listens on the data root's socket, and the built
// program is started as a later launch on the same data root.
class ForwardingTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The socket has to be claimed before a child starts. Otherwise the child would find no
        // running instance and become the first one itself.
        claim = InstanceChannel::claim(InstanceChannel::socketPath(), {});
        ASSERT_EQ(claim.role, InstanceChannel::Role::first);
        ASSERT_TRUE(claim.server);
        QObject::connect(claim.server.get(), &InstanceServer::locationsReceived, &folders,
            [this](const QList<QUrl> &urls) { folders.open(urls); });
        view.emplace(folders, probe.services());
        // Notes the texts of busy periods as they begin. The signal also comes with no text set,
        // and such changes are skipped.
        QObject::connect(&view->desk(), &Desk::busyChanged, [this] {
            if (view->desk().busy())
                busyTexts.append(*view->desk().busy());
        });
    }

    // Runs the program in `directory` on `arguments` while this process serves its window; false when it
    // has not ended after 10 s (it is killed then).
    bool launch(const QString &directory, const QStringList &arguments)
    {
        QProcess child;
        child.setWorkingDirectory(directory);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QStringLiteral(SORVANI_BINARY), arguments);
        QElapsedTimer clock;
        clock.start();
        // `qWait` processes events between checks, which the server needs to accept the child's
        // connection. A plain `waitForFinished` would block this thread and leave the child
        // unanswered.
        while (child.state() != QProcess::NotRunning && clock.elapsed() < 10000)
            QTest::qWait(20);
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
            return false;
        }
        // A crash is recorded as -1, the same as the initial value, so it cannot be mistaken for a
        // clean exit with 0.
        exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        return true;
    }

    QString shoot(const QString &name, int photos)
    {
        const QString folder = scratch(name);
        QDir().mkpath(folder);
        // Numbers are padded to four digits, so 1 gives "IMG_0001.JPG". The hue is 40 * i and must
        // stay below 360, which limits `photos` to 8.
        for (int i = 1; i <= photos; ++i) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(40 * i, 160, 200));
            image.save(folder + QStringLiteral("/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')), "JPEG");
        }
        return folder;
    }

    // Declared before the claim and the view, and so destroyed after them: the server delivers
    // into this delegate and the view is built on it.
    FolderOpenDelegate folders;
    InstanceChannel::Claim claim;
    std::optional<MainView> view;
    QStringList busyTexts;
    int exitCode = -1;
};

TEST_F(ForwardingTest, ALaterLaunchHandsItsFolderToTheRunningWindow)
{
    const QString folder = shoot(QStringLiteral("wedding"), 2);
    QSignalSpy opened(&folders, &FolderOpenDelegate::openPhotoFolders);

    // The argument is relative and the child runs in the scratch root, so the full URL expected
    // below shows that the path was resolved against the child's working directory.
    ASSERT_TRUE(launch(scratch(QString()), { QStringLiteral("wedding") }));
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].value<QList<QUrl>>(), QList<QUrl>({ QUrl::fromLocalFile(folder) }));

    // The window imports it: the type recognition runs, then the prepared import waits for confirmation.
    EXPECT_EQ(busyTexts, QStringList({ QStringLiteral("识别拍摄类型") }));
    QTRY_VERIFY_WITH_TIMEOUT(view->desk().importPreview().has_value(), 10000);
    EXPECT_FALSE(view->desk().error());
    EXPECT_EQ(view->desk().importPreview()->urls, QList<QUrl>({ QUrl::fromLocalFile(folder) }));
    // One folder makes one item, although it holds two photos.
    EXPECT_EQ(view->desk().importPreview()->items.size(), 1);
}

TEST_F(ForwardingTest, ThreeLocationsMakeOneImport)
{
    const QString a = shoot(QStringLiteral("a"), 1);
    const QString b = shoot(QStringLiteral("b"), 1);
    const QString c = shoot(QStringLiteral("c"), 1);
    QSignalSpy opened(&folders, &FolderOpenDelegate::openPhotoFolders);

    // Mixes an absolute path with two relative ones, out of alphabetical order. The three must
    // arrive in a single signal and in the order given.
    ASSERT_TRUE(launch(scratch(QString()), { b, QStringLiteral("a"), QStringLiteral("./c") }));
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(opened.size(), 1);
    const QList<QUrl> urls = { QUrl::fromLocalFile(b), QUrl::fromLocalFile(a),
        QUrl::fromLocalFile(scratch(QStringLiteral("./c"))) };
    EXPECT_EQ(opened[0][0].value<QList<QUrl>>(), urls);
    // One busy text, not three, shows that the locations were taken together as one import.
    EXPECT_EQ(busyTexts, QStringList({ QStringLiteral("识别拍摄类型") }));
    QTRY_VERIFY_WITH_TIMEOUT(view->desk().importPreview().has_value(), 10000);
    EXPECT_EQ(view->desk().importPreview()->urls, urls);
    EXPECT_FALSE(view->desk().importPreview()->splitParent);
    EXPECT_FALSE(view->desk().importPreview()->portraitLooks);
}

TEST_F(ForwardingTest, AnEmptyListImportsNothing)
{
    folders.open({});
    // Gives queued work a chance to start, so the empty result is not just a matter of looking too
    // early.
    QTest::qWait(50);
    EXPECT_TRUE(busyTexts.isEmpty());
    EXPECT_FALSE(view->desk().importPreview());
}

} // namespace
