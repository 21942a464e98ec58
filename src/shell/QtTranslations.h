#pragma once

class QCoreApplication;

// Qt's own Chinese: the words Qt draws itself in standard dialogs, context menus and buttons (the folder
// chooser's "Look in", "Cancel", the edit menu of a text field) come from Qt's simplified-Chinese
// catalogue (`qtbase_zh_CN`, Debian's qt6-translations-l10n) in Qt's translations folder. Installed on
// the application once, before the first window; false when the catalogue is missing. The few words Qt 6
// files under contexts the catalogue does not know yet (a file chooser's "Folder") come along.
bool installQtChinese(QCoreApplication &application);
