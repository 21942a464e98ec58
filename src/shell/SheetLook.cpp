/*
 * Colours a sheet through its palette, which its child widgets inherit unless they set their own.
 */
#include "shell/SheetLook.h"

#include "shell/Colors.h"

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
