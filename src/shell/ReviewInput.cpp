#include "shell/ReviewInput.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

// Whether the widget with focus in `window` takes typed text now.
bool typingInto(const QWidget *window)
{
    const QWidget *focus = window->focusWidget();
    if (!focus)
        return false;
    if (const auto *line = qobject_cast<const QLineEdit *>(focus))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(focus))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(focus))
        return !plain->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(focus))
        return !spin->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(focus))
        return combo->isEditable();
    return false;
}

bool samePress(const QKeyEvent &press, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    return press.key() == key && press.modifiers() == modifiers && press.text() == text;
}

// Swallows the press of a key that a handler consumed at its override and, doing so, closed the view
// whose watcher would have swallowed it. It lives until the next key event of any window.
class PressSwallow : public QObject {
public:
    PressSwallow(QWindow *window, const QKeyEvent &key)
        : m_window(window)
        , m_key(key.key())
        , m_modifiers(key.modifiers())
        , m_text(key.text())
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWindowType()
            || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
            return false;
        qApp->removeEventFilter(this);
        deleteLater();
        const auto &key = static_cast<const QKeyEvent &>(*event);
        return event->type() == QEvent::KeyPress && watched == m_window
            && samePress(key, m_key, m_modifiers, m_text);
    }

private:
    QPointer<QWindow> m_window;
    int m_key;
    Qt::KeyboardModifiers m_modifiers;
    QString m_text;
};

} // namespace

ReviewInput::ReviewInput(QWidget *host)
    : QObject(host)
    , m_host(host)
{
    qApp->installEventFilter(this);
}

ReviewInput::~ReviewInput()
{
    stop();
}

void ReviewInput::stop()
{
    if (!m_watching)
        return;
    m_watching = false;
    m_offer.reset();
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ReviewInput::serves(const QWindow *window) const
{
    if (!m_host || !m_host->isVisible())
        return false;
    const QWidget *top = m_host->window();
    return top && top->windowHandle() == window;
}

// The host's visible rectangle: its own, clipped by every ancestor up to the window (a scroll area shows
// part of what it holds). Children drawn over the host count as the host's. It holds a point on its
// minimum edges, not one on its maximum edges.
bool ReviewInput::inside(const QPointF &globalPosition) const
{
    QRect visible = m_host->rect();
    for (const QWidget *child = m_host; !child->isWindow(); child = child->parentWidget()) {
        const QWidget *parent = child->parentWidget();
        visible &= QRect(m_host->mapFrom(parent, QPoint(0, 0)), parent->size());
    }
    const QPointF local = m_host->mapFromGlobal(globalPosition);
    return visible.contains(QPoint(int(std::floor(local.x())), int(std::floor(local.y()))));
}

bool ReviewInput::offerKey(QKeyEvent &event)
{
    if (typingInto(m_host->window()) || !m_keyboard)
        return false;
    // A copy: the handler may replace the handlers, this one included.
    const Keyboard keyboard = m_keyboard;
    return keyboard(event);
}

bool ReviewInput::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_watching || !watched->isWindowType())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
        && type != QEvent::MouseButtonRelease && type != QEvent::Wheel && type != QEvent::ShortcutOverride
        && type != QEvent::KeyPress)
        return false;
    if (!serves(static_cast<QWindow *>(watched)))
        return false;

    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto &mouse = static_cast<QMouseEvent &>(*event);
        // The second press of a double click reaches the window twice, as a press and as a double click;
        // the widgets see only the double click, and so does the handler.
        const bool twice
            = type == QEvent::MouseButtonPress && mouse.flags().testFlag(Qt::MouseEventCreatedDoubleClick);
        // A release that never came (the press opened a sheet, which blocks the window) is swallowed no
        // more: this press has its own.
        if (mouse.button() == Qt::LeftButton)
            m_swallowRelease = false;
        if (!twice && mouse.button() == Qt::LeftButton && m_mouseDown && inside(mouse.globalPosition())) {
            const MouseDown mouseDown = m_mouseDown;
            const QPointer<ReviewInput> alive(this);
            if (mouseDown(mouse)) {
                if (alive)
                    m_swallowRelease = true;
                return true;
            }
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const auto &mouse = static_cast<const QMouseEvent &>(*event);
        return mouse.button() == Qt::LeftButton && std::exchange(m_swallowRelease, false);
    }
    case QEvent::Wheel: {
        auto &wheel = static_cast<QWheelEvent &>(*event);
        if (!m_wheel || !inside(wheel.globalPosition()))
            return false;
        const Wheel handler = m_wheel;
        return handler(wheel);
    }
    case QEvent::ShortcutOverride: {
        auto &key = static_cast<QKeyEvent &>(*event);
        const QPointer<ReviewInput> alive(this); // a handler may close the view that holds this watcher
        const bool consumed = offerKey(key);
        if (alive)
            m_offer = Offer { key.key(), key.modifiers(), key.text(), consumed };
        else if (consumed)
            new PressSwallow(static_cast<QWindow *>(watched), key);
        if (!consumed)
            return false;
        key.accept();
        return true;
    }
    default: {
        auto &key = static_cast<QKeyEvent &>(*event);
        const std::optional<Offer> offer = std::exchange(m_offer, std::nullopt);
        // The press of a key already offered at its override meets the same answer; a press that came
        // without an override (in the middle of a multi-key shortcut) is offered now.
        const bool consumed = offer && samePress(key, offer->key, offer->modifiers, offer->text)
            ? offer->consumed
            : offerKey(key);
        if (consumed)
            key.accept();
        return consumed;
    }
    }
}
