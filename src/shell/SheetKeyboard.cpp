#include "shell/SheetKeyboard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace {

// The watch's own object, a child of the sheet, so that a sheet is watched once.
const QString watchName = QStringLiteral("sheet-keyboard");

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
    if (sheet.findChild<QObject *>(watchName, Qt::FindDirectChildrenOnly))
        return;
    auto *watch = new QObject(&sheet);
    watch->setObjectName(watchName);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, watch, [&sheet](QWindow *focus) {
        if (!focus || !sheet.isVisible() || !sheet.isModal() || !standsOver(sheet, focus))
            return;
        QWidget *top = QApplication::activeModalWidget();
        (top ? top : &sheet)->activateWindow();
    });
}
