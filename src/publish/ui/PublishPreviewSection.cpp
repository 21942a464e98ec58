/*
 * Shows the model's preview image with a header of badge and ratio chips and a caption below. Five
 * model signals lead to one `refresh`, which reads everything from the model again and hides the
 * section when the source or the target is missing. A chip's click only writes the preview target
 * to the model; the chip lights up when the model's signal brings `refresh` round. The picture box
 * switches between image and spinner by whether the image is null.
 */
#include "publish/ui/PublishPreviewSection.h"

#include "model/FilePath.h"
#include "pages/Capsule.h"
#include "publish/PublishStudioModel.h"
#include "shell/MiddleElidedLabel.h"
#include "publish/ui/PublishStudioTexts.h"
#include "sheets/Spinner.h"
#include "shell/Colors.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double boxRadius = 9;
constexpr int spinnerSide = 22;
constexpr int chipPaddingX = 7;
constexpr int chipPaddingY = 3;

QFont chipFont()
{
    return monospacedDigitFont(textFont(TextStyle::caption2).pixelSize(), QFont::Medium);
}

} // namespace

// The fixed size policy holds the chip at its `sizeHint`, so the header's stretch takes the spare
// width.
RatioChip::RatioChip(PublishTarget target, QWidget *parent)
    : QAbstractButton(parent)
    , m_target(target)
{
    setObjectName(QStringLiteral("publish-chip-") + rawValue(target));
    setText(PublishTargets::spec(target).ratio());
    setAccessibleName(PublishTargets::title(target));
    setFont(chipFont());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// `refresh` calls this for each chip on every model change; the early return limits repainting to
// the chips whose state differs.
void RatioChip::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    update();
}

// The text plus the capsule's padding on both sides: a ratio 20 wide and 14 high gives a chip of
// 34 × 20.
QSize RatioChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(text()) + 2 * chipPaddingX, metrics.height() + 2 * chipPaddingY };
}

void RatioChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor gold = Colors::gold();
    if (m_active)
        paintCapsule(painter, rect(), withAlpha(gold, 0.22), QPen(withAlpha(gold, 0.5), 1));
    else
        paintCapsule(painter, rect(), Colors::panel(), QPen(Colors::edgeColor(), 1));
    // The focus ring goes over the state's capsule without a fill, so an active chip keeps its
    // gold ground while focused.
    if (hasFocus())
        paintCapsule(painter, rect(), Qt::NoBrush, QPen(Colors::focusRing(), 1));
    painter.setPen(m_active ? gold : Colors::muted());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

