/*
 * Starts the built program as a child process and inspects its window through X11Display: class,
 * minimum and initial size, icon and the canvas colour near a corner. Configuration, data and
 * runtime directories are redirected to a temporary directory before the start, so that the user's
 * own settings don't affect the result. The child is stopped before a missing window is reported.
 */
#include "X11Window.h"
#include "ScopedEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The built program on the X server this test runs under (xvfb-run): what the desktop sees of its one
// window, through the real platform plugin and fonts.
TEST(X11WindowTest, TheWindowAsTheDesktopSeesIt)
{
    X11Display display;
    ASSERT_TRUE(display.connected()) << "needs an X server: run under xvfb-run";

    QTemporaryDir scratch;
    QDir().mkpath(scratch.filePath(QStringLiteral("run")));
    // A runtime directory must be open to its owner alone, mode 0700; Qt complains about wider
    // permissions.
    QFile::setPermissions(
        scratch.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The first-run guide, retired, leaves the canvas uncovered.
    QDir().mkpath(scratch.filePath(QStringLiteral("config/sorvani")));
    QFile settings(scratch.filePath(QStringLiteral("config/sorvani/sorvani.conf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[General]\nsorvaniSawHomeGuide=true\n");
    // Closing flushes the settings to disk before the program starts and reads them.
    settings.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Overrides a platform such as offscreen inherited from the environment, with which no X
    // window would appear.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LUMARETH_WORKSPACE"), scratch.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.filePath(QStringLiteral("run")));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SORVANI_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());

    const std::optional<quint32> window = display.waitForWindow(QStringLiteral("Sorvani"), 10000);
    // An `if` instead of an ASSERT, which would return here and skip the orderly stop below.
    if (window) {
        EXPECT_EQ(display.wmClass(*window), QStringLiteral("sorvani.sorvani"));
        EXPECT_EQ(display.minimumSize(*window), QSize(980, 690));
        EXPECT_EQ(display.size(*window), QSize(1200, 820));
        EXPECT_GT(display.property(*window, "_NET_WM_ICON").size(), 256 * 4); // our icon, as the window's
        // Mapped comes before painted: wait for the first frame.
        QImage image;
        QColor corner;
        QElapsedTimer clock;
        clock.start();
        do {
            QThread::msleep(50);
            image = display.grab(*window);
            ASSERT_FALSE(image.isNull());
            corner = image.pixelColor(image.width() - 8, image.height() - 8);
        } while (corner == Qt::black && clock.elapsed() < 5000);
        EXPECT_NEAR(corner.red(), 15, 2);
        EXPECT_NEAR(corner.green(), 17, 2);
        EXPECT_NEAR(corner.blue(), 19, 2);
    }
    program.terminate();
    // The program gets five seconds to quit on the terminate request, then it is killed.
    if (!program.waitForFinished(5000))
        program.kill();
    ASSERT_TRUE(window) << "no window titled Sorvani within 10 s";
}

} // namespace
