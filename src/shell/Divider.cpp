/*
 * Makes the line as a plain filled widget and, when a margin is asked for, wraps it in a second
 * widget whose layout holds the space.
 */
#include "shell/Divider.h"

#include "shell/Colors.h"

#include <QBoxLayout>
#include <QPalette>
#include <QWidget>

QWidget *divider(Qt::Orientation orientation, int margin)
{
    // Whichever widget is returned has no parent, so the caller has to place it.
    auto *line = new QWidget;
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    // A plain widget paints no background without this; the colour is the palette's Window role,
    // set below.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Colors::edgeColor());
    line->setPalette(palette);
    if (margin == 0)
        return line;
    auto *spaced = new QWidget;
    auto *layout = new QBoxLayout(
        orientation == Qt::Horizontal ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, spaced);
    layout->setContentsMargins(orientation == Qt::Vertical ? margin : 0,
        orientation == Qt::Horizontal ? margin : 0, orientation == Qt::Vertical ? margin : 0,
        orientation == Qt::Horizontal ? margin : 0);
    layout->addWidget(line);
    return spaced;
}
