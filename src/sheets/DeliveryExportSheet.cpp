/*
 * Builds the delivery dialog and keeps it in step with the workspace. Controls write into
 * `m_options` through `edit`, which, like the workspace signals, asks `m_update` for a deferred
 * `refresh`; that recomputes `m_facts` and pushes the result into the widgets. The constructor
 * must create the widgets before its closing `refresh`, which uses them. Exporting hands over
 * `m_facts.choices`, so a pending update is carried out first. The changes dialog is a separate
 * child window that marks `m_options.exportChanges` while it is open.
 */
#include "sheets/DeliveryExportSheet.h"

#include "pages/RuleParts.h"
#include "pages/RulePicker.h"
#include "pages/RuleToggle.h"
#include "sheets/ExportScopeControls.h"
#include "sheets/LabelPresetSetting.h"
#include "sheets/MomentSummary.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/ModalSheet.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/Scrolling.h"
#include "shell/Sheet.h"
#include "shell/SheetHeight.h"
#include "shell/SheetLook.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int padding = 24;
constexpr int spacing = 15;
constexpr int cardPadding = 14;
constexpr int cardSpacing = 11;
constexpr int cornerRadius = 9;
constexpr int countSymbolSide = 15;
// On a low window the options card keeps at least this much height.
constexpr int leastOptionsHeight = 150;

} // namespace

// `m_options` is built from the member `m_request` because the parameter has already been moved
// from. Members initialise in declaration order, so `m_request` has to stay declared above
// `m_options` in the header. The buttons start without a parent and are adopted when a layout of
// this dialog takes them.
DeliveryExportSheet::DeliveryExportSheet(Desk &desk, DeliveryExportRequest request, XMPLabelPreset preset,
    SwitchToSync onSwitchToSync, Export onExport, ChangesSheet::OpenComparison openComparison,
    QWidget *parent)
    : QDialog(parent)
    , m_desk(desk)
    , m_request(std::move(request))
    , m_onSwitchToSync(std::move(onSwitchToSync))
    , m_onExport(std::move(onExport))
    , m_openComparison(std::move(openComparison))
    , m_options(DeliveryOptions::initial(m_request, preset))
    , m_update(this, [this] { refresh(); })
    , m_clear(new ActionButton(QStringLiteral("清空条件")))
    , m_switch(new ActionButton(QStringLiteral("改用 1 秒同步")))
    , m_changes(new ActionButton(QString()))
    , m_notice(new LinesLabel(TextStyle::body, Colors::gold(), LinesLabel::allLines))
    , m_back(new ActionButton(QStringLiteral("返回工作台")))
    , m_export(new ActionButton(QStringLiteral("选择导出位置"), true))
{
    setObjectName(sheetName(Sheet::delivery));
    setWindowTitle(sheetTitle(Sheet::delivery));
    paintAsSheet(*this);
    m_clear->setObjectName(QStringLiteral("delivery-clear"));
    m_switch->setObjectName(QStringLiteral("delivery-switch-sync"));
    m_changes->setObjectName(QStringLiteral("delivery-changes"));
    m_notice->setObjectName(QStringLiteral("delivery-count-notice"));
    m_back->setObjectName(QStringLiteral("delivery-back"));
    m_export->setObjectName(QStringLiteral("delivery-export"));

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);

    auto *header = new QHBoxLayout;
    header->addWidget(
        plainLabel(sheetTitle(Sheet::delivery), textFont(TextStyle::title2, QFont::DemiBold), Colors::ink()),
        0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(m_clear, 0, Qt::AlignVCenter);
    stack->addLayout(header);
    stack->addWidget(buildBanner());
    m_optionsArea = verticalScroller(buildOptions());
    m_optionsArea->setObjectName(QStringLiteral("delivery-options"));
    // Tab goes through the card's controls, which the area scrolls into view; the area is no stop.
    m_optionsArea->setFocusPolicy(Qt::NoFocus);
    stack->addWidget(m_optionsArea);
    stack->addWidget(buildCountLine());
    m_moments = new MomentSummary;
    stack->addWidget(m_moments);
    stack->addWidget(m_changes, 0, Qt::AlignLeft);
    stack->addWidget(m_notice);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_export);
    stack->addLayout(buttons);
    // Has to come after `buildOptions`, which sets `m_card`: both the scroll area and the card
    // inside it are passed by pointer.
    new SheetHeight(
        *this, sheetWidth, SheetHeight::ScrollingPart { m_optionsArea, m_card, leastOptionsHeight });

    // Resets scope, topics and formats in one edit and lets go of the workbench filters. A grid
    // selection stays in force because it lives in the constant `m_request`, and the XMP and
    // verification choices keep their values.
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        edit([](DeliveryOptions &options) {
            options.exportScope = ExportScope {};
            options.preserveOtherFilters = false;
        });
    });
    connect(m_switch, &QAbstractButton::clicked, this, [this] { m_onSwitchToSync(); });
    connect(m_changes, &QAbstractButton::clicked, this, &DeliveryExportSheet::showChanges);
    connect(m_back, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_export, &QAbstractButton::clicked, this, [this] {
        // An edit or workspace change in this same turn may not have reached `m_facts` yet.
        // Refreshing first makes the exported choices match the current options, and `canExport`
        // is tested afterwards because that refresh can turn it off although the button was still
        // enabled when clicked.
        if (m_update.pending())
            refresh();
        if (m_facts.canExport)
            m_onExport(m_facts.choices);
    });
    // The braced list deduces a single element type, so a signal added here must have the same
    // signature as the others.
    for (auto changed : { &Desk::jobChanged, &Desk::photosChanged, &Desk::proposalsChanged,
             &Desk::galleryChanged, &Desk::coverageChanged })
        connect(&desk, changed, this, [this] { m_update.request(); });
    // Runs directly, not through `m_update`, so texts, visibility and `m_facts` are filled in
    // before the constructor returns.
    refresh();
}

