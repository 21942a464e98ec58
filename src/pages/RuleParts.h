#pragma once

#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class QComboBox;
class QHBoxLayout;
class LinesLabel;
class QLabel;
class QVBoxLayout;
class QWidget;

// Small pieces the rules form's cards share.

// Writes one change into the controller's editing rules, starting from what it holds now: the form keeps
// no copy of its own.
template <class Change> void editRules(Desk &desk, Change &&change)
{
    Rules rules = desk.rules();
    std::forward<Change>(change)(rules);
    desk.setRules(rules);
}

// `label` led by a symbol (`Symbols`) in `color`, as tall as the label's letters, `spacing` pixels before
// it; the label takes the remaining width.
QWidget *withSymbol(const QString &symbol, const QColor &color, QWidget *label, int spacing);

// A one-line plain-text label in a text style and colour.
QLabel *ruleLabel(const QString &text, TextStyle style, const QColor &color);
// A plain text in a text style and colour that breaks over as many lines as it needs.
LinesLabel *ruleText(const QString &text, TextStyle style, const QColor &color);

// A stack of items `spacing` apart without margins, top to bottom or leading to trailing, laying out
// `owner` when one is given.
QVBoxLayout *ruleStack(int spacing, QWidget *owner = nullptr);
QHBoxLayout *ruleRow(int spacing, QWidget *owner = nullptr);

// The faint divider between a card's blocks: a 1-pixel line of white at 8 % opacity.
QWidget *ruleDivider();

// Puts `options` (title, value) into the box with `current` selected, without a signal: a refill is not
// the photographer's choice. Nothing is rebuilt when the titles are already the same.
void refill(QComboBox *box, const QList<std::pair<QString, QVariant>> &options, const QVariant &current);
