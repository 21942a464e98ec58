#pragma once

#include <QString>

class QDialog;

// The stand-in for a presentation whose content is not built yet: on the panel, its Chinese title, the
// line "此功能尚未完成" and the prominent button "关闭"; Escape closes it as the button does. Never a
// blank window that looks frozen. `objectName` names the dialog ("sheet-delivery", ...).
QDialog *unfinishedSheet(const QString &title, const QString &objectName);
