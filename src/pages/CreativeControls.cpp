/*
 * Builds the pickers and the one toggle for creative frames and keeps them in step with the rules.
 * A pick travels as an int in a QVariant, is cast back to its enumeration and lands in one rule
 * field through `editRules`. `refresh` goes the other way: it reads the desk's rules and selected
 * type and fills the controls again. The constructor ends with it, so it needs the controls to
 * exist first.
 */
#include "pages/CreativeControls.h"

#include "pages/RuleParts.h"
#include "pages/RulePicker.h"
#include "pages/RuleTitles.h"
#include "pages/RuleToggle.h"
#include "workspace/Desk.h"

#include <QVBoxLayout>

namespace {

QList<std::pair<QString, QVariant>> creativeOptions()
{
    QList<std::pair<QString, QVariant>> options;
    for (CreativeMode mode : allCases<CreativeMode>())
        options.append({ RuleTitles::option(mode), int(mode) });
    return options;
}

// The detail titles are the modes' own texts.
QList<std::pair<QString, QVariant>> detailOptions()
{
    QList<std::pair<QString, QVariant>> options;
    for (DetailMode mode : allCases<DetailMode>())
        options.append({ rawValue(mode), int(mode) });
    return options;
}

// A picker that writes its choice into the rules through `store`.
template <class Mode>
RulePicker *picker(Desk &desk, const QString &title, void (*store)(Rules &, Mode), QWidget *parent)
{
    auto *picker = new RulePicker(title, TextStyle::body, parent);
    // `store` is captured by value because the parameter dies when this function returns, while
    // `desk` must outlive `parent`, whose destruction ends the connection.
    QObject::connect(picker, &RulePicker::chosen, parent, [&desk, store](const QVariant &value) {
        editRules(desk, [&](Rules &rules) { store(rules, Mode(value.toInt())); });
    });
    return picker;
}

} // namespace

CreativeControls::CreativeControls(Desk &desk, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
{
    // `CreativeMode` is spelled out because a lambda turns into the function pointer `store` needs
    // only when the template argument isn't deduced from it.
    m_blur = picker<CreativeMode>(
        desk, RuleTitles::blur(desk.selectedType()), [](Rules &r, CreativeMode m) { r.blur = m; }, this);
    m_bw = picker<CreativeMode>(
        desk, QStringLiteral("黑白照片"), [](Rules &r, CreativeMode m) { r.bw = m; }, this);
    m_highKey = picker<CreativeMode>(
        desk, QStringLiteral("高调逆光 / 剪影"), [](Rules &r, CreativeMode m) { r.highKey = m; }, this);
    // Made without a parent, unlike the pickers, so it relies on being added to the stack below.
    m_bothVersions = new RuleToggle(
        QStringLiteral("同画面的彩色和黑白都留"), [&desk] { return desk.rules().bothVersions; },
        [&desk](bool on) { editRules(desk, [on](Rules &rules) { rules.bothVersions = on; }); });
    m_details = picker<DetailMode>(
        desk, QStringLiteral("静物与细节"), [](Rules &r, DetailMode m) { r.details = m; }, this);
    m_emptyScenes = picker<DetailMode>(
        desk, QStringLiteral("空镜与场地"), [](Rules &r, DetailMode m) { r.emptyScenes = m; }, this);

    QVBoxLayout *stack = ruleStack(8, this);
    // The list type is named because the braces mix two pointer types; their order is the order on
    // screen.
    for (QWidget *control : std::initializer_list<QWidget *> {
             m_blur, m_bw, m_highKey, m_bothVersions, m_details, m_emptyScenes })
        stack->addWidget(control);
    refresh();
}

void CreativeControls::refresh()
{
    const Rules &rules = m_desk.rules();
    const ShootingType type = m_desk.selectedType();
    using enum ShootingType;

    m_blur->setTitle(RuleTitles::blur(type));
    m_blur->showOptions(creativeOptions(), int(rules.blur));
    m_bw->showOptions(creativeOptions(), int(rules.bw));
    // A wedding hides this picker and shows details and empty scenes; a wedding portrait shows
    // this one and details; an event shows empty scenes alone.
    m_highKey->setVisible(type == landscape || type == portrait || type == weddingPortrait);
    // An unset `highKey` is displayed as standard; the optional gains a value through its picker's
    // lambda.
    m_highKey->showOptions(creativeOptions(), int(rules.highKey.value_or(CreativeMode::standard)));
    m_bothVersions->refresh();
    m_details->setVisible(type == wedding || type == weddingPortrait || type == commerce);
    m_details->showOptions(detailOptions(), int(rules.details));
    m_emptyScenes->setVisible(type == wedding || type == event);
    m_emptyScenes->showOptions(detailOptions(), int(rules.emptyScenes.value_or(DetailMode::normal)));
}
