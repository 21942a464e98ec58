#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

struct xcb_connection_t;

// A look at top-level windows of an X server from outside the program that shows them, as a window
// manager would see them: their title, class, size hints and pixels.
class X11Display {
public:
    // Connects to $DISPLAY; `connected` is false when that fails.
    X11Display();
    ~X11Display();
    X11Display(const X11Display &) = delete;
    X11Display &operator=(const X11Display &) = delete;

    bool connected() const { return m_connection != nullptr; }

    // The first mapped child of the root whose WM_NAME is `title`, waiting up to `timeoutMs` for it.
    std::optional<quint32> waitForWindow(const QString &title, int timeoutMs);

    // WM_CLASS as its two texts joined by "." ("instance.class").
    QString wmClass(quint32 window);
    // The minimum size of WM_NORMAL_HINTS, when the hints give one.
    std::optional<QSize> minimumSize(quint32 window);
    QSize size(quint32 window);
    // The window's pixels as the screen shows them.
    QImage grab(quint32 window);

    // The raw value of a window property, empty when the window has none.
    QByteArray property(quint32 window, const char *name);

private:
    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
};
