#pragma once

#include <QList>

#include <functional>
#include <optional>

class ActionButton;
class QBoxLayout;
class QLayoutItem;

// Where a row is short of room for what it must show whole, its text buttons give way: the fewest of
// `givingWay`, taken in order, show their symbols alone (`MastheadState::symbolOnlyCount`), the others
// their labels. The row is the box layout `row` at `width`; `needed` gives for each shown item of it the
// width the item must have whole, or none for an item that takes its size hint (a button its size with
// its label). Hidden buttons neither give nor take.
//
// Thread contract: main thread, as every widget.
void giveWay(QBoxLayout &row, int width, const std::function<std::optional<int>(QLayoutItem &item)> &needed,
    const QList<ActionButton *> &givingWay);
