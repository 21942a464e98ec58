#pragma once

class QWidget;

// The keyboard stays with a modal sheet while it is open. A window manager that gives the keyboard to the
// window a press lands on (click to focus) gives it also to the window a sheet stands over, which the sheet
// blocks: its keys would then go nowhere, not even Esc to the sheet. So whenever the keyboard goes to a
// window the sheet stands over (its parent's window, and that window's own parents in turn), the modal
// window on top (the sheet, or one opened over it) takes the keyboard back.
//
// Every window-modal sheet and alert of the program is kept so (`SheetBinding` keeps the ones it opens).
//
// Thread contract: main thread.
namespace SheetKeyboard {

// Keeps the keyboard with `sheet` while it is shown and modal; the watch goes with the sheet.
void keep(QWidget &sheet);

} // namespace SheetKeyboard
