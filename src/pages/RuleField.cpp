/*
 * Ties a line edit to a stored value through two callbacks: typing goes out through one, and
 * showStored brings the text back through the other.
 */
#include "pages/RuleField.h"

RuleField::RuleField(
    std::function<QString()> stored, std::function<void(const QString &)> edited, QWidget *parent)
    : QLineEdit(parent)
    , m_stored(std::move(stored))
    , m_edited(std::move(edited))
{
    // textEdited fires for typing but not for setText, so showStored never writes back.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) { m_edited(text); });
    connect(this, &QLineEdit::returnPressed, this, &RuleField::showStored);
    showStored();
}

void RuleField::refresh()
{
    if (!hasFocus())
        showStored();
}

void RuleField::showStored()
{
    const QString stored = m_stored();
    // Setting equal text would still move the cursor to the end.
    if (text() != stored)
        setText(stored);
}

void RuleField::rebind(std::function<QString()> stored, std::function<void(const QString &)> edited)
{
    m_stored = std::move(stored);
    m_edited = std::move(edited);
    showStored();
}

void RuleField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    showStored();
}
