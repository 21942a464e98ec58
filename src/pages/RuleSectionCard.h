#pragma once

#include "shell/RoundedCard.h"

class LinesLabel;
class QVBoxLayout;

// One numbered card of the rules form: its title (a symbol and the text, subheadline semibold, gold)
// above its content, 9 pixels apart, 13 pixels of padding, on white at 4.5 % in a rounded rectangle of
// radius 11 with a 1-pixel edge line inside it.
//
// Thread contract: main thread.
class RuleSectionCard : public RoundedPanel {
    Q_OBJECT

public:
    // `symbol` names the symbol drawn before the title.
    RuleSectionCard(const QString &title, const QString &symbol, QWidget *content, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;

private:
    LinesLabel *m_title;
};
