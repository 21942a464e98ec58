/*
 * Draws a button as a rounded card sized by its layout, taking fill and border from virtual
 * methods that subclasses may replace. Focus and the disabled state are added on top here, so
 * subclasses need not handle them.
 */
#include "pages/CardButton.h"

#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/RoundedCard.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPainter>

#include <algorithm>

CardButton::CardButton(double cornerRadius, QWidget *parent)
    : QAbstractButton(parent)
    , m_cornerRadius(cornerRadius)
{
    setCursor(Qt::PointingHandCursor);
}

QSize CardButton::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

QSize CardButton::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QAbstractButton::minimumSizeHint();
}

QBrush CardButton::fill() const
{
    return Colors::panel();
}

QPen CardButton::border() const
{
    return QPen(Colors::edgeColor(), 1);
}

void CardButton::paintEvent(QPaintEvent *)
{
    QPen line = border();
    // A border with a custom dash pattern keeps its look under focus. Otherwise the line turns
    // solid and at least 1 wide: 0.5 becomes 1, 2 stays 2.
    if (hasFocus() && line.style() != Qt::CustomDashLine)
        line = QPen(withAlpha(Colors::gold(), 0.6), std::max(1.0, line.widthF()));
    QPainter painter(this);
    paintRoundedCard(painter, rect(), m_cornerRadius, fill(), line);
}

void CardButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (isEnabled()) {
        // Removing the effect also deletes it, so the next disabling creates a new one.
        setGraphicsEffect(nullptr);
    } else if (!graphicsEffect()) {
        auto *dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(ActionStyle::disabledOpacity);
        setGraphicsEffect(dim);
    }
}
