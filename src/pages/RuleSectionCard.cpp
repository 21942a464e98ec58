/*
 * Stacks a symbol and title above the given content inside a rounded panel; adding the content to
 * the layout makes the card its parent.
 */
#include "pages/RuleSectionCard.h"

#include "pages/RuleParts.h"
#include "shell/Colors.h"

#include "shell/LinesLabel.h"

#include <QVBoxLayout>

RuleSectionCard::RuleSectionCard(
    const QString &title, const QString &symbol, QWidget *content, QWidget *parent)
    : RoundedPanel(11, withAlpha(Qt::white, 0.045), QPen(Colors::edgeColor(), 1), parent)
    , m_title(ruleText(title, TextStyle::subheadline, Colors::gold()))
{
    QFont font = m_title->font();
    font.setWeight(QFont::DemiBold);
    // Must come before withSymbol, which sizes the symbol from the title's font at that moment.
    m_title->setFont(font);
    QVBoxLayout *stack = ruleStack(9, this);
    stack->setContentsMargins(13, 13, 13, 13);
    stack->addWidget(withSymbol(symbol, Colors::gold(), m_title, 5));
    stack->addWidget(content);
}

void RuleSectionCard::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString RuleSectionCard::title() const
{
    return m_title->text();
}