// Sets `m_banner` for `refresh`, which shows or hides the whole panel and `m_switch` with it.
QWidget *DeliveryExportSheet::buildBanner()
{
    auto *banner = new RoundedPanel(
        cornerRadius, withAlpha(Colors::gold(), 0.1), QPen(withAlpha(Colors::gold(), 0.32), 1));
    m_banner = banner;
    banner->setObjectName(QStringLiteral("delivery-banner"));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    auto *text = new LinesLabel(TextStyle::caption, withAlpha(Colors::ink(), 0.9), LinesLabel::allLines);
    text->setText(
        QStringLiteral("只为了进 Bridge / Lightroom 调色？无需复制几十 GB 原片，直接 1 秒同步标准 XMP。"));
    row->addWidget(withSymbol(QStringLiteral("bolt.fill"), Colors::gold(), text, 10), 1, Qt::AlignVCenter);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    return banner;
}

// Wires the card's controls to `m_options`: toggles and scope controls get a reader and a writer,
// while the menus and the preset picker are filled by `refresh` and report changes by signal. A
// new control needs both an `edit` on change and a line in `refresh`.
QWidget *DeliveryExportSheet::buildOptions()
{
    m_card = new RoundedPanel(cornerRadius, Colors::canvas());
    m_card->setObjectName(QStringLiteral("delivery-options-card"));
    auto *rows = new QVBoxLayout(m_card);
    rows->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    rows->setSpacing(cardSpacing);

    m_scope = new ExportScopeControls([this] { return m_options.exportScope; },
        [this](const ExportScope &scope) {
            // Capturing the scope by reference works because `edit` calls the change before it
            // returns; a deferred call would need a copy.
            edit([&scope](DeliveryOptions &options) { options.exportScope = scope; });
        });
    rows->addWidget(m_scope);

    m_topics = new ExportChoicesMenu(QStringLiteral("内容主题"));
    m_topics->setObjectName(QStringLiteral("export-topics"));
    m_formats = new ExportChoicesMenu(QStringLiteral("原片格式"));
    m_formats->setObjectName(QStringLiteral("export-formats"));
    for (ExportChoicesMenu *menu : { m_topics, m_formats }) {
        menu->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        rows->addWidget(menu, 0, Qt::AlignLeft);
    }
    connect(m_topics, &ExportChoicesMenu::cleared, this,
        [this] { edit([](DeliveryOptions &options) { options.exportScope.topics.clear(); }); });
    // The key is the topic's integer value that `refresh` put into the menu item, so the cast here
    // undoes the one made there.
    connect(m_topics, &ExportChoicesMenu::toggled, this, [this](const QVariant &key, bool on) {
        edit([topic = Topic(key.toInt()), on](DeliveryOptions &options) {
            if (on)
                options.exportScope.topics.insert(topic);
            else
                options.exportScope.topics.erase(topic);
        });
    });
    // An empty set means no format restriction, so clearing takes all originals again rather than
    // none.
    connect(m_formats, &ExportChoicesMenu::cleared, this,
        [this] { edit([](DeliveryOptions &options) { options.exportScope.formats.clear(); }); });
    // Keys are the upper-cased extensions of `availableFormats`. The facts compare them with
    // upper-cased file extensions, so a lower-case entry in the scope would match no file.
    connect(m_formats, &ExportChoicesMenu::toggled, this, [this](const QVariant &key, bool on) {
        edit([format = key.toString(), on](DeliveryOptions &options) {
            if (on)
                options.exportScope.formats.insert(format);
            else
                options.exportScope.formats.remove(format);
        });
    });

    // One helper serves the boolean options by taking a pointer to the member: with
    // `&DeliveryOptions::verifyHashes`, the reader returns `m_options.verifyHashes` and the writer
    // sets it through `edit`. `field` is captured by value since the parameter is gone once the
    // helper returns, while the toggle keeps its callbacks.
    const auto toggle = [this](const QString &text, bool DeliveryOptions::*field, TextStyle style) {
        return new RuleToggle(
            text, [this, field] { return m_options.*field; },
            [this, field](bool on) { edit([field, on](DeliveryOptions &options) { options.*field = on; }); },
            style);
    };
    m_copyXMP
        = toggle(QStringLiteral("随 RAW 复制已有 XMP"), &DeliveryOptions::copyExistingXMP, TextStyle::body);
    m_copyXMP->setObjectName(QStringLiteral("delivery-copy-xmp"));
    m_writeRatings = toggle(QStringLiteral("星级与颜色另存为标准 Adobe XMP 伴随文件"),
        &DeliveryOptions::writeRatings, TextStyle::body);
    m_writeRatings->setObjectName(QStringLiteral("delivery-write-ratings"));
    rows->addWidget(m_copyXMP);
    rows->addWidget(m_writeRatings);

    // Preset and one-star choice share a row so that `refresh` can hide both when no ratings are
    // written. Hiding leaves their values in `m_options`, so they come back unchanged when ratings
    // are switched on again.
    m_presetRow = new QWidget;
    m_presetRow->setObjectName(QStringLiteral("delivery-preset-row"));
    QHBoxLayout *presetRow = ruleRow(14, m_presetRow);
    m_preset = new RulePicker(QStringLiteral("标签兼容"), TextStyle::caption);
    m_preset->setObjectName(QStringLiteral("delivery-preset"));
    m_oneStar
        = toggle(QStringLiteral("已保留默认 1 星"), &DeliveryOptions::keepDefaultOneStar, TextStyle::caption);
    m_oneStar->setObjectName(QStringLiteral("delivery-one-star"));
    presetRow->addWidget(m_preset);
    presetRow->addWidget(m_oneStar);
    presetRow->addStretch(1);
    rows->addWidget(m_presetRow);
    // A choice here is for this export only; the remembered preset stays as it is.
    connect(m_preset, &RulePicker::chosen, this, [this](const QVariant &value) {
        edit([preset = XMPLabelPreset(value.toInt())](
                 DeliveryOptions &options) { options.labelPreset = preset; });
    });

    m_verify = toggle(
        QStringLiteral("严格 SHA-256 逐字节校验（默认极速模式：同盘秒拷贝 + 字节核验，速度提升 5~10 倍）"),
        &DeliveryOptions::verifyHashes, TextStyle::caption);
    m_verify->setObjectName(QStringLiteral("delivery-verify"));
    rows->addWidget(m_verify);

    // This line and the toggle after it exclude each other: `refresh` shows the line with a grid
    // selection and the toggle only without one.
    m_selection = plainLabel(QString(), textFont(TextStyle::body), Colors::muted());
    m_selection->setObjectName(QStringLiteral("delivery-selection"));
    m_preserve = toggle(QStringLiteral("保留工作台的搜索及其他筛选"), &DeliveryOptions::preserveOtherFilters,
        TextStyle::body);
    m_preserve->setObjectName(QStringLiteral("delivery-preserve"));
    rows->addWidget(m_selection);
    rows->addWidget(m_preserve);
    return m_card;
}

