/*
 * Pairs a wrapping title with a drop-down and passes on the value behind a picked entry; filling
 * the box is left to refill.
 */
#include "pages/RulePicker.h"

#include "pages/RuleParts.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

RulePicker::RulePicker(const QString &title, TextStyle style, QWidget *parent)
    : QWidget(parent)
    , m_title(ruleText(title, style, Colors::ink()))
    , m_box(new QComboBox)
{
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_box->setAccessibleName(title);
    QHBoxLayout *row = ruleRow(8, this);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    row->addWidget(m_box);
    // activated answers the user's picks, not setCurrentIndex, and it also fires when the current
    // entry is picked again, so chosen can repeat a value.
    connect(m_box, &QComboBox::activated, this, [this](int index) { emit chosen(m_box->itemData(index)); });
}

void RulePicker::setTitle(const QString &title)
{
    m_title->setText(title);
    m_box->setAccessibleName(title);
}

QString RulePicker::title() const
{
    return m_title->text();
}

void RulePicker::showOptions(const QList<std::pair<QString, QVariant>> &options, const QVariant &current)
{
    refill(m_box, options, current);
}
