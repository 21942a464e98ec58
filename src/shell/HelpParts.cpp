/*
 * Paints rounded panels and builds text labels for help screens.
 */
#include "shell/HelpParts.h"

#include "shell/PlainLabel.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

RoundedPanel::RoundedPanel(double radius, QColor fill, std::optional<QColor> stroke)
    : m_radius(radius)
    , m_fill(fill)
    , m_stroke(stroke)
{
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(shape, m_fill);
    if (m_stroke) {
        painter.setPen(QPen(*m_stroke, 1));
        // The 1-wide pen is centred on its path, so the half-pixel inset keeps the outline inside
        // the widget: the left edge covers x from 0 to 1. The radius shrinks equally to follow the
        // fill's corner.
        painter.drawRoundedRect(
            QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius - 0.5, m_radius - 0.5);
    }
}

QLabel *helpText(const QString &content, const QFont &font, const QColor &color, bool wrap)
{
    QLabel *label = plainLabel(content, font, color);
    label->setWordWrap(wrap);
    return label;
}