QWidget *DeliveryExportSheet::buildCountLine()
{
    auto *line = new QWidget;
    QHBoxLayout *row = ruleRow(7, line);
    // Symbol and text start empty; `refresh` fills them and gives both the same colour.
    m_countSymbol = new QLabel;
    m_countSymbol->setFixedSize(countSymbolSide, countSymbolSide);
    const QFont headline = textFont(TextStyle::headline);
    m_count = plainLabel(QString(),
        monospacedDigitFont(headline.pixelSize(), QFont::Weight(headline.weight())), Colors::muted());
    m_count->setObjectName(QStringLiteral("delivery-count"));
    row->addWidget(m_countSymbol, 0, Qt::AlignVCenter);
    row->addWidget(m_count, 1, Qt::AlignVCenter);
    return line;
}

// The option changes at once, but `m_facts` and the widgets stay behind until the requested update
// runs. Code that needs current facts right after an edit has to call `refresh` itself, as the
// export button does.
template <class Change> void DeliveryExportSheet::edit(Change change)
{
    change(m_options);
    m_update.request();
}

void DeliveryExportSheet::refresh()
{
    // The facts come first since the rest reads them. `deliveryFacts` masks the XMP choice itself,
    // so clearing the option below leaves `m_facts.choices` correct without a second pass.
    m_facts = deliveryFacts(m_desk, m_request, m_options);
    // Without a RAW original there is no sidecar to copy along; the choice does not wait for one.
    if (!m_facts.hasRAWOriginal)
        m_options.copyExistingXMP = false;

    m_banner->setVisible(m_facts.hasRAWOriginal);
    m_scope->refresh();
    const ExportScope &scope = m_options.exportScope;
    // Items are rebuilt on each pass because workspace changes can add or remove topics; the tick
    // comes from the scope.
    QList<ExportChoicesMenu::Item> topics;
    for (const Topic topic : std::as_const(m_facts.availableTopics))
        topics.append({ int(topic), rawValue(topic), scope.topics.contains(topic) });
    m_topics->setItems(topics);
    QList<ExportChoicesMenu::Item> formats;
    for (const QString &format : std::as_const(m_facts.availableFormats))
        formats.append({ format, format, scope.formats.contains(format) });
    m_formats->setItems(formats);

    // The option was cleared above, not just masked. Limiting the formats to JPG and then lifting
    // the limit therefore enables this toggle again but leaves it off until it is ticked anew.
    m_copyXMP->setEnabled(m_facts.hasRAWOriginal);
    m_copyXMP->refresh();
    m_writeRatings->refresh();
    m_presetRow->setVisible(m_options.writeRatings);
    m_preset->showOptions(labelPresetOptions(), int(m_options.labelPreset));
    m_oneStar->refresh();
    m_verify->refresh();
    m_selection->setVisible(m_request.selection.has_value());
    if (m_request.selection)
        m_selection->setText(DeliveryTexts::selectionLine(int(m_request.selection->size())));
    // The toggle appears only where it can matter: with a selection the other filters are not
    // applied, and filters that pass the complete job narrow nothing. With 200 of 240 photos
    // passing it shows, with 240 of 240 it hides.
    m_preserve->setVisible(!m_request.selection && m_facts.narrowedByOtherFilters);
    m_preserve->refresh();

    // The colour follows the files, not the photos: matching photos that yield 0 files stay muted.
    const QColor countColor = m_facts.originalFileCount >= 1 ? Colors::mint() : Colors::muted();
    m_countSymbol->setPixmap(
        Symbols::icon(QStringLiteral("folder.badge.checkmark"), countColor, countSymbolSide)
            .pixmap(countSymbolSide, countSymbolSide));
    m_count->setText(DeliveryTexts::countLine(int(m_facts.matchingPhotos.size()), m_facts.originalFileCount));
    // The palette is copied, changed in one role and set back, so its other roles stay as they
    // were.
    QPalette palette = m_count->palette();
    palette.setColor(QPalette::WindowText, countColor);
    m_count->setPalette(palette);

    m_moments->setVisible(m_facts.showsMoments);
    m_moments->present(m_facts.momentRows, m_facts.fullDelivery);
    m_changes->setVisible(m_facts.changeCount > 0);
    if (m_facts.changeCount > 0)
        m_changes->setText(DeliveryTexts::changesButton(m_facts.changeCount));
    m_notice->setVisible(m_facts.countNotice.has_value());
    m_notice->setText(m_facts.countNotice.value_or(QString()));
    m_export->setEnabled(m_facts.canExport);
}

// `m_changesSheet` is a QPointer that turns null when the dialog is deleted, so the guard blocks a
// second dialog and lifts by itself afterwards.
void DeliveryExportSheet::showChanges()
{
    if (m_changesSheet)
        return;
    // Set directly rather than through `edit`: `deliveryFacts` does not read this flag, so no
    // refresh is due.
    m_options.exportChanges = true;
    auto *sheet = new ChangesSheet(m_desk, m_openComparison);
    // Setting a parent without flags would turn the dialog into an embedded child widget. Passing
    // its own flags plus `Qt::Dialog` keeps it a separate window.
    sheet->setParent(this, sheet->windowFlags() | Qt::Dialog);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    makeModalSheet(*sheet);
    m_changesSheet = sheet;
    // `finished` comes for accept and reject alike, so either way of leaving resets the flag.
    connect(sheet, &QDialog::finished, this, [this] { m_options.exportChanges = false; });
    // `open` returns at once instead of waiting for the dialog, so the pointer and the connection
    // have to be in place before it.
    sheet->open();
}
