/*
 * Shows the watermark part of the publishing settings and writes the user's changes back. The
 * model holds the truth and the controls only mirror it: a click, a typed text or a slider move
 * goes through `edit` into the model, and the model's `settingsChanged` brings `refresh`, which
 * sets the controls from the settings again. The round trip does not loop, because the picker and
 * the sliders are updated through setters that emit nothing. Which rows are visible follows from
 * the kind alone.
 */
#include "publish/ui/PublishWatermarkSection.h"

#include "model/EnumText.h"
#include "model/FilePath.h"
#include "pages/RuleField.h"
#include "publish/PublishStudioModel.h"
#include "shell/MiddleElidedLabel.h"
#include "publish/ui/PublishChoosers.h"
#include "publish/ui/PublishSection.h"
#include "publish/ui/PublishStudioTexts.h"
#include "publish/ui/SegmentedPicker.h"
#include "publish/ui/SliderRow.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/FolderPanel.h"
#include "shell/MainView.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double cellRadius = 5;
constexpr int gridGap = 4;
constexpr int slidersWidth = 200;

} // namespace

AnchorCell::AnchorCell(PublishAnchor anchor, QWidget *parent)
    : QAbstractButton(parent)
    , m_anchor(anchor)
{
    setObjectName(QStringLiteral("publish-anchor-") + rawValue(anchor));
    setText(PublishStudioTexts::anchorMark(anchor));
    setAccessibleName(PublishStudioTexts::anchorName(anchor));
    setToolTip(QStringLiteral("水印位置"));
    setFont(systemFont(15, QFont::Medium));
    setFixedSize(cellWidth, cellHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Called for each cell on every refresh, so also at each step of a slider drag. The early return
// keeps unchanged cells from repainting: moving the choice from one position to another repaints
// two.
void AnchorCell::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    update();
}

void AnchorCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor gold = Colors::gold();
    if (m_chosen)
        paintRoundedCard(painter, rect(), cellRadius, withAlpha(gold, 0.22), QPen(gold, 1));
    else
        paintRoundedCard(painter, rect(), cellRadius, Colors::panel(), QPen(Colors::edgeColor(), 1));
    // The ring has no fill and uses the same rectangle, so it replaces the card's outline but
    // leaves its colour visible. It has to come after the card, which would otherwise cover it.
    if (hasFocus())
        paintRoundedCard(painter, rect(), cellRadius, Qt::NoBrush, QPen(Colors::focusRing(), 1));
    painter.setPen(m_chosen ? gold : Colors::muted());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// Members are initialised in the order the header declares them, so `m_logoName` and
// `m_chooseLogo` must stay declared before `m_logoRow`, which takes both. The picker's titles must
// stand in the order of the `Kind` values, since a segment's index is turned into a kind and back.
// The model and the view are kept by reference and must outlive the section.
PublishWatermarkSection::PublishWatermarkSection(PublishStudioModel &model, MainView &view, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_view(view)
    , m_kind(new SegmentedPicker({ PublishStudioTexts::kindTitle(WatermarkConfig::Kind::none),
          PublishStudioTexts::kindTitle(WatermarkConfig::Kind::text),
          PublishStudioTexts::kindTitle(WatermarkConfig::Kind::image) }))
    , m_text(new RuleField([&model] { return model.settings().watermark.text; },
          [this](const QString &text) { edit([&](WatermarkConfig &mark) { mark.text = text; }); }))
    , m_logoName(new MiddleElidedLabel(textFont(TextStyle::callout), Colors::muted()))
    , m_chooseLogo(new ActionButton(QStringLiteral("选择 PNG")))
    , m_logoRow(trailingRow(m_logoName, m_chooseLogo, 8))
    , m_placement(new QWidget)
    , m_scale(new SliderRow(QStringLiteral("大小"), 0.05, 0.4))
    , m_opacity(new SliderRow(QStringLiteral("不透明度"), 0.1, 1.0))
{
    setObjectName(QStringLiteral("publish-watermark"));
    m_kind->setAccessibleName(QStringLiteral("水印"));
    m_text->setPlaceholderText(QStringLiteral("水印文字"));
    m_text->setAccessibleName(QStringLiteral("水印文字"));

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(gridGap);
    // The order of the cases decides the layout, three to a row: index 4 lands in row 1, column 1,
    // the centre, and index 5 in row 1, column 2.
    const QList<PublishAnchor> &anchors = allCases<PublishAnchor>();
    for (int i = 0; i < anchors.size(); ++i) {
        auto *cell = new AnchorCell(anchors[i]);
        m_cells.append(cell);
        grid->addWidget(cell, i / 3, i % 3, Qt::AlignCenter);
        // The anchor is captured by value because the handler runs long after the loop. The click
        // does not light the cell itself; `refresh` does that once the model has the new anchor.
        connect(cell, &QAbstractButton::clicked, this,
            [this, anchor = anchors[i]] { edit([&](WatermarkConfig &mark) { mark.anchor = anchor; }); });
    }
    auto *sliders = new QWidget;
    sliders->setMaximumWidth(slidersWidth);
    auto *sliderColumn = new QVBoxLayout(sliders);
    sliderColumn->setContentsMargins(0, 0, 0, 0);
    sliderColumn->setSpacing(8);
    sliderColumn->addWidget(m_scale);
    sliderColumn->addWidget(m_opacity);
    auto *placement = new QHBoxLayout(m_placement);
    placement->setContentsMargins(0, 0, 0, 0);
    placement->setSpacing(18);
    placement->addLayout(grid);
    // The sliders take the spare width until they reach their maximum; the stretch after them
    // absorbs the rest, so the group stays at the left.
    placement->addWidget(sliders, 1, Qt::AlignTop);
    placement->addStretch(0);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(sectionTitle(QStringLiteral("水印")));
    column->addWidget(m_kind);
    column->addWidget(m_text);
    column->addWidget(m_logoRow);
    column->addWidget(m_placement);

    // The reverse of the cast in `refresh`: segment 2 becomes the third case. Only the kind is
    // written, so the text and the logo path are still there when the user switches back.
    connect(m_kind, &SegmentedPicker::chosen, this, [this](int index) {
        edit([&](WatermarkConfig &mark) { mark.kind = allCases<WatermarkConfig::Kind>().value(index); });
    });
    connect(m_chooseLogo, &QAbstractButton::clicked, this, &PublishWatermarkSection::chooseLogo);
    connect(m_scale, &SliderRow::moved, this,
        [this](double value) { edit([&](WatermarkConfig &mark) { mark.scale = value; }); });
    connect(m_opacity, &SliderRow::moved, this,
        [this](double value) { edit([&](WatermarkConfig &mark) { mark.opacity = value; }); });
    connect(&m_model, &PublishStudioModel::settingsChanged, this, &PublishWatermarkSection::refresh);
    // Nothing has been signalled for the values the model already holds, so the first fill is done
    // by hand.
    refresh();
}

// Works on a copy of all the settings, so whatever `change` leaves alone goes back as it was.
// `change` runs before this returns, which is why the callers' lambdas may capture their locals by
// reference.
void PublishWatermarkSection::edit(const std::function<void(WatermarkConfig &)> &change)
{
    PublishSettings settings = m_model.settings();
    change(settings.watermark);
    m_model.setSettings(settings);
}

void PublishWatermarkSection::chooseLogo()
{
    const std::optional<FolderPanel::Choice> choice
        = m_view.folderPanel().choose(window(), PublishChoosers::logo());
    // A cancelled chooser leaves the present logo in place.
    if (!choice)
        return;
    // A confirmed choice without a file clears the path, and the row then shows the text for no
    // logo.
    const std::optional<QString> path = choice->folders.isEmpty()
        ? std::nullopt
        : std::optional<QString>(choice->folders.first().toLocalFile());
    edit([&](WatermarkConfig &mark) { mark.imagePath = path; });
}

void PublishWatermarkSection::refresh()
{
    const WatermarkConfig &mark = m_model.settings().watermark;
    m_kind->setCurrent(int(mark.kind));
    m_text->setVisible(mark.kind == WatermarkConfig::Kind::text);
    // Done even while the field is hidden, so it has the current text when it appears.
    m_text->refresh();
    m_logoRow->setVisible(mark.kind == WatermarkConfig::Kind::image);
    m_logoName->setText(
        mark.imagePath ? FilePath::lastComponent(*mark.imagePath) : QStringLiteral("未选择 Logo"));
    m_placement->setVisible(mark.kind != WatermarkConfig::Kind::none);
    for (AnchorCell *cell : std::as_const(m_cells))
        cell->setChosen(cell->anchor() == mark.anchor);
    // A stored value outside the slider's range is shown but not corrected: a scale of 0.5 reads
    // "50%" with the knob at the 0.4 end, and the model keeps 0.5.
    m_scale->showValue(mark.scale);
    m_opacity->showValue(mark.opacity);
}
