#include "sheets/PagingTrace.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

// Milliseconds on the monotonic clock, which is the one the X server stamps its events with.
qint64 monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The press's time on the monotonic clock: the window system's stamp when it reads as a moment of the
// last minute on that clock, else now. X11 stamps are that clock's milliseconds cut to 32 bits, so they
// are compared modulo 2^32.
qint64 pressedAt(const QKeyEvent &event)
{
    const qint64 now = monotonicMs();
    const std::uint32_t ago = std::uint32_t(now) - std::uint32_t(event.timestamp());
    return ago < 60000 ? now - ago : now;
}

} // namespace

bool PagingTrace::wanted()
{
    return qEnvironmentVariable("SORVANI_TRACE_PAGING") == QLatin1String("1");
}

PagingTrace::PagingTrace(
    QWidget &view, QWidget &canvas, std::function<int()> position, std::function<bool()> pictured)
    : QObject(&view)
    , m_view(view)
    , m_canvas(canvas)
    , m_position(std::move(position))
    , m_pictured(std::move(pictured))
{
    // The application's filter sees the key before any shortcut and the canvas's paints.
    QCoreApplication::instance()->installEventFilter(this);
}

PagingTrace::~PagingTrace()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool PagingTrace::eventFilter(QObject *watched, QEvent *event)
{
    // Qt offers every key to the shortcuts (the arrow is one) before the window, asking the focus first and
    // then its parents up to the window: a press may be seen more than once, with the same position.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *widget = qobject_cast<const QWidget *>(watched);
        if (watched != m_view.windowHandle() && !(widget && widget->window() == &m_view))
            return false;
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (key.key() == Qt::Key_Right && key.modifiers() == Qt::NoModifier) {
            m_from = m_position();
            m_pressedMs = pressedAt(key);
        } else {
            m_from.reset();
        }
        return false;
    }
    if (event->type() != QEvent::Paint || watched != &m_canvas || !m_from)
        return false;
    // Painted here, so that the time is taken once the paint has ended.
    watched->event(event);
    const int shown = m_position();
    if (shown != *m_from && m_pictured()) {
        std::fprintf(
            stderr, "paging\t%d\t%lld ms\n", shown + 1, static_cast<long long>(monotonicMs() - m_pressedMs));
        std::fflush(stderr);
        m_from.reset();
    }
    return true;
}
