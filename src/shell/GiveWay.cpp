/*
 * Measures a row and decides which of its buttons drop their labels. Widths are taken from size
 * hints rather than current geometry, so the result does not depend on what the buttons show now.
 */
#include "shell/GiveWay.h"

#include "shell/ActionButton.h"
#include "shell/MastheadState.h"

#include <QBoxLayout>

#include <algorithm>

void giveWay(QBoxLayout &row, int width, const std::function<std::optional<int>(QLayoutItem &item)> &needed,
    const QList<ActionButton *> &givingWay)
{
    const QMargins margins = row.contentsMargins();
    int room = width - margins.left() - margins.right();
    int whole = 0;
    int items = 0;
    for (int i = 0; i < row.count(); ++i) {
        QLayoutItem *item = row.itemAt(i);
        // Empty items, such as hidden widgets, take no width and no spacing.
        if (item->isEmpty())
            continue;
        ++items;
        if (const std::optional<int> need = needed(*item))
            whole += *need;
        else if (const auto *button = qobject_cast<ActionButton *>(item->widget()))
            room -= button->sizeHintFor(false).width();
        else
            room -= item->sizeHint().width();
    }
    // Three items have two gaps; `max` keeps an empty row from counting minus one.
    room -= row.spacing() * std::max(0, items - 1);

    QList<ActionButton *> shown;
    QList<int> savings;
    for (ActionButton *button : givingWay) {
        if (button->isHidden())
            continue;
        shown.append(button);
        savings.append(button->sizeHintFor(false).width() - button->sizeHintFor(true).width());
    }
    const int giving = MastheadState::symbolOnlyCount(room, whole, savings);
    // A hidden button has index -1 here and so gets its label back.
    for (ActionButton *button : givingWay)
        button->setSymbolOnly(shown.indexOf(button) >= 0 && shown.indexOf(button) < giving);
}
