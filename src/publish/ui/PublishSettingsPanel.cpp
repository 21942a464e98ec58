/*
 * Lays out the settings controls and ties each of them to the studio's model. A change goes from
 * the control through `edit`, which writes a whole settings value to the model; `settingsChanged`
 * then leads to `refresh`, which shows the model's values in the controls. The project name and
 * the output folder bypass `edit` and have signals of their own.
 */
#include "publish/ui/PublishSettingsPanel.h"

#include "model/EnumText.h"
#include "pages/RuleField.h"
#include "publish/PublishStudioModel.h"
#include "shell/MiddleElidedLabel.h"
#include "publish/ui/PublishChoosers.h"
#include "publish/ui/PublishPlatformList.h"
#include "publish/ui/PublishPreviewSection.h"
#include "publish/ui/PublishSection.h"
#include "publish/ui/PublishStudioTexts.h"
#include "publish/ui/PublishWatermarkSection.h"
#include "publish/ui/SegmentedPicker.h"
#include "publish/ui/SliderRow.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/FolderPanel.h"
#include "shell/MainView.h"
#include "shell/PlainLabel.h"
#include "shell/TextStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int sectionSpacing = 18;
constexpr int namingFontPixels = 12;

// A section's parts stacked leading-aligned `spacing` apart.
QWidget *section(const QList<QWidget *> &parts, int spacing)
{
    auto *group = new QWidget;
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget *part : parts)
        column->addWidget(part);
    return group;
}

// The titles follow the order of `allCases`, so a segment's index can be turned back into its
// layout when one is chosen.
QStringList fitTitles()
{
    QStringList titles;
    for (PublishFit fit : allCases<PublishFit>())
        titles.append(PublishStudioTexts::fitTitle(fit));
    return titles;
}

} // namespace

