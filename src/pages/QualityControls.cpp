/*
 * Shows the desk's technical rules and writes choices back to it. The controls keep no rules of
 * their own: an edit goes through editRules() to the desk, and refresh() reads the desk again to
 * set visibility, titles and options. Nothing here listens to the desk, so refresh() has to be
 * called after the rules or the type change.
 */
#include "pages/QualityControls.h"

#include "model/ShootingTypeCapabilities.h"
#include "pages/RuleParts.h"
#include "pages/RulePicker.h"
#include "pages/RuleTitles.h"
#include "pages/RuleToggle.h"
#include "workspace/Desk.h"

#include <QVBoxLayout>

namespace {

// Automatic, keep, review and exclude; ignore only while it is the current mode.
QList<std::pair<QString, QVariant>> technicalOptions(QualityMode current)
{
    QList<std::pair<QString, QVariant>> options;
    for (QualityMode mode : allCases<QualityMode>()) {
        // The current mode must be among the options, or the picker would have no entry for the
        // stored value.
        if (mode != QualityMode::ignore || current == QualityMode::ignore)
            options.append({ RuleTitles::option(mode), int(mode) });
    }
    return options;
}

} // namespace

QualityControls::QualityControls(Desk &desk, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
{
    const ShootingType type = desk.selectedType();
    m_eyes = qualityPicker(QStringLiteral("明显眨眼"), &QualityRules::eyes);
    // The toggle reads an unset value as off and stores an explicit true or false once it is used.
    m_groupFaces = new RuleToggle(
        QStringLiteral("大合影高清查闭眼（更准，扫大合影略慢）"),
        [&desk] { return desk.rules().inspectGroupFaces.value_or(false); },
        [&desk](bool on) { editRules(desk, [on](Rules &rules) { rules.inspectGroupFaces = on; }); });
    m_focus = qualityPicker(RuleTitles::focus(type), &QualityRules::focus);
    m_exposure = qualityPicker(RuleTitles::exposure(type), &QualityRules::exposure);
    m_misfire = qualityPicker(QStringLiteral("空拍和误拍"), &QualityRules::misfire);

    QVBoxLayout *stack = ruleStack(8, this);
    for (QWidget *control :
        std::initializer_list<QWidget *> { m_eyes, m_groupFaces, m_focus, m_exposure, m_misfire })
        stack->addWidget(control);
    // The pickers are created without options; this first call fills them.
    refresh();
}

// Makes a picker for one field of QualityRules. The member pointer lets the four pickers share
// this code: with &QualityRules::focus a choice changes technical.focus alone.
RulePicker *QualityControls::qualityPicker(const QString &title, QualityMode QualityRules::*key)
{
    auto *picker = new RulePicker(title, TextStyle::body, this);
    connect(picker, &RulePicker::chosen, this, [this, key](const QVariant &value) {
        editRules(m_desk, [&](Rules &rules) {
            // Starts from the rules in force and changes one field, so the other modes are stored
            // as they were shown.
            QualityRules technical = rules.quality();
            technical.*key = QualityMode(value.toInt());
            rules.technicalRules = technical;
        });
    });
    return picker;
}

void QualityControls::refresh()
{
    const QualityRules technical = m_desk.rules().quality();
    const ShootingType type = m_desk.selectedType();

    m_eyes->setVisible(supportsPeopleEyes(type));
    m_groupFaces->setVisible(supportsHighResGroupEyes(type));
    m_groupFaces->refresh();
    m_focus->setTitle(RuleTitles::focus(type));
    m_exposure->setTitle(RuleTitles::exposure(type));
    const std::pair<RulePicker *, QualityMode> pickers[] = { { m_eyes, technical.eyes },
        { m_focus, technical.focus }, { m_exposure, technical.exposure }, { m_misfire, technical.misfire } };
    // Built anew each time because the list depends on the mode: once a picker leaves ignore, the
    // next refresh drops that entry.
    for (const auto &[picker, mode] : pickers)
        picker->showOptions(technicalOptions(mode), int(mode));
}