PreviewBox::PreviewBox(QWidget *parent)
    : QWidget(parent)
    , m_spinner(new Spinner(spinnerSide, this))
{
    setObjectName(QStringLiteral("publish-preview-box"));
    setFixedHeight(boxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// A null image means that there is no picture yet: it clears the old one and brings the spinner
// back.
void PreviewBox::setImage(const QImage &image)
{
    m_image = image;
    m_spinner->setVisible(image.isNull());
    update();
}

// Takes the smaller of the two scales so that both sides fit. In a box of 300 × 196 the room is
// 284 × 180; a picture of 1242 × 1656 allows 0.229 across and 0.109 down, so it is drawn 135 × 180
// with its top left at (82.5, 8). The scale may exceed 1: a picture of 90 × 90 grows to 180 × 180.
QRectF PreviewBox::pictureRect(const QSize &picture, const QRectF &box)
{
    const QRectF room = box.adjusted(inset, inset, -inset, -inset);
    // Guards the divisions below against a side of zero. A box of 16 or less in either direction
    // has no room left and also gets an empty rectangle.
    if (picture.isEmpty() || room.isEmpty())
        return {};
    const double scale = std::min(room.width() / picture.width(), room.height() / picture.height());
    QRectF placed(0, 0, picture.width() * scale, picture.height() * scale);
    placed.moveCenter(room.center());
    return placed;
}

void PreviewBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintRoundedCard(
        painter, rect(), boxRadius, withAlpha(Colors::photoMat(), 0.65), QPen(Colors::edgeColor(), 1));
    if (!m_image.isNull())
        painter.drawImage(pictureRect(m_image.size(), rect()), m_image);
}

void PreviewBox::resizeEvent(QResizeEvent *)
{
    // The spinner is in no layout, so it is centred by hand at each new size.
    QRect place(QPoint(), m_spinner->sizeHint());
    place.moveCenter(rect().center());
    m_spinner->setGeometry(place);
}

PublishPreviewSection::PublishPreviewSection(PublishStudioModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_badge(new Capsule(QStringLiteral("已启用人脸防切头"),
          { .font = textFont(TextStyle::caption2),
              .text = Colors::mint(),
              .fill = withAlpha(Colors::mint(), 0.16),
              .outline = std::nullopt,
              .paddingX = 7,
              .paddingY = 2 }))
    , m_chipRow(new QHBoxLayout)
    , m_box(new PreviewBox)
    , m_fileName(new MiddleElidedLabel(textFont(TextStyle::caption), Colors::muted()))
    , m_targetLine(plainLabel(
          QString(), monospacedDigitFont(textFont(TextStyle::caption).pixelSize()), Colors::muted()))
{
    setObjectName(QStringLiteral("publish-preview"));
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    header->addWidget(plainLabel(QStringLiteral("效果预览"), textFont(TextStyle::headline), Colors::ink()));
    header->addWidget(m_badge);
    header->addStretch(1);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(4);
    header->addLayout(m_chipRow);

    auto *caption = new QHBoxLayout;
    caption->setContentsMargins(0, 0, 0, 0);
    caption->setSpacing(8);
    caption->addWidget(m_fileName, 1);
    caption->addWidget(m_targetLine);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(header);
    column->addWidget(m_box);
    column->addLayout(caption);

    // The loop takes the signals as one list, so they must all have the same signature.
    for (auto changed : { &PublishStudioModel::sourcesChanged, &PublishStudioModel::selectedSourceIDChanged,
             &PublishStudioModel::previewTargetChanged, &PublishStudioModel::settingsChanged,
             &PublishStudioModel::previewImageChanged })
        connect(&m_model, changed, this, &PublishPreviewSection::refresh);
    // The signals report later changes only; the first state has to be fetched here.
    refresh();
}

void PublishPreviewSection::refresh()
{
    const std::optional<PublishSource> source = m_model.activePreviewSource();
    const std::optional<PublishTarget> target = m_model.activePreviewTarget();
    setVisible(source && target);
    // The children keep their last contents while the section is hidden. They are filled again by
    // the `refresh` that shows it.
    if (!source || !target)
        return;
    const PublishSettings &settings = m_model.settings();
    m_badge->setVisible(PublishStudioTexts::showsFaceBadge(*source, settings.fit));

    // One chip per chosen target, only with two or more of them.
    QList<PublishTarget> chosen;
    // With one target or none the list stays empty, so going from two targets to one removes both
    // chips.
    if (settings.targets.size() >= 2) {
        for (PublishTarget each : settings.targets)
            chosen.append(each);
    }
    QList<PublishTarget> shown;
    for (const RatioChip *chip : std::as_const(m_chips))
        shown.append(chip->target());
    // Chips are rebuilt only when the targets differ. A refresh set off by a chip's own click,
    // with the same targets chosen, therefore leaves that chip alive while it is still delivering
    // the click, and keeps its keyboard focus.
    if (shown != chosen) {
        // Deleting a widget also takes it out of `m_chipRow`, but `m_chips` would keep dangling
        // pointers without the `clear`.
        qDeleteAll(m_chips);
        m_chips.clear();
        for (PublishTarget each : chosen) {
            auto *chip = new RatioChip(each);
            connect(chip, &QAbstractButton::clicked, this, [this, each] { m_model.setPreviewTarget(each); });
            m_chipRow->addWidget(chip);
            m_chips.append(chip);
        }
    }
    // Runs for kept chips as well as new ones, since the active target can change while the chosen
    // ones stay the same.
    for (RatioChip *chip : std::as_const(m_chips))
        chip->setActive(chip->target() == *target);

    m_box->setImage(m_model.previewImage());
    m_fileName->setText(FilePath::lastComponent(source->path));
    m_targetLine->setText(PublishStudioTexts::targetLine(*target));
}
