/*
 * Draws a colour label as a dot with an optional title and offers the colours in a menu that
 * reports the choice. The ColorMenuLook functions hold no state: they turn a colour and a title
 * into symbol, size, texts, painting and menu items, and the button passes its own members to
 * them. Choosing an item calls the callback and leaves the button's colour as it was, so the owner
 * has to call setColor for the dot to change.
 */
#include "gallery/ColorMenu.h"

#include "model/EnumText.h"
#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/Menu.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// The order here is the order of the menu's rows. A colour left out could still be shown as the
// current one, but not chosen.
constexpr FinderColor allColors[] = { FinderColor::red, FinderColor::orange, FinderColor::yellow,
    FinderColor::green, FinderColor::blue, FinderColor::purple, FinderColor::gray };
constexpr int itemIcon = 14;

} // namespace

QString ColorMenuLook::symbol(std::optional<FinderColor> color)
{
    return color ? QStringLiteral("circle.fill") : QStringLiteral("circle.lefthalf.filled");
}

QColor ColorMenuLook::symbolColor(std::optional<FinderColor> color)
{
    return color ? Colors::finderLabel(*color) : Colors::muted();
}

QSizeF ColorMenuLook::size(const std::optional<QString> &title)
{
    if (!title)
        return { dotSize, dotSize };
    const QFontMetricsF metrics(textFont(TextStyle::callout));
    // With a title 40 wide the width is 13 + 6 + 40 = 59. The height is the larger of dot and text
    // line, so neither is cut.
    return { dotSize + spacing + metrics.horizontalAdvance(*title), std::max(dotSize, metrics.height()) };
}

void ColorMenuLook::paint(QPainter &painter, const QRectF &bounds, const std::optional<QString> &title,
    std::optional<FinderColor> color, double pressed)
{
    // The painter belongs to the caller, so the opacity, font and pen set here are undone at the
    // end.
    painter.save();
    // Multiplied rather than set, so a painter that is already faint stays faint.
    painter.setOpacity(painter.opacity() * ActionStyle::opacity(true, pressed));
    const QRectF dot(bounds.left(), bounds.center().y() - dotSize / 2, dotSize, dotSize);
    Symbols::paint(painter, symbol(color), dot, symbolColor(color));
    if (title) {
        painter.setFont(textFont(TextStyle::callout));
        painter.setPen(Colors::ink());
        const QRectF text(
            dot.right() + spacing, bounds.top(), bounds.right() - dot.right() - spacing, bounds.height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, *title);
    }
    painter.restore();
}

QString ColorMenuLook::toolTip(bool hasTitle)
{
    return hasTitle ? QStringLiteral("按文件管理器颜色标记筛选") : QStringLiteral("设置文件管理器颜色标记");
}

QString ColorMenuLook::accessibleName(const std::optional<QString> &title, std::optional<FinderColor> color)
{
    if (title)
        return *title;
    return QStringLiteral("颜色标记：") + (color ? rawValue(*color) : QStringLiteral("无"));
}

void ColorMenuLook::fill(Menu &menu, std::optional<FinderColor> color, const QString &empty,
    const std::function<void(std::optional<FinderColor>)> &apply)
{
    for (const FinderColor each : allColors) {
        // An empty optional equals no colour, so without a current colour no row gets the check.
        const QString icon
            = each == color ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle.fill");
        QAction *item
            = menu.addAction(Symbols::icon(icon, Colors::finderLabel(each), itemIcon), rawValue(each));
        // The callback and the colour are captured by value because the item fires long after this
        // function has returned.
        QObject::connect(item, &QAction::triggered, &menu, [apply, each] { apply(each); });
    }
    menu.addSeparator();
    QAction *none = menu.addAction(Menu::itemText(empty));
    QObject::connect(none, &QAction::triggered, &menu, [apply] { apply(std::nullopt); });
}

ColorMenu::ColorMenu(const std::optional<QString> &title, std::optional<FinderColor> color,
    const QString &empty, Apply apply, QWidget *parent)
    : QToolButton(parent)
    , m_title(title)
    , m_color(color)
    , m_empty(empty)
    , m_apply(std::move(apply))
    , m_menu(new Menu(this))
{
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // aboutToShow comes before the menu is on screen, so the check follows the colour held at that
    // moment. Without the clear, each opening would add the rows once more.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        m_menu->clear();
        ColorMenuLook::fill(*m_menu, m_color, m_empty, [this](std::optional<FinderColor> chosen) {
            if (m_apply)
                m_apply(chosen);
        });
    });
    describe();
}

void ColorMenu::setColor(std::optional<FinderColor> color)
{
    if (color == m_color)
        return;
    m_color = color;
    describe();
    update();
}

void ColorMenu::setTitle(const std::optional<QString> &title)
{
    if (title == m_title)
        return;
    m_title = title;
    describe();
    // The title is part of the size hint, so the layout has to ask again. A new colour leaves the
    // size alone, which is why setColor just repaints.
    updateGeometry();
    update();
}

void ColorMenu::describe()
{
    setToolTip(ColorMenuLook::toolTip(m_title.has_value()));
    setAccessibleName(ColorMenuLook::accessibleName(m_title, m_color));
}

QSize ColorMenu::sizeHint() const
{
    // Rounded up, since a height of 16.2 cut to 16 would clip the text; it becomes 17.
    const QSizeF size = ColorMenuLook::size(m_title);
    return { int(std::ceil(size.width())), int(std::ceil(size.height())) };
}

void ColorMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ColorMenuLook::paint(painter, QRectF(rect()), m_title, m_color, isDown() ? 1 : 0);
}
