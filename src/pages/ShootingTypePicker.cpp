/*
 * Offers the shooting types in a combo box and shows the import's suggestion below it. A choice
 * goes to the Desk, and selectedTypeChanged brings it back through showType(), so the Desk stays
 * the one source of the selection. The suggestion is redrawn only when the job changes.
 */
#include "pages/ShootingTypePicker.h"

#include "model/ShootingTypeCapabilities.h"
#include "pages/RuleParts.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ShootingTypePicker::ShootingTypePicker(Desk &desk, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
    , m_picker(new QComboBox)
    , m_suggestion(new LinesLabel(TextStyle::caption, Colors::muted(), LinesLabel::allLines))
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *label = new QLabel(QStringLiteral("拍摄类型"));
    label->setFont(textFont(TextStyle::body));
    label->setBuddy(m_picker);
    m_picker->setAccessibleName(QStringLiteral("拍摄类型"));
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(label);
    row->addWidget(m_picker);
    row->addStretch(1);
    stack->addLayout(row);

    m_suggestion->setObjectName(QStringLiteral("type-suggestion"));
    stack->addWidget(m_suggestion);

    // activated is emitted only for a choice the user makes, not when code changes the index, so
    // refilling the list does not write to the Desk.
    connect(m_picker, &QComboBox::activated, this,
        [this](int index) { m_desk.setSelectedType(ShootingType(m_picker->itemData(index).toInt())); });
    connect(&m_desk, &Desk::selectedTypeChanged, this, &ShootingTypePicker::showType);
    connect(&m_desk, &Desk::jobChanged, this, &ShootingTypePicker::showSuggestion);
    showType();
    showSuggestion();
}

QList<ShootingType> ShootingTypePicker::entries(ShootingType selected)
{
    // With A and B available, a selected B gives A, B, while a selected C gives A, B, C. The
    // selected type thus has a row in every case.
    QList<ShootingType> types = ShootingTypes::available();
    if (!types.contains(selected))
        types.append(selected);
    return types;
}

std::optional<QString> ShootingTypePicker::suggestion(const std::optional<WeddingJob> &job)
{
    if (!job || !job->typeSuggestion || !ShootingTypes::available().contains(job->typeSuggestion->type))
        return std::nullopt;
    // Both values go into one arg() call: chained calls would also replace a "%2" that happened to
    // stand in the first value.
    return QStringLiteral("导入建议：%1 · %2")
        .arg(displayName(job->typeSuggestion->type), job->typeSuggestion->reason);
}

void ShootingTypePicker::showType()
{
    const ShootingType selected = m_desk.selectedType();
    QList<std::pair<QString, QVariant>> options;
    // The list is built anew each time, so the row of a type no longer offered disappears once
    // another is selected. Each row carries the type as an int, which the activated handler casts
    // back.
    for (const ShootingType type : entries(selected)) {
        const bool offered = ShootingTypes::available().contains(type);
        options.append({ offered ? displayName(type) : QStringLiteral("旧项目分类"), int(type) });
    }
    refill(m_picker, options, int(selected));
}

void ShootingTypePicker::showSuggestion()
{
    const std::optional<QString> text = suggestion(m_desk.job());
    m_suggestion->setText(text.value_or(QString()));
    m_suggestion->setVisible(text.has_value());
}
