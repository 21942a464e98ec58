#include "shell/Divider.h"

#include "shell/Colors.h"

#include <QPalette>
#include <QWidget>

QWidget *divider(Qt::Orientation orientation)
{
    auto *line = new QWidget;
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Colors::edgeColor());
    line->setPalette(palette);
    return line;
}
