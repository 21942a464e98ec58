/*
 * Shows one photo of a comparison on a zoom canvas whose centre and scale live in a shared link,
 * not in the pane. Gestures reach the link through the steering callbacks, and the sync's changed
 * signal leads back to follow(). That asks for the previews now needed and calls show(), which
 * hands images, scale and loupe to the canvas state. Previews that arrive later are stored with
 * their source and shown by another call of show().
 */
#include "sheets/LargeComparisonPhoto.h"

#include "gallery/BurstStatusBadge.h"
#include "gallery/CardLook.h"
#include "imaging/PreviewCache.h"
#include "sheets/PaneGeometry.h"
#include "sheets/ZoomCanvas.h"
#include "shell/Colors.h"
#include "shell/MiddleElidedLabel.h"
#include "shell/PlainLabel.h"
#include "shell/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int spacing = 7;

const QString failedText = QStringLiteral("无法读取原片预览");

QFont nameFont()
{
    QFont font = textFont(TextStyle::callout);
    font.setFamily(monospacedFamily);
    return font;
}

} // namespace

LargeComparisonPhoto::LargeComparisonPhoto(
    Content content, ComparisonSync::Link link, PreviewCache &cache, QWidget *parent)
    : QWidget(parent)
    , m_content(std::move(content))
    , m_link(link)
    , m_cache(cache)
    , m_fitLoad(cache, PreviewSize::fit)
    , m_detailLoad(cache, PreviewSize::detail)
    , m_title(plainLabel(QString(), textFont(TextStyle::headline), Colors::ink()))
    , m_badge(new BurstStatusBadge(GalleryStatus::keep))
    , m_name(new MiddleElidedLabel(nameFont(), Colors::ink()))
{
    m_canvas = new ZoomCanvas(m_state);
    m_canvas->setPlaceholderTexts(QString(), failedText);

    ZoomState::Steering steering;
    // The callbacks read m_link when they run, not when they are set, so setLink() can swap the
    // link without new steering.
    steering.place = [this](QSizeF viewport, QSizeF image, double scale, QPointF translation) {
        return PaneGeometry::layout(viewport, image, scale, m_link.centre(), translation);
    };
    steering.zoom = [this](double scale) {
        // The centre first: it is worked out from the layout at the old scale.
        if (const std::optional<QPointF> centre
            = PaneGeometry::zoomedCentre(m_state.cursor(), m_state.layout(), m_state.scale(), scale))
            m_link.setCentre(*centre);
        // The scale changes even when no centre came back; the shared centre then stays where it
        // was.
        m_link.setScale(scale);
    };
    steering.pan = [this](QPointF translation) {
        m_link.setCentre(
            PaneGeometry::draggedCentre(m_link.centre(), translation, m_state.layout().displayed));
    };
    steering.jump = [this](QPointF unitPoint) { m_link.setCentre(unitPoint); };
    steering.panStart = PaneGeometry::dragStart;
    steering.tracksPointer = true;
    m_state.setSteering(std::move(steering));

    m_title->setTextFormat(Qt::PlainText);
    // With its width ignored by the layout, a long title cannot widen the pane.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_title, 1);
    header->addWidget(m_badge, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addLayout(header);
    column->addWidget(m_canvas, 1);
    column->addWidget(m_name);

    connectSync();
    // The argument is a copy of the member, so moving it back is harmless. This call fills the
    // labels and starts the first loads.
    setContent(m_content);
}

// The canvas goes first: it draws from the state, which is a member and would go before the children.
LargeComparisonPhoto::~LargeComparisonPhoto()
{
    delete m_canvas;
}

void LargeComparisonPhoto::connectSync()
{
    // Without this a pane given another link would go on following the old sync as well. On the
    // first call there is no connection yet and nothing happens.
    disconnect(m_syncConnection);
    if (m_link.sync)
        m_syncConnection
            = connect(m_link.sync, &ComparisonSync::changed, this, &LargeComparisonPhoto::follow);
}

void LargeComparisonPhoto::setContent(Content content)
{
    m_content = std::move(content);
    m_title->setText(m_content.title);
    m_name->setText(m_content.name);
    m_badge->setVisible(m_content.status.has_value());
    if (m_content.status)
        m_badge->setStatus(*m_content.status);
    follow();
}

void LargeComparisonPhoto::setLink(ComparisonSync::Link link)
{
    m_link = link;
    connectSync();
    follow();
}

PreviewSource LargeComparisonPhoto::source() const
{
    return cardPreviewSource(m_content.root, m_content.photo, m_content.cachedURL);
}

// Starts the loads the values now ask for (a load already running for its key goes on) and shows.
void LargeComparisonPhoto::follow()
{
    // The callbacks keep this copy, so a result is filed under the source it was asked for even if
    // the content has changed by then.
    const PreviewSource current = source();
    m_fitLoad.load(current, [this, current](std::optional<QImage> preview) {
        if (preview) {
            m_image = std::pair(current, std::move(*preview));
            m_failed.reset();
        } else {
            // A failed read also drops the fit preview held so far, and the failure is remembered
            // for this source alone.
            m_image.reset();
            m_failed = current;
        }
        show();
    });
    const bool loupe = m_link.sync && m_link.sync->loupe();
    const bool detail = PaneGeometry::wantsDetail(m_link.scale(), loupe);
    m_detailLoad.load(
        detail ? std::optional(current) : std::nullopt, [this, current](std::optional<QImage> preview) {
            if (preview)
                m_detail = std::pair(current, std::move(*preview));
            else
                m_detail.reset();
            // The half-size copy has no source of its own. It is replaced together with m_detail
            // and relies on that pair's source check in show().
            m_detailHalf = m_detail ? m_cache.cachedHalfDetail(current) : std::nullopt;
            show();
        });
    // Does not wait for the loads: a new centre, scale or loupe switch has to take effect with the
    // images already held.
    show();
}

// Hands the canvas what is shown for the current source and the shared zoom.
void LargeComparisonPhoto::show()
{
    const PreviewSource current = source();
    // After a change from photo A to photo B, m_image may still hold A. The comparison then yields
    // nothing, so A's pixels never appear under B's title.
    const auto of = [&](const Loaded &loaded) {
        return loaded && loaded->first == current ? std::optional(loaded->second) : std::nullopt;
    };
    m_state.setImage(of(m_image));
    m_state.setDetailImage(of(m_detail), of(m_detail) ? m_detailHalf : std::nullopt);
    m_state.setImageFailed(m_failed == current);
    m_state.setScale(m_link.scale());
    m_state.setShowLoupe(m_link.sync && m_link.sync->loupe());
    // The centre is not handed over with the other values: the place callback reads it from the
    // link, so the state must be told that the placement may have moved.
    m_state.placementChanged();
}
