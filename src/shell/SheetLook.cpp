#include "shell/SheetLook.h"

#include "shell/Colors.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

void paintAsSheet(QWidget &sheet)
{
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, Colors::panel());
    palette.setColor(QPalette::WindowText, Colors::ink());
    sheet.setPalette(palette);
}

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}
