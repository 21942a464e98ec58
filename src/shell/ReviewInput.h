#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;
class QWindow;

// Review keys, the wheel and clicks for a view that takes them without holding keyboard focus (the grid,
// the zoom view, the comparison). It watches the application's events as they reach a top-level window,
// so each is seen once and before any widget, and acts only while its host widget is visible (a hidden
// ancestor hides it) and only on events of the host's own window: a dialog is a window of its own.
//
// - A left press (also the second press of a double click) inside the host's visible region calls
//   `mouseDown`; the click goes on to the widget under the pointer unless it returns true, which swallows
//   the press and the release that ends it (if that release comes before the next press: a sheet the
//   press opened keeps it from the window).
// - A wheel there is swallowed when `wheel` returns true.
// - A key is offered to `keyboard` unless editable text has focus (a line edit, a text edit that is not
//   read-only, a spin box, an editable combo box), and swallowed when it returns true. Qt matches the keys
//   of shortcuts and actions before the press reaches the window, so the key is offered at the window's
//   shortcut override: a consumed key is claimed there (no shortcut fires) and its press swallowed; a
//   refused one leaves the shortcuts to run. Either way a key is offered once.
//
// The host is the region served; the watcher is its child, so it stops when the host goes. Handlers may be
// replaced at any time; an event meets the latest ones.
//
// Thread contract: main thread.
class ReviewInput : public QObject {
    Q_OBJECT

public:
    using Keyboard = std::function<bool(QKeyEvent &)>;
    using Wheel = std::function<bool(QWheelEvent &)>;
    using MouseDown = std::function<bool(QMouseEvent &)>;

    explicit ReviewInput(QWidget *host);
    ~ReviewInput() override;

    void setKeyboard(Keyboard keyboard) { m_keyboard = std::move(keyboard); }
    void setWheel(Wheel wheel) { m_wheel = std::move(wheel); }
    void setMouseDown(MouseDown mouseDown) { m_mouseDown = std::move(mouseDown); }

    // Stops watching; no handler is called afterwards. Harmless when already stopped.
    void stop();
    bool watching() const { return m_watching; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The key as offered at the override, so that its press meets the same answer.
    struct Offer {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool consumed = false;
    };

    bool serves(const QWindow *window) const;
    bool inside(const QPointF &globalPosition) const;
    bool offerKey(QKeyEvent &event);

    QPointer<QWidget> m_host;
    bool m_watching = true;
    Keyboard m_keyboard;
    Wheel m_wheel;
    MouseDown m_mouseDown;
    std::optional<Offer> m_offer;
    // The release of a swallowed press is swallowed too.
    bool m_swallowRelease = false;
};
