#pragma once

#include "model/FinderColor.h"

#include <QSizeF>
#include <QString>
#include <QToolButton>

#include <functional>
#include <optional>

class Menu;
class QPainter;

// A compact menu of the seven file-manager colour labels plus one entry for no colour. It shows the
// current colour as a dot (a half-filled muted circle without one), after it the title when it has one (a
// filter then); choosing an item reports the colour, or none for the empty entry. It changes nothing
// itself. Card actions and the zoom view set a photo's label with it, the gallery toolbar filters by it.
//
// The menu's items are made each time it opens. Cards paint the same label (`ColorMenuLook`).
//
// Thread contract: main thread, as every widget.
class ColorMenu : public QToolButton {
    Q_OBJECT

public:
    using Apply = std::function<void(std::optional<FinderColor>)>;

    ColorMenu(const std::optional<QString> &title, std::optional<FinderColor> color, const QString &empty,
        Apply apply, QWidget *parent = nullptr);

    std::optional<FinderColor> color() const { return m_color; }
    void setColor(std::optional<FinderColor> color);
    void setTitle(const std::optional<QString> &title);
    Menu &itemsMenu() const { return *m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void describe();

    std::optional<QString> m_title;
    std::optional<FinderColor> m_color;
    QString m_empty;
    Apply m_apply;
    Menu *m_menu;
};

// The label and the items of a colour menu, for the widget and for cards that paint it.
namespace ColorMenuLook {

constexpr double dotSize = 13;
constexpr double spacing = 6; // between the dot and the title

// "circle.fill" for a colour, "circle.lefthalf.filled" without one; and its colour.
QString symbol(std::optional<FinderColor> color);
QColor symbolColor(std::optional<FinderColor> color);
// The label's natural size: the dot, then the title in callout size.
QSizeF size(const std::optional<QString> &title);
// Paints the label into `bounds` (its natural size, centred vertically), with the action buttons'
// pressed look at `pressed`.
void paint(QPainter &painter, const QRectF &bounds, const std::optional<QString> &title,
    std::optional<FinderColor> color, double pressed = 0);
// "按文件管理器颜色标记筛选" with a title (a filter), else "设置文件管理器颜色标记".
QString toolTip(bool hasTitle);
// The title when there is one; else "颜色标记：" and the colour, or "无".
QString accessibleName(const std::optional<QString> &title, std::optional<FinderColor> color);
// Fills `menu`: the seven colours in order, the current one with a check, a separator, then `empty`.
void fill(Menu &menu, std::optional<FinderColor> color, const QString &empty,
    const std::function<void(std::optional<FinderColor>)> &apply);

} // namespace ColorMenuLook
