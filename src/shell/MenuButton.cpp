/*
 * The button keeps the title, symbol, size and colour, while two free functions do the measuring
 * and painting, so views without a widget get the same face. menuButtonSize() and
 * paintMenuButton() add up the same paddings, gaps and chevron; a change to one needs the same
 * change in the other, or titles are cut short or left with spare room.
 */
#include "shell/MenuButton.h"

#include "shell/ActionButton.h"
#include "shell/ActionStyle.h"
#include "shell/Menu.h"
#include "shell/Symbols.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPainter>

#include <cmath>

namespace {

// The chevron is this share of the font's pixel size, this far after the title.
constexpr double chevronShare = 0.7;
constexpr double chevronGap = 5;
// A symbol before the title stands this far from it, as on an action button.
constexpr double symbolGap = 6;
// The small size's padding: left and right, top and bottom.
constexpr double smallPaddingX = 9;
constexpr double smallPaddingY = 3;

QMarginsF padding(MenuButton::Size size)
{
    if (size == MenuButton::Size::small)
        return { smallPaddingX, smallPaddingY, smallPaddingX, smallPaddingY };
    return ActionStyle::padding();
}

} // namespace

MenuButton::MenuButton(const QString &title, const QFont &font, Size size, QWidget *parent)
    : QToolButton(parent)
    , m_size(size)
    , m_menu(new Menu(this))
{
    setFont(font);
    setTitle(title);
    setCursor(Qt::PointingHandCursor);
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The menu is emptied as it is about to open, not when it closes, so an action chosen in it
    // still exists while its handlers run. clear() deletes the actions the menu owns, so a pointer
    // to a row must not be kept from one opening to the next.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        m_menu->clear();
        if (m_rows)
            m_rows(*m_menu);
    });
}

void MenuButton::setTitle(const QString &title)
{
    if (title == text())
        return;
    setText(title);
    setAccessibleName(title);
    // The width follows the title, so the layout has to ask for the size again; update() alone
    // would repaint at the old width.
    updateGeometry();
    update();
}

void MenuButton::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    updateGeometry();
    update();
}

void MenuButton::setForeground(const std::optional<QColor> &color)
{
    // A colour does not affect the size, so a repaint is enough.
    m_foreground = color;
    update();
}

void MenuButton::popUp()
{
    // The point is the button's lower left corner; Menu::showEvent() may still move the menu left
    // to keep it in the window.
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

QSize MenuButton::sizeHint() const
{
    const QSizeF size = menuButtonSize(text(), font(), m_size, m_symbol);
    // Rounding up matters: a width cut by a fraction of a pixel would put an ellipsis in a title
    // that should fit.
    return { int(std::ceil(size.width())), int(std::ceil(size.height())) };
}

QSize MenuButton::minimumSizeHint() const
{
    return sizeHint();
}

void MenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintMenuButton(painter, QRectF(rect()), text(), font(), m_size, m_symbol, isEnabled(), m_foreground);
}

// In the small size, a 13 pixel font, a symbol and a title 40 wide give 9 + 19 + 40 + 5 + 9.1 + 9
// = 91.1, which sizeHint() makes 92. The font's size must be set in pixels: pixelSize() is -1 for
// one set in points, and the chevron's width would come out negative.
QSizeF menuButtonSize(const QString &title, const QFont &font, MenuButton::Size size, const QString &symbol)
{
    const QFontMetricsF metrics(font);
    const QMarginsF margins = padding(size);
    const double chevron = font.pixelSize() * chevronShare;
    const double symbolWidth = symbol.isEmpty() ? 0 : font.pixelSize() + symbolGap;
    return { margins.left() + symbolWidth + metrics.horizontalAdvance(title) + chevronGap + chevron
            + margins.right(),
        margins.top() + metrics.height() + margins.bottom() };
}

void paintMenuButton(QPainter &painter, const QRectF &bounds, const QString &title, const QFont &font,
    MenuButton::Size size, const QString &symbol, bool enabled, const std::optional<QColor> &foreground)
{
    painter.save();
    // Title and symbol are passed empty so that this paints the face alone; both are drawn below,
    // where room is kept for the chevron.
    paintActionButton(painter, bounds, false, QString(), font, QString(), enabled, 0, foreground);

    const QColor ink = foreground.value_or(ActionStyle::look(false).foreground);
    const QMarginsF margins = padding(size);
    const double chevron = font.pixelSize() * chevronShare;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(ActionStyle::opacity(enabled, 0));
    painter.setPen(ink);
    painter.setFont(font);
    double left = bounds.left() + margins.left();
    if (!symbol.isEmpty()) {
        const double side = font.pixelSize();
        Symbols::paint(painter, symbol, QRectF(left, bounds.center().y() - side / 2, side, side), ink);
        left += side + symbolGap;
    }
    // The title gets what the paddings, symbol and chevron leave over. At the size from
    // menuButtonSize() that is its full width.
    const QRectF titleRect(
        left, bounds.top(), bounds.right() - margins.right() - chevronGap - chevron - left, bounds.height());
    const QString shown = QFontMetricsF(font).elidedText(title, Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    // Placed from the end of the title's space, not of its text, the chevron keeps to the right
    // padding even when the title is short.
    Symbols::paint(painter, QStringLiteral("chevron.down"),
        QRectF(titleRect.right() + chevronGap, bounds.center().y() - chevron / 2, chevron, chevron), ink);
    painter.restore();
}
