#include "shell/SheetKeyboard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace {

// Whether `window` is one the sheet stands over: its parent's window, or one that window stands over.
bool standsOver(const QWidget &sheet, const QWindow *window)
{
    for (const QWidget *below = sheet.parentWidget(); below; below = below->window()->parentWidget()) {
        if (below->window()->windowHandle() == window)
            return true;
    }
    return false;
}

} // namespace

void SheetKeyboard::keep(QWidget &sheet)
{
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &sheet, [&sheet](QWindow *focus) {
        if (!focus || !sheet.isVisible() || !sheet.isModal() || !standsOver(sheet, focus))
            return;
        QWidget *top = QApplication::activeModalWidget();
        (top ? top : &sheet)->activateWindow();
    });
}
