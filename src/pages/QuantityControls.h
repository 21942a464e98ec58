#pragma once

#include "pages/StrictnessPreset.h"

#include <QHash>
#include <QWidget>

class ActionButton;
class Desk;
class QComboBox;
class LinesLabel;
class RuleField;
class RuleNumber;
class RuleToggle;

// Card ① of the rules form: the delivery quantity (field, mode menu, upper bound, fill from near
// duplicates), the strictness presets, and the burst or same-angle limit of the type being edited.
// Each control writes its own field of `Desk.rules`; `refresh` shows the stored values and the controls
// the type and mode call for, never rebuilding one.
//
// Thread contract: main thread.
class QuantityControls : public QWidget {
    Q_OBJECT

public:
    explicit QuantityControls(Desk &desk, QWidget *parent = nullptr);

    void refresh();

    // The parts the tests drive.
    RuleField *quantityField() const { return m_quantity; }
    QComboBox *modeMenu() const { return m_mode; }
    ActionButton *presetButton(StrictnessPreset preset) const { return m_presets.value(preset); }

private:
    QWidget *presetRow();
    QWidget *limitBlock();
    void typeQuantity(const QString &text);

    Desk &m_desk;
    RuleField *m_quantity;
    QComboBox *m_mode;
    RuleNumber *m_upper;
    RuleToggle *m_fill;
    QHash<StrictnessPreset, ActionButton *> m_presets;
    QWidget *m_animal; // the burst block of the animal type
    RuleToggle *m_burstToggle;
    RuleNumber *m_burst;
    QWidget *m_sameAngle; // the same-angle block of the other types that take the limit
    RuleNumber *m_sameAngleRow;
    LinesLabel *m_sameAngleNote;
};
