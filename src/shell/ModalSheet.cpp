/*
 * Sets modality first, then hands the dialog to the placement and keyboard helpers.
 */
#include "shell/ModalSheet.h"

#include "shell/SheetKeyboard.h"
#include "shell/SheetPlacement.h"

#include <QWidget>

void makeModalSheet(QWidget &sheet)
{
    sheet.setWindowModality(Qt::WindowModal);
    SheetPlacement::keep(sheet);
    SheetKeyboard::keep(sheet);
}
