#pragma once

#include "model/Rules.h"

#include <QWidget>

class Desk;
class RulePicker;
class RuleToggle;

// Card ③ of the rules form: where a photo goes for each technical fault, and the high-resolution eye
// check of group portraits. A technical choice stores the whole `technicalRules` (all automatic while
// unset) with the one mode changed; "不拦截" is offered only while it is the current mode. Which controls
// show, and their titles, follow the type being edited; hidden ones keep their values.
//
// Thread contract: main thread.
class QualityControls : public QWidget {
    Q_OBJECT

public:
    explicit QualityControls(Desk &desk, QWidget *parent = nullptr);

    void refresh();

private:
    RulePicker *qualityPicker(const QString &title, QualityMode QualityRules::*key);

    Desk &m_desk;
    RulePicker *m_eyes;
    RuleToggle *m_groupFaces;
    RulePicker *m_focus;
    RulePicker *m_exposure;
    RulePicker *m_misfire;
};
