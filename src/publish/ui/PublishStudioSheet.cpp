/*
 * Puts the studio's panels together around one model and decides what follows when that model
 * changes. The panels do not call each other: each gets a reference to the model, and its signals
 * lead to storing the settings, drawing the preview again or updating the counts in the header.
 * The model belongs to the sheet, while the panels hold plain references to it, so it has to be
 * made before them and outlive them. Settings are stored at each change, at a hide and again at
 * destruction.
 */
#include "publish/ui/PublishStudioSheet.h"

#include "publish/PublishStudioModel.h"
#include "publish/ui/PublishSettingsPanel.h"
#include "publish/ui/PublishSourcePanel.h"
#include "publish/ui/PublishStudioFooter.h"
#include "publish/ui/PublishStudioTexts.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/Divider.h"
#include "shell/PlainLabel.h"
#include "shell/Scrolling.h"
#include "shell/TextStyle.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

// The initialisers run in the order of the members in the class, so `m_model` must stay declared
// before the panels that are built from `*m_model`. The scroll area starts as null because it is
// made in the body, around the finished settings panel.
PublishStudioSheet::PublishStudioSheet(
    MainView &view, PublishPipeline::RunServices engine, RevealItem openFolder, QWidget *parent)
    : QDialog(parent)
    , m_model(std::make_unique<PublishStudioModel>(std::move(engine)))
    , m_counts(plainLabel(
          QString(), monospacedDigitFont(textFont(TextStyle::callout).pixelSize()), Colors::muted()))
    , m_close(new ActionButton(QStringLiteral("关闭")))
    , m_sources(new PublishSourcePanel(*m_model, view))
    , m_settingsArea(nullptr)
    , m_settings(new PublishSettingsPanel(*m_model, view))
    , m_footer(new PublishStudioFooter(*m_model, std::move(openFolder)))
{
    setObjectName(QStringLiteral("sheet-publishStudio"));
    setWindowTitle(QStringLiteral("发布台"));
    setFixedSize(sheetWidth, sheetHeight);
    // The window's own dark ground: the canvas, ink text.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colors::canvas());
    palette.setColor(QPalette::WindowText, Colors::ink());
    setPalette(palette);

    m_settingsArea = verticalScroller(m_settings);
    m_settingsArea->setObjectName(QStringLiteral("publish-settings-area"));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_sources);
    body->addWidget(divider(Qt::Vertical));
    body->addWidget(m_settingsArea, 1);

    auto *footer = new QWidget;
    auto *footerPadding = new QVBoxLayout(footer);
    footerPadding->setContentsMargins(22, 14, 22, 14);
    footerPadding->addWidget(m_footer);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(header());
    stack->addWidget(divider());
    stack->addLayout(body, 1);
    stack->addWidget(divider());
    stack->addWidget(footer);

    // "开始导出" is the default action: Return presses it wherever the focus is (a text field, the list).
    for (const QKeySequence &key : { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }) {
        auto *shortcut = new QShortcut(key, this);
        // `click` does nothing on a disabled button, so Return has no effect while the model
        // cannot start. The main key and the one on the keypad are separate keys, hence the two
        // shortcuts.
        connect(shortcut, &QShortcut::activated, m_footer->startButton(), &QAbstractButton::click);
    }
    // Rejecting hides the dialog, which leads to `hideEvent` and so stores the settings.
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);

    // Reactions to the model's changes; none for the values it starts with.
    connect(m_model.get(), &PublishStudioModel::settingsChanged, m_model.get(), [model = m_model.get()] {
        model->persist();
        model->refreshPreview();
    });
    connect(m_model.get(), &PublishStudioModel::selectedSourceIDChanged, m_model.get(),
        &PublishStudioModel::refreshPreview);
    connect(m_model.get(), &PublishStudioModel::previewTargetChanged, m_model.get(),
        &PublishStudioModel::refreshPreview);
    connect(m_model.get(), &PublishStudioModel::sourcesChanged, this, &PublishStudioSheet::showCounts);
    connect(m_model.get(), &PublishStudioModel::settingsChanged, this, &PublishStudioSheet::showCounts);
    // Fills the label once, since the signals above fire only on later changes.
    showCounts();
}

// However the sheet went, its settings and output folder are kept. The views that read the model go
// before it does.
PublishStudioSheet::~PublishStudioSheet()
{
    m_model->persist();
    // Left to itself, `m_model` would be destroyed right after this body, and the base class would
    // delete the child widgets only after that, with their references already dangling. Only
    // direct children are listed: deeper ones go with their parents and would otherwise be deleted
    // twice.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

// Uses `m_counts` and `m_close`, so both must exist before the call. The returned widget has no
// parent yet; the caller's layout gives it one.
QWidget *PublishStudioSheet::header()
{
    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(3);
    text->addWidget(plainLabel(QStringLiteral("发布台"), systemFont(24, QFont::DemiBold), Colors::ink()));
    text->addWidget(plainLabel(QStringLiteral("选好成片 → 勾平台 → 一键出图。原图不动，只写新文件。"),
        textFont(TextStyle::caption), Colors::muted()));

    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(22, 16, 22, 16);
    row->setSpacing(12);
    row->addLayout(text);
    row->addStretch(1);
    row->addWidget(m_counts, 0, Qt::AlignBottom);
    row->addWidget(m_close, 0, Qt::AlignBottom);
    m_counts->setObjectName(QStringLiteral("publish-counts"));
    m_close->setObjectName(QStringLiteral("publish-close"));
    return header;
}

void PublishStudioSheet::showCounts()
{
    m_counts->setText(PublishStudioTexts::counts(int(m_model->sources().size()), m_model->outputCount()));
}

void PublishStudioSheet::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised, and stores
    // nothing. Hides made by the program, closing among them, do.
    if (!event->spontaneous())
        m_model->persist();
}
