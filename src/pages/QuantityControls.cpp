/*
 * Edits how many photos are delivered, the strictness presets and the limits on similar shots.
 * Each control reads the desk through a callback and writes through editRules() or setRules(), so
 * no rule is stored in the widgets. The constructor builds all controls once, whatever the type,
 * and refresh() then decides which are visible and what they say. It has to run again after the
 * rules or the type change, since nothing here listens to the desk.
 */
#include "pages/QuantityControls.h"

#include "model/ShootingTypeCapabilities.h"
#include "pages/BreakingButtonRow.h"
#include "pages/RuleField.h"
#include "pages/RuleNumber.h"
#include "pages/RuleParts.h"
#include "pages/RuleTitles.h"
#include "pages/RuleToggle.h"
#include "pages/TypedInteger.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "workspace/Desk.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QuantityControls::QuantityControls(Desk &desk, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
{
    // An unlimited quantity is shown as empty text, which lets the placeholder appear, although
    // the count is still stored.
    m_quantity = new RuleField(
        [&desk] {
            const Rules &rules = desk.rules();
            return rules.quantity == QuantityMode::unlimited ? QString() : QString::number(rules.count);
        },
        [this](const QString &text) { typeQuantity(text); });
    m_quantity->setPlaceholderText(QStringLiteral("不限"));
    m_quantity->setAccessibleName(QStringLiteral("交付张数"));
    m_quantity->setFixedWidth(72);

    m_mode = new QComboBox;
    m_mode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_mode->setAccessibleName(QStringLiteral("交付张数方式"));
    // activated is sent for a user's choice only, so refilling the box in refresh() does not write
    // a rule back.
    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        // The item data is the mode's integer, as stored by refresh(), so the order of the items
        // does not matter.
        const auto mode = QuantityMode(m_mode->itemData(index).toInt());
        editRules(m_desk, [mode](Rules &rules) { rules.quantity = mode; });
    });

    QHBoxLayout *quantityRow = ruleRow(8);
    quantityRow->addWidget(ruleLabel(QStringLiteral("交付张数"), TextStyle::body, Colors::ink()));
    quantityRow->addWidget(m_quantity);
    quantityRow->addWidget(ruleLabel(QStringLiteral("张"), TextStyle::body, Colors::muted()));
    quantityRow->addStretch();
    quantityRow->addWidget(m_mode);

    m_upper = new RuleNumber(
        QStringLiteral("上限"), [&desk] { return desk.rules().upper; },
        [&desk](int value) { editRules(desk, [value](Rules &rules) { rules.upper = value; }); });
    m_fill = new RuleToggle(
        QStringLiteral("张数不足时允许用近重复照片补足"),
        [&desk] { return desk.rules().fillWithSimilar.value_or(false); },
        [&desk](bool on) { editRules(desk, [on](Rules &rules) { rules.fillWithSimilar = on; }); });

    QVBoxLayout *stack = ruleStack(10, this);
    stack->addLayout(quantityRow);
    stack->addWidget(m_upper);
    stack->addWidget(m_fill);
    stack->addWidget(ruleDivider());
    stack->addWidget(presetRow());
    stack->addWidget(limitBlock());
    // Has to stay last: it uses the members that presetRow() and limitBlock() assign.
    refresh();
}

// Builds one button per preset and keeps each in m_presets, so that refresh() can find the one to
// highlight.
QWidget *QuantityControls::presetRow()
{
    auto *block = new QWidget;
    QVBoxLayout *stack = ruleStack(5, block);
    stack->addWidget(
        ruleLabel(QStringLiteral("整体筛选尺度（一键套用）"), TextStyle::caption, Colors::muted()));
    // One row whatever the card's width: each label breaks before its "（" when the row is narrow.
    auto *buttons = new BreakingButtonRow(6, QStringLiteral("（"));
    for (StrictnessPreset preset : allCases<StrictnessPreset>()) {
        auto *button = new ActionButton(rawValue(preset));
        QFont small = button->font(); // the small control size
        small.setPixelSize(textFont(TextStyle::subheadline).pixelSize());
        button->setFont(small);
        // The rules and the type are read at the moment of the click, so the preset applies to
        // what is being edited then. The result is a complete set of rules and replaces the old
        // one through setRules().
        connect(button, &ActionButton::clicked, this,
            [this, preset] { m_desk.setRules(applyPreset(m_desk.rules(), preset, m_desk.selectedType())); });
        m_presets.insert(preset, button);
        buttons->addButton(button);
    }
    stack->addWidget(buttons);
    return block;
}

