/*
 * Paints one line of text centred on a capsule and sizes itself from that text. A new text changes
 * both size and picture, so `setText` requests layout and repaint, while a new colour needs only
 * the repaint.
 */
#include "pages/Capsule.h"

#include "shell/RoundedCard.h"

#include <QFontMetrics>
#include <QPainter>

Capsule::Capsule(const QString &text, const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_look(look)
{
    // `sizeHint` measures with the widget's font and the painter starts with it, so the two agree.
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
    paintCapsule(painter, rect(), m_look.fill, m_look.outline ? QPen(*m_look.outline, 1) : QPen(Qt::NoPen));
    painter.setPen(m_look.text);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
