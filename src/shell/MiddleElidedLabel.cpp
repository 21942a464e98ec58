/*
 * Draws one line of text that loses its middle when space is short, so both its beginning and its
 * end stay readable. The full text is kept and cut anew at each paint.
 */
#include "shell/MiddleElidedLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The least a label asks for: room for a few letters around the ellipsis.
constexpr int leastWidth = 48;

} // namespace

MiddleElidedLabel::MiddleElidedLabel(const QFont &font, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MiddleElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    setToolTip(text);
    updateGeometry();
    update();
}

QString MiddleElidedLabel::shownText() const
{
    // This depends on the current width, so the result can change with a resize although the text
    // has not.
    return QFontMetrics(font()).elidedText(m_text, Qt::ElideMiddle, width());
}

QSize MiddleElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(m_text), metrics.height() };
}

// The gap between this and sizeHint() is what lets a layout squeeze the label; a text narrower
// than 48 pixels still asks for that much.
QSize MiddleElidedLabel::minimumSizeHint() const
{
    return { leastWidth, QFontMetrics(font()).height() };
}

void MiddleElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}