// Builds both limit groups in one stack. Each is shown or hidden by its own test in refresh().
QWidget *QuantityControls::limitBlock()
{
    Desk &desk = m_desk;
    m_animal = new QWidget;
    QVBoxLayout *animal = ruleStack(4, m_animal);
    LinesLabel *split = ruleText(
        QStringLiteral("飞鸟展翅 / 奔跑姿态变化自动拆组单独保留"), TextStyle::caption, Colors::gold());
    QFont medium = split->font();
    medium.setWeight(QFont::Medium);
    split->setFont(medium);
    // The switch is on exactly while a limit is stored. Turning it off discards the number: a
    // limit of 3 switched off and on again comes back as 1.
    m_burstToggle = new RuleToggle(
        QStringLiteral("限制每组动作完全相同的连拍张数"),
        [&desk] { return desk.rules().burstLimit.has_value(); },
        [&desk](bool on) {
            editRules(
                desk, [on](Rules &rules) { rules.burstLimit = on ? std::optional<int>(1) : std::nullopt; });
        });
    // The fallback of 1 is needed because refresh() reads this number even while no limit is set
    // and the row is hidden.
    m_burst = new RuleNumber(
        QStringLiteral("同动作连拍最多留"), [&desk] { return desk.rules().burstLimit.value_or(1); },
        [&desk](int value) { editRules(desk, [value](Rules &rules) { rules.burstLimit = value; }); });
    animal->addWidget(withSymbol(QStringLiteral("bird"), Colors::gold(), split, 4));
    animal->addWidget(m_burstToggle);
    animal->addWidget(m_burst);

    m_sameAngle = new QWidget;
    QVBoxLayout *sameAngle = ruleStack(10, m_sameAngle);
    // The number shown is the result of maxPerAngle(), while an edit is stored in sameAngleLimit.
    // The label given here is for the type at construction; refresh() replaces it.
    m_sameAngleRow = new RuleNumber(
        RuleTitles::sameAngleRow(desk.selectedType()), [&desk] { return desk.rules().maxPerAngle(); },
        [&desk](int value) { editRules(desk, [value](Rules &rules) { rules.sameAngleLimit = value; }); });
    m_sameAngleNote = ruleText(QString(), TextStyle::caption, Colors::muted());
    sameAngle->addWidget(m_sameAngleRow);
    sameAngle->addWidget(m_sameAngleNote);

    auto *block = new QWidget;
    QVBoxLayout *stack = ruleStack(0, block);
    stack->addWidget(m_animal);
    stack->addWidget(m_sameAngle);
    return block;
}

// Empty text means no limit (the count stays for later); an integer that is not negative sets the count,
// turning an unlimited quantity into a target first. Any other text is ignored.
void QuantityControls::typeQuantity(const QString &text)
{
    if (text.isEmpty()) {
        editRules(m_desk, [](Rules &rules) { rules.quantity = QuantityMode::unlimited; });
        return;
    }
    // Typing 12 while unlimited gives a target of 12; in range mode it sets the count to 12 and
    // the mode stays. 0 is accepted, while -3 and text that is not an integer change nothing.
    const std::optional<int> value = typedInteger(text);
    if (!value || *value < 0)
        return;
    editRules(m_desk, [value](Rules &rules) {
        if (rules.quantity == QuantityMode::unlimited)
            rules.quantity = QuantityMode::target;
        rules.count = *value;
    });
}

void QuantityControls::refresh()
{
    const Rules &rules = m_desk.rules();
    const ShootingType type = m_desk.selectedType();

    m_quantity->refresh();
    QList<std::pair<QString, QVariant>> modes;
    for (QuantityMode mode : allCases<QuantityMode>())
        modes.append({ displayName(mode), int(mode) });
    // Refilled together with the current mode, so the box shows what the rules say even after a
    // preset or typed text has changed it.
    refill(m_mode, modes, int(rules.quantity));
    // The upper bound has a meaning for a range only, while filling up with similar photos is
    // offered for a target as well.
    m_upper->setVisible(rules.quantity == QuantityMode::range);
    m_upper->refresh();
    m_fill->setVisible(rules.quantity == QuantityMode::target || rules.quantity == QuantityMode::range);
    m_fill->refresh();

    // With no matching preset the optional is empty and equals no key, so every button loses its
    // highlight.
    const std::optional<StrictnessPreset> current = currentPreset(rules, type);
    for (auto it = m_presets.cbegin(); it != m_presets.cend(); ++it)
        it.value()->setProminent(current == it.key());

    m_animal->setVisible(type == ShootingType::animal);
    m_burstToggle->refresh();
    // This row lies inside m_animal, so it is seen only for the animal type and with a limit set.
    m_burst->setVisible(rules.burstLimit.has_value());
    m_burst->refresh();
    m_sameAngle->setVisible(supportsSameAngleLimit(type));
    // The row is built once, so its label and the note below have to be set again for the type now
    // being edited.
    m_sameAngleRow->setLabel(RuleTitles::sameAngleRow(type));
    m_sameAngleNote->setText(RuleTitles::sameAngleNote(type));
    m_sameAngleRow->refresh();
}
