#pragma once

#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QSize>

class QAction;

// The window's menus: Qt's menu in the window's style, with two things Qt's own lacks.
//
// An item may be destructive (a removal): its text is drawn in `coral`. It stays an ordinary action, so
// keys, shortcuts and assistive technology treat it as any other item.
//
// The menu stays inside the window it opens from: a menu that would hang off the window's right edge is
// set against the right edge of the widget that opened it (a masthead button), or of the window.
//
// Thread contract: main thread, as every widget.
class Menu : public QMenu {
    Q_OBJECT

public:
    using QMenu::QMenu;

    // Marks the item as destructive, or as ordinary again.
    static void setDestructive(QAction *action, bool destructive = true);
    static bool destructive(const QAction *action);

    // Where a menu of `size` asked to open at `at` lies so that it does not cross the right edge of
    // `window`: moved left against the right edge of `anchor` (the opener's rectangle, when not empty),
    // else of the window, never left of the window. Global coordinates.
    static QPoint placedWithin(const QPoint &at, const QSize &size, const QRect &anchor, const QRect &window);

    // An item's text that shows `text` as it is: an ampersand stays one (no mnemonic) and a tab a space
    // (no shortcut column). For texts that carry outside names (file names, folder names).
    static QString itemText(const QString &text);

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
    void showEvent(QShowEvent *event) override;
};
