/*
 * Adds two behaviours to QMenu through its virtual hooks. A mark kept on the action itself is read
 * back in initStyleOption() each time an item is styled, and showEvent() corrects the menu's
 * position once Qt has chosen one.
 */
#include "shell/Menu.h"

#include "shell/Colors.h"
#include "shell/RoundedCard.h"

#include <QAction>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

const char *const destructiveProperty = "sorvaniDestructive";

} // namespace

void Menu::setDestructive(QAction *action, bool destructive)
{
    action->setProperty(destructiveProperty, destructive);
}

bool Menu::destructive(const QAction *action)
{
    // An action that was never marked has no such property, and the invalid value reads as false.
    return action && action->property(destructiveProperty).toBool();
}

QString Menu::itemText(const QString &text)
{
    QString shown = text;
    shown.replace(u'&', QStringLiteral("&&"));
    shown.replace(u'\t', u' ');
    return shown;
}

QPoint Menu::placedWithin(const QPoint &at, const QSize &size, const QRect &anchor, const QRect &window)
{
    QPoint place = at;
    // QRect::right() is the last pixel inside, hence the 1s. A menu 200 wide at x 900 ends at
    // 1099; with the window's right at 999 and the anchor's at 979 it moves to 780 and ends at
    // 979. The vertical position is left alone.
    if (place.x() + size.width() - 1 > window.right()) {
        const int right = anchor.isEmpty() ? window.right() : std::min(anchor.right(), window.right());
        place.setX(std::max(window.left(), right - size.width() + 1));
    }
    return place;
}

void Menu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    // The base call comes first because it fills in the palette that is changed below.
    QMenu::initStyleOption(option, action);
    if (!destructive(action))
        return;
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
        for (const QPalette::ColorRole role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText })
            option->palette.setColor(group, role, Colors::coral());
    // A disabled item gets a paler coral, so it still looks disabled.
    for (const QPalette::ColorRole role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText })
        option->palette.setColor(QPalette::Disabled, role, withAlpha(Colors::coral(), 0.45));
}

void Menu::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    QWidget *opener = parentWidget();
    // Without an opener there is no window to stay inside, and Qt's placement stands.
    if (!opener || !opener->window())
        return;
    QWidget *window = opener->window();
    const QRect windowRect(window->mapToGlobal(QPoint()), window->size());
    // A menu opened from a button hangs from it; a context menu from a point has no anchor.
    const bool fromButton = opener != window && opener->inherits("QAbstractButton");
    const QRect anchor = fromButton ? QRect(opener->mapToGlobal(QPoint()), opener->size()) : QRect();
    const QPoint place = placedWithin(pos(), size(), anchor, windowRect);
    if (place != pos())
        move(place);
}
