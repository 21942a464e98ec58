#include "pages/Capsule.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

Capsule::Capsule(const QString &text, const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_look(look)
{
    setFont(look.font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void Capsule::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void Capsule::setTextColor(const QColor &color)
{
    if (color == m_look.text)
        return;
    m_look.text = color;
    update();
}

QSize Capsule::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(m_text) + 2 * m_look.paddingX,
        metrics.height() + 2 * m_look.paddingY };
}

void Capsule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = shape.height() / 2;
    painter.setPen(m_look.outline ? QPen(*m_look.outline, 1) : QPen(Qt::NoPen));
    painter.setBrush(m_look.fill);
    painter.drawRoundedRect(shape, radius, radius);
    painter.setPen(m_look.text);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
