#pragma once

class QWidget;

// Makes `sheet`, a dialog whose parent is the window it stands over, a sheet of that window: window-modal,
// placed over it (`SheetPlacement`) and holding the keyboard while it is open (`SheetKeyboard`). Every
// window-modal sheet and alert of the program is made so.
//
// Thread contract: main thread.
void makeModalSheet(QWidget &sheet);
