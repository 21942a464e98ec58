/*
 * Draws a ring of fading spokes and turns it by one spoke per tick. Showing the widget starts the
 * timer and hiding it stops it; each tick moves m_phase, which the next paint turns into a
 * brightness for each spoke.
 */
#include "sheets/Spinner.h"

#include "shell/RoundedCard.h"
#include "shell/Colors.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace {

constexpr int tickMs = 80;

} // namespace

Spinner::Spinner(int side, QWidget *parent)
    : QWidget(parent)
    , m_side(side)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(side, side);
}

QSize Spinner::sizeHint() const
{
    return { m_side, m_side };
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start(tickMs, this);
}

void Spinner::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void Spinner::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    m_phase = (m_phase + 1) % spokes;
    update();
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const double outer = m_side / 2.0;
    const double inner = outer * 0.45;
    const double thickness = std::max(1.5, m_side / 9.0);
    for (int i = 0; i < spokes; ++i) {
        // The spoke at the phase is brightest; those behind it fade.
        const int age = (m_phase - i + spokes) % spokes;
        // With m_phase at 2, spoke 2 has age 0 and alpha 1.0, while spoke 3 has age 11 and alpha
        // 0.23.
        QPen pen(withAlpha(Colors::muted(), 1.0 - 0.07 * age), thickness, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / spokes);
        // The round cap adds half the thickness, so the line stops that much short of the widget's
        // edge.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + thickness / 2));
        painter.restore();
    }
}
