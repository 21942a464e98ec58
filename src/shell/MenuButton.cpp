#include "shell/MenuButton.h"

#include "shell/ActionButton.h"
#include "shell/ActionStyle.h"
#include "shell/Menu.h"
#include "shell/Symbols.h"

#include <QFontMetricsF>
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
    m_foreground = color;
    update();
}

void MenuButton::popUp()
{
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

QMarginsF MenuButton::padding() const
{
    if (m_size == Size::small)
        return { smallPaddingX, smallPaddingY, smallPaddingX, smallPaddingY };
    return ActionStyle::padding();
}

QSize MenuButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QMarginsF margins = padding();
    const double chevron = font().pixelSize() * chevronShare;
    const double symbol = m_symbol.isEmpty() ? 0 : font().pixelSize() + symbolGap;
    const double width = margins.left() + symbol + metrics.horizontalAdvance(text()) + chevronGap + chevron
        + margins.right();
    const double height = margins.top() + metrics.height() + margins.bottom();
    return { int(std::ceil(width)), int(std::ceil(height)) };
}

QSize MenuButton::minimumSizeHint() const
{
    return sizeHint();
}

void MenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    paintActionButton(painter, bounds, false, QString(), font(), QString(), isEnabled(), 0, m_foreground);

    const QColor ink = m_foreground.value_or(ActionStyle::look(false).foreground);
    const QMarginsF margins = padding();
    const double chevron = font().pixelSize() * chevronShare;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(ActionStyle::opacity(isEnabled(), 0));
    painter.setPen(ink);
    painter.setFont(font());
    double left = margins.left();
    if (!m_symbol.isEmpty()) {
        const double side = font().pixelSize();
        Symbols::paint(painter, m_symbol, QRectF(left, bounds.center().y() - side / 2, side, side), ink);
        left += side + symbolGap;
    }
    const QRectF title = bounds.adjusted(left, 0, -(margins.right() + chevronGap + chevron), 0);
    const QString shown = QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, title.width());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    Symbols::paint(painter, QStringLiteral("chevron.down"),
        QRectF(title.right() + chevronGap, bounds.center().y() - chevron / 2, chevron, chevron), ink);
}
