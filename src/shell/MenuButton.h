#pragma once

#include <QColor>
#include <QSizeF>
#include <QToolButton>

#include <functional>
#include <optional>

class Menu;
class QPainter;

// A button that opens a menu (`Menu`) below it. The menu's rows are made afresh each time it opens, so
// that they show the state of that moment; the title follows only when set again.
//
// It looks like a plain action button (its face is `paintActionButton`'s) holding its title (after a
// symbol, when it has one) and a downward chevron, and is exactly as wide as they are: the regular size has
// an action button's padding, the small one a tighter padding for a line of small text. The title is drawn as
// written ("&" marks no mnemonic) on one line; given less width than that (a maximum width), it ends in an
// ellipsis.
//
// Thread contract: main thread, as every widget.
class MenuButton : public QToolButton {
    Q_OBJECT

public:
    enum class Size { regular, small };
    // Fills the menu, emptied before, each time it is about to open.
    using Rows = std::function<void(Menu &menu)>;

    MenuButton(const QString &title, const QFont &font, Size size = Size::regular, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // A symbol (`Symbols`) before the title, as tall as the font's pixel size; empty for none.
    void setSymbol(const QString &symbol);
    void setRows(Rows rows) { m_rows = std::move(rows); }
    // The colour of the title and the chevron in place of the plain style's; none for the style's.
    void setForeground(const std::optional<QColor> &color);

    Menu &rowsMenu() const { return *m_menu; }
    // Opens the menu below the button and returns at once (a click opens it and waits until it closes).
    void popUp();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Size m_size;
    Menu *m_menu;
    Rows m_rows;
    QString m_symbol;
    std::optional<QColor> m_foreground;
};

// Paints a menu button's face into `bounds`: what `MenuButton` draws, for views that draw buttons
// themselves (rows of a list).
void paintMenuButton(QPainter &painter, const QRectF &bounds, const QString &title, const QFont &font,
    MenuButton::Size size, const QString &symbol = {}, bool enabled = true,
    const std::optional<QColor> &foreground = std::nullopt);

// The size of a menu button's face for a title (and a symbol before it), on one line.
QSizeF menuButtonSize(
    const QString &title, const QFont &font, MenuButton::Size size, const QString &symbol = {});
