/*
 * Keeps the main window's frame inside the screen's available area and carries its geometry from
 * one run to the next. The constructor restores the stored geometry and fits it provisionally;
 * showEvent() then watches the native window for its first exposure, when eventFilter() fits it
 * once more with the frame known. closeEvent() stores the geometry that the next start reads.
 */
#include "shell/Workbench.h"

#include "model/UserSettings.h"
#include "shell/MainView.h"
#include "shell/WindowFrame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QWindow>

namespace {
const QString geometryKey = QStringLiteral("workbench/geometry");
}

Workbench::Workbench(FolderOpenDelegate &folders, DeskServices services)
    : m_view(new MainView(folders, std::move(services)))
{
    setObjectName(QStringLiteral("workbench"));
    setWindowTitle(QStringLiteral("Sorvani"));
    setCentralWidget(m_view);

    const QByteArray geometry
        = QSettings(userSettingsFile(), QSettings::IniFormat).value(geometryKey).toByteArray();
    // Stays false when nothing was stored or Qt rejects the bytes; fitScreen() then opens at the
    // default size.
    m_remembered = !geometry.isEmpty() && restoreGeometry(geometry);
    fitScreen();

    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    // The default context would fire only while this window is the active one.
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
}

void Workbench::raiseToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void Workbench::fitScreen()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // A remembered frame stays on the screen it stood on, when that screen is still there.
    const QScreen *screen = m_remembered ? QGuiApplication::screenAt(frameGeometry().center()) : nullptr;
    // screenAt() gives null when the frame's centre lies on no screen, as after a monitor was
    // unplugged.
    if (!screen)
        screen = this->screen();
    if (!screen)
        return;
    const QMargins margins = WindowFrame::margins(*this);
    const QRect available = screen->availableGeometry();
    const QSize minimum = m_view->minimumSize();
    const QRect frame = m_remembered
        ? WindowFrame::within(available, margins, frameGeometry(), minimum)
        : WindowFrame::opening(available, margins, QSize(defaultWidth, defaultHeight), minimum);
    if (frame == frameGeometry())
        return;
    // resize() takes the size without the frame: a 1200 × 850 frame under a 30 pixel title bar
    // leaves 1200 × 820.
    resize(frame.size().shrunkBy(margins));
    // A window's position is its frame's.
    move(frame.topLeft());
}

void Workbench::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_firstFrame && windowHandle())
        windowHandle()->installEventFilter(this);
}

bool Workbench::eventFilter(QObject *watched, QEvent *event)
{
    if (m_firstFrame && watched == windowHandle() && event->type() == QEvent::Expose
        && windowHandle()->isExposed()) {
        // Cleared before fitScreen(), so that an exposure caused by its resize or move cannot
        // start a second correction.
        m_firstFrame = false;
        windowHandle()->removeEventFilter(this);
        fitScreen();
    }
    return QMainWindow::eventFilter(watched, event);
}

void Workbench::closeEvent(QCloseEvent *event)
{
    QSettings(userSettingsFile(), QSettings::IniFormat).setValue(geometryKey, saveGeometry());
    event->accept();
}
