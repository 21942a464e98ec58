#include "shell/LinesLabel.h"

#include "shell/TextLines.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

LinesLabel::LinesLabel(const QFont &font, const QColor &color, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_maxLines(maxLines)
{
    setFont(font);
    // A label of several lines may stand taller than its one-line hint: a layout gives it the height
    // its width needs.
    QSizePolicy policy(QSizePolicy::Preferred, maxLines > 1 ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    policy.setHeightForWidth(maxLines > 1);
    setSizePolicy(policy);
}

void LinesLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void LinesLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void LinesLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QStringList LinesLabel::lines() const
{
    return wrappedLines(m_text, font(), width(), m_maxLines);
}

QSize LinesLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return { int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height())) };
}

QSize LinesLabel::minimumSizeHint() const
{
    return { 0, hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height() };
}

int LinesLabel::heightForWidth(int width) const
{
    const qsizetype count = std::max<qsizetype>(1, wrappedLines(m_text, font(), width, m_maxLines).size());
    return int(std::ceil(QFontMetricsF(font()).height() * count));
}

void LinesLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color);
    const double lineHeight = QFontMetricsF(font()).height();
    double y = 0;
    for (const QString &line : lines()) {
        painter.drawText(QRectF(0, y, width(), lineHeight), m_alignment | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}
