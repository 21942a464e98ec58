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

// The host's visible region holds a point on its minimum edges, not one on its maximum edges.
bool ReviewInput::inside(const QPointF &globalPosition) const
{
    const QPointF local = m_host->mapFromGlobal(globalPosition);
    const QPoint pixel(int(std::floor(local.x())), int(std::floor(local.y())));
    return m_host->visibleRegion().contains(pixel);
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
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::Wheel
        && type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    if (!serves(static_cast<QWindow *>(watched)))
        return false;

    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto &mouse = static_cast<QMouseEvent &>(*event);
        if (mouse.button() == Qt::LeftButton && m_mouseDown && inside(mouse.globalPosition())) {
            const MouseDown mouseDown = m_mouseDown;
            mouseDown(mouse);
        }
        return false;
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
        const bool consumed = offer && offer->key == key.key() && offer->modifiers == key.modifiers()
                && offer->text == key.text()
            ? offer->consumed
            : offerKey(key);
        if (consumed)
            key.accept();
        return consumed;
    }
    }
}