// The fields' callbacks read the model each time they run and hold it by reference, as the panel
// does, so the model must outlive the panel.
PublishSettingsPanel::PublishSettingsPanel(PublishStudioModel &model, MainView &view, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_view(view)
    , m_preview(new PublishPreviewSection(model))
    , m_platforms(new PublishPlatformList)
    , m_fit(new SegmentedPicker(fitTitles()))
    , m_fitExplanation(plainLabel(QString(), textFont(TextStyle::caption), Colors::muted()))
    , m_watermark(new PublishWatermarkSection(model, view))
    , m_project(new RuleField([&model] { return model.projectName(); },
          [&model](const QString &name) { model.setProjectName(name); }))
    , m_folder(new MiddleElidedLabel(textFont(TextStyle::caption), Colors::muted()))
    , m_changeFolder(new ActionButton(QStringLiteral("更改")))
    , m_quality(new SliderRow(QStringLiteral("画质"), 0.6, 1.0))
    , m_stripLocation(new QCheckBox(QStringLiteral("去 GPS")))
    , m_naming(new RuleField([&model] { return model.settings().naming; },
          [this](
              const QString &naming) { edit([&](PublishSettings &settings) { settings.naming = naming; }); }))
{
    setObjectName(QStringLiteral("publish-settings"));
    m_fit->setAccessibleName(QStringLiteral("构图"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(sectionSpacing);
    column->addWidget(m_preview);
    column->addWidget(
        section({ sectionTitle(QStringLiteral("平台规格"), QStringLiteral("可多选")), m_platforms }, 8));
    column->addWidget(section({ sectionTitle(QStringLiteral("构图处理")), m_fit, m_fitExplanation }, 8));
    column->addWidget(m_watermark);
    column->addWidget(outputSection());
    column->addStretch(1);

    connect(m_platforms, &PublishPlatformList::toggled, this, [this](PublishTarget target) {
        edit([&](PublishSettings &settings) {
            // `erase` returns how many elements it removed: 1 when the target was chosen, which is
            // then the whole change, and 0 when it was not, which leads to the insertion. One
            // click therefore flips one target, and the last one can be removed too.
            if (!settings.targets.erase(target))
                settings.targets.insert(target);
        });
    });
    connect(m_fit, &SegmentedPicker::chosen, this, [this](int index) {
        // `value` gives the default value for an index out of range, where `at` would assert.
        edit([&](PublishSettings &settings) { settings.fit = allCases<PublishFit>().value(index); });
    });
    connect(m_changeFolder, &QAbstractButton::clicked, this, &PublishSettingsPanel::chooseOutput);
    connect(m_quality, &SliderRow::moved, this,
        [this](double value) { edit([&](PublishSettings &settings) { settings.quality = value; }); });
    // `clicked` comes from the user only. `toggled` would also fire for the `setChecked` in
    // `refresh` and write the value back to the model.
    connect(m_stripLocation, &QAbstractButton::clicked, this,
        [this](bool checked) { edit([&](PublishSettings &settings) { settings.stripLocation = checked; }); });
    connect(&m_model, &PublishStudioModel::settingsChanged, this, &PublishSettingsPanel::refresh);
    // The project name is not part of the settings, so `refresh` leaves this field alone and it
    // needs its own connection.
    connect(&m_model, &PublishStudioModel::projectNameChanged, m_project, &RuleField::refresh);
    connect(&m_model, &PublishStudioModel::outputRootChanged, this, &PublishSettingsPanel::showOutputRoot);
    // Fills the controls once by hand, as the connections above act only on later changes.
    refresh();
    showOutputRoot();
}

// Call it once, from the constructor: it sets up fields that already exist and moves them into the
// new section, which becomes part of the panel's column.
QWidget *PublishSettingsPanel::outputSection()
{
    m_project->setPlaceholderText(QStringLiteral("项目名（用于命名和子目录）"));
    m_project->setAccessibleName(QStringLiteral("项目名"));
    m_naming->setPlaceholderText(QStringLiteral("命名，支持 {project} {platform} {index} {date}"));
    m_naming->setAccessibleName(QStringLiteral("命名"));
    m_naming->setFont(monospacedDigitFont(namingFontPixels));
    m_changeFolder->setAccessibleName(QStringLiteral("更改输出目录"));

    return section(
        { sectionTitle(QStringLiteral("输出")), m_project, trailingRow(m_folder, m_changeFolder, 8),
            trailingRow(m_quality, m_stripLocation, 12), m_naming },
        10);
}

// Works on a fresh copy of the model's settings, so a change to one field keeps the others: moving
// the quality from 0.9 to 0.8 hands back the same targets, layout and naming. `change` runs before
// this returns, which is why callers may capture their locals by reference.
void PublishSettingsPanel::edit(const std::function<void(PublishSettings &)> &change)
{
    PublishSettings settings = m_model.settings();
    change(settings);
    m_model.setSettings(settings);
}

void PublishSettingsPanel::chooseOutput()
{
    const std::optional<FolderPanel::Choice> choice
        = m_view.folderPanel().choose(window(), PublishChoosers::outputFolder());
    // Without a choice, or with an empty one, the output folder stays as it was. Only the first
    // folder counts.
    if (choice && !choice->folders.isEmpty())
        m_model.setOutputRoot(choice->folders.first());
}

void PublishSettingsPanel::refresh()
{
    const PublishSettings &settings = m_model.settings();
    m_platforms->setChosen(settings.targets);
    // Here the picker's index is the enum's number, while the `chosen` handler uses the index as a
    // place in `allCases`. Both agree as long as the enum's values run from 0 in that order.
    m_fit->setCurrent(int(settings.fit));
    m_fitExplanation->setText(PublishStudioTexts::fitExplanation(settings.fit));
    m_quality->showValue(settings.quality);
    m_stripLocation->setChecked(settings.stripLocation);
    m_naming->refresh();
}

void PublishSettingsPanel::showOutputRoot()
{
    // `toLocalFile` drops the URL's scheme and gives an empty text for a URL that is not a local
    // file.
    m_folder->setText(m_model.outputRoot().toLocalFile());
}
