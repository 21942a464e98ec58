/*
 * Lays out a labelled count and adapts integer callbacks to the text callbacks of RuleField, which
 * does the showing and writing.
 */
#include "pages/RuleNumber.h"

#include "pages/RuleField.h"
#include "pages/RuleParts.h"
#include "pages/TypedInteger.h"
#include "shell/Colors.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

std::function<QString()> shown(std::function<int()> read)
{
    return [read = std::move(read)] { return QString::number(read()); };
}

std::function<void(const QString &)> parsed(std::function<void(int)> write)
{
    return [write = std::move(write)](const QString &text) {
        // Tests whether a number was parsed, not its value, so a parsed 0 is still written.
        if (const std::optional<int> value = typedInteger(text))
            write(*value);
    };
}

} // namespace

RuleNumber::RuleNumber(
    const QString &label, std::function<int()> read, std::function<void(int)> write, QWidget *parent)
    : QWidget(parent)
    , m_row(ruleRow(8, this))
    , m_label(ruleLabel(label, TextStyle::body, Colors::ink()))
    , m_field(new RuleField(shown(std::move(read)), parsed(std::move(write))))
{
    m_field->setFixedWidth(58);
    m_field->setAccessibleName(label);
    m_row->addWidget(m_label);
    m_row->addWidget(m_field);
    m_row->addWidget(ruleLabel(QStringLiteral("张"), TextStyle::body, Colors::muted()));
    m_row->addStretch();
}

void RuleNumber::addTrailing(QWidget *control)
{
    // The last item is the stretch from the constructor: with four items the control goes in at
    // index 3, and a second one lands after it at 4.
    m_row->insertWidget(m_row->count() - 1, control);
}

void RuleNumber::refresh()
{
    m_field->refresh();
}

void RuleNumber::setLabel(const QString &label)
{
    m_label->setText(label);
    m_field->setAccessibleName(label);
}

QString RuleNumber::label() const
{
    return m_label->text();
}

void RuleNumber::rebind(std::function<int()> read, std::function<void(int)> write)
{
    // Unlike refresh, this replaces the text even while the field has the focus.
    m_field->rebind(shown(std::move(read)), parsed(std::move(write)));
}
