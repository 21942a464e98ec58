/*
 * Runs a dialog that shows one photo of a list at a time, with controls for zoom, rating, colour,
 * decisions and paging. Desk changes go through m_update to refresh(), which rereads the photo,
 * updates the widgets and lets syncSource() and syncDetail() request the fit and detail bitmaps.
 * Loaded bitmaps land in m_zoom, whose `changed` signal updates the zoom controls and checks the
 * detail load again. Buttons and keys act on the desk or on m_zoom, and the widgets follow from
 * there. Paging runs through showAt(), and leave() reports the last photo once when the view goes.
 */
#include "sheets/ZoomView.h"

#include "gallery/BurstPickButton.h"
#include "gallery/BurstStatusBadge.h"
#include "gallery/ColorMenu.h"
#include "gallery/RatingControl.h"
#include "gallery/RenameSheet.h"
#include "imaging/PreviewCache.h"
#include "model/EnumText.h"
#include "model/GalleryStatus.h"
#include "model/PhotoOriginals.h"
#include "model/PhotoStatus.h"
#include "pages/RuleParts.h"
#include "sheets/PagingTrace.h"
#include "sheets/ZoomCanvas.h"
#include "sheets/ZoomKeys.h"
#include "sheets/ZoomViewRules.h"
#include "shell/ActionButton.h"
#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/FullScreen.h"
#include "shell/LinesLabel.h"
#include "shell/ModalSheet.h"
#include "shell/PlainLabel.h"
#include "shell/ReviewInput.h"
#include "shell/ReviewKey.h"
#include "shell/SheetLook.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int spacing = 12;
constexpr int sliderWidth = 90;
constexpr int fitButtonWidth = 43;
// The slider moves in hundredths of the scale.
constexpr int sliderSteps = 100;
constexpr double zoomStep = 1.25;
// Above this zoom the detail preview is worth reading.
constexpr double detailScale = 1.1;

const QString missingText = QStringLiteral("无法找到这张照片。");

// A button showing a symbol alone, with a tooltip and a name for assistive technology.
ActionButton *symbolButton(const QString &symbol, const QString &toolTip, const QString &name)
{
    auto *button = new ActionButton(QString());
    button->setSymbol(symbol);
    button->setToolTip(toolTip);
    button->setAccessibleName(name);
    return button;
}

ActionButton *closeButton(QObject *receiver, const std::function<void()> &close)
{
    auto *button = new ActionButton(QStringLiteral("关闭"));
    QObject::connect(button, &QAbstractButton::clicked, receiver, close);
    return button;
}

void clear(QHBoxLayout &row)
{
    // takeAt() hands the item to the caller, and deleting a layout item does not delete its
    // widget, so both are deleted here.
    while (QLayoutItem *item = row.takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Whether the photographer's decision for the photo is to exclude it.
bool decidedToExclude(const std::optional<WeddingJob> &job, const QString &id)
{
    // Without a job, or without an entry for the photo, the answer is no: only a recorded
    // exclusion counts, not a proposal or a status.
    if (!job)
        return false;
    const auto decision = job->decisions.find(id);
    return decision != job->decisions.end() && decision->second == ManualChoice::exclude;
}

// Folds a null image into an absent one, so that the load callbacks need a single test to tell a
// usable bitmap from a failed read.
std::optional<QImage> picture(std::optional<QImage> preview)
{
    return preview && !preview->isNull() ? preview : std::nullopt;
}

} // namespace

// The build order matters: the header creates the buttons that addKey() uses, and the first
// refresh() touches the widgets without null checks, so it comes last.
ZoomView::ZoomView(
    Desk &desk, const SheetHost::ZoomLaunch &launch, PreviewCache &cache, RevealItem reveal, QWidget *parent)
    : QDialog(parent)
    , m_desk(desk)
    , m_cache(cache)
    , m_reveal(std::move(reveal))
    , m_onClose(launch.onClose)
    , m_ids(launch.list.ids)
    , m_index(launch.list.start)
    , m_chosenFormat(launch.format)
    , m_fit(cache, PreviewSize::fit)
    , m_detail(cache, PreviewSize::detail)
    , m_update(this, [this] { refresh(); })
    , m_input(new ReviewInput(this))
{
    // The host's list starts at the photo; a launch without one shows the photo alone.
    if (m_index < 0 || m_index >= m_ids.size() || m_ids[m_index] != launch.photo.path) {
        m_ids = { launch.photo.path };
        m_index = 0;
    }
    setObjectName(QStringLiteral("sheet-zoom"));
    setWindowTitle(QStringLiteral("大图预览"));
    paintAsSheet(*this);
    setFixedSize(sheetSize);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(0);
    // The missing notice and m_content share this column, and refresh() makes exactly one of them
    // visible.
    stack->addWidget(buildMissing());
    m_content = new QWidget;
    QVBoxLayout *rows = ruleStack(spacing, m_content);
    rows->addWidget(buildHeader());
    rows->addWidget(buildControls());
    m_canvas = new ZoomCanvas(m_zoom);
    // The stretch gives the canvas the height that the other rows leave over.
    rows->addWidget(m_canvas, 1);
    rows->addWidget(buildFooter());
    stack->addWidget(m_content, 1);

    // With three photos and index 0, step -1 leads to -1 and there is no neighbour, while +1 leads
    // to 1 and there is one.
    m_zoom.setPaging({ [this](int step) { return m_index + step >= 0 && m_index + step < m_ids.size(); },
        [this](int step) { move(step); } });
    // Relies on the setters staying silent for equal values, because syncDetail() may itself store
    // bitmaps in m_zoom, and that comes back here.
    connect(&m_zoom, &ZoomState::changed, this, [this] {
        refreshZoomControls();
        syncDetail();
    });
    m_input->setKeyboard([this](QKeyEvent &event) { return zoomKey(event); });
    // The trace receives callbacks instead of values, so it reads the index and the painted state
    // at the moment it asks.
    if (PagingTrace::wanted()) {
        new PagingTrace(
            *this, *m_canvas, [this] { return m_index; },
            [this] { return m_canvas->paintedBitmap() != nullptr; });
    }
    addKey(Qt::Key_Left, m_previous);
    addKey(Qt::Key_Right, m_next);
    // A window-wide shortcut works whichever child has the focus. It ends in reject() and so
    // passes through done(), which reports the photo to the owner.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);

    // The five signals lead to the same full refresh, which reads the desk afresh, so a handler
    // needs no details of what changed.
    for (auto changed : { &Desk::jobChanged, &Desk::photosChanged, &Desk::proposalsChanged,
             &Desk::galleryChanged, &Desk::filterChanged })
        connect(&desk, changed, this, [this] { m_update.request(); });
    refresh();
}

ZoomView::~ZoomView()
{
    // Covers a view that is destroyed without having been closed. After a normal close this call
    // does nothing, as leave() acts once.
    leave();
    // The canvas draws from the zoom state, a member that goes before the sheet's children.
    delete m_canvas;
}

// The notice has a close button of its own because the one in the header is hidden together with
// m_content.
QWidget *ZoomView::buildMissing()
{
    m_missing = new QWidget;
    QVBoxLayout *column = ruleStack(spacing, m_missing);
    column->addStretch(1);
    QLabel *text = plainLabel(missingText, textFont(TextStyle::body), Colors::muted());
    text->setObjectName(QStringLiteral("zoom-missing"));
    column->addWidget(text, 0, Qt::AlignHCenter);
    m_missingClose = closeButton(this, [this] { reject(); });
    m_missingClose->setObjectName(QStringLiteral("zoom-missing-close"));
    column->addWidget(m_missingClose, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return m_missing;
}

QWidget *ZoomView::buildHeader()
{
    auto *header = new QWidget;
    QHBoxLayout *row = ruleRow(spacing, header);
    QVBoxLayout *texts = ruleStack(4);
    m_name = new LinesLabel(TextStyle::headline, Colors::ink());
    m_name->setObjectName(QStringLiteral("zoom-name"));
    m_reason = new LinesLabel(TextStyle::caption, Colors::muted(), 2);
    m_reason->setObjectName(QStringLiteral("zoom-reason"));
    texts->addWidget(m_name);
    texts->addWidget(m_reason);
    row->addLayout(texts, 1);

    QHBoxLayout *navigation = ruleRow(8);
    m_previous = symbolButton(
        QStringLiteral("chevron.left"), QStringLiteral("上一张（←）"), QStringLiteral("上一张照片"));
    m_previous->setObjectName(QStringLiteral("zoom-previous"));
    connect(m_previous, &QAbstractButton::clicked, this, [this] { move(-1); });
    // Digits of equal width keep the arrow buttons from shifting while the index changes within
    // the same number of digits.
    m_counter = plainLabel(
        QString(), monospacedDigitFont(textFont(TextStyle::callout).pixelSize()), Colors::muted());
    m_counter->setObjectName(QStringLiteral("zoom-counter"));
    m_next = symbolButton(
        QStringLiteral("chevron.right"), QStringLiteral("下一张（→）"), QStringLiteral("下一张照片"));
    m_next->setObjectName(QStringLiteral("zoom-next"));
    connect(m_next, &QAbstractButton::clicked, this, [this] { move(+1); });
    navigation->addWidget(m_previous);
    navigation->addWidget(m_counter);
    navigation->addWidget(m_next);
    row->addLayout(navigation);

    m_close = closeButton(this, [this] { reject(); });
    m_close->setObjectName(QStringLiteral("zoom-close"));
    m_close->setToolTip(QStringLiteral("关闭预览（空格或 Esc）"));
    row->addWidget(m_close);
    return header;
}

QWidget *ZoomView::buildControls()
{
    auto *controls = new QWidget;
    QHBoxLayout *row = ruleRow(spacing, controls);
    // This row is built once and outlives the photo first shown, so its callbacks look up the
    // current photo when they fire. If the photo has gone from the desk by then, they do nothing.
    m_rating = new RatingControl(0, [this](int rating) {
        if (const std::optional<Photo> photo = currentPhoto())
            m_desk.setRating(rating, { photo->path });
    });
    m_rating->setObjectName(QStringLiteral("zoom-rating"));
    m_color = new ColorMenu(
        std::nullopt, std::nullopt, QStringLiteral("无颜色标记"), [this](std::optional<FinderColor> color) {
            if (const std::optional<Photo> photo = currentPhoto())
                m_desk.setColor(color, { photo->path });
        });
    m_color->setObjectName(QStringLiteral("zoom-color"));
    auto *rename = new ActionButton(QStringLiteral("重命名"));
    rename->setObjectName(QStringLiteral("zoom-rename"));
    connect(rename, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<Photo> photo = currentPhoto())
            openRename(*photo);
    });
    row->addWidget(m_rating);
    row->addWidget(m_color);
    row->addWidget(rename);
    row->addStretch(1);

    m_faces = new QCheckBox(QStringLiteral("人脸标记"));
    m_faces->setObjectName(QStringLiteral("zoom-faces"));
    m_faces->setFont(textFont(TextStyle::body));
    // The box writes only to m_zoom. refreshZoomControls() copies the state back to the box, and
    // the round trip ends there because the values agree.
    connect(m_faces, &QCheckBox::toggled, this, [this](bool on) { m_zoom.setShowFaces(on); });
    m_hand = symbolButton(QStringLiteral("hand.draw"), QStringLiteral("抓手（H）"), QStringLiteral("抓手"));
    m_hand->setObjectName(QStringLiteral("zoom-hand"));
    connect(m_hand, &QAbstractButton::clicked, this, [this] {
        // An exact comparison works because the lower limit of the scale is exactly 1. At a larger
        // zoom the click leaves the scale alone.
        if (m_zoom.scale() == 1)
            m_zoom.setScale(2);
    });
    m_loupe = symbolButton(
        QStringLiteral("magnifyingglass.circle"), QStringLiteral("放大镜（L）"), QStringLiteral("放大镜"));
    m_loupe->setObjectName(QStringLiteral("zoom-loupe"));
    connect(m_loupe, &QAbstractButton::clicked, this, [this] { m_zoom.setShowLoupe(!m_zoom.showLoupe()); });
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("zoom-scale"));
    m_slider->setAccessibleName(QStringLiteral("预览放大倍率"));
    // The scale runs from 1 to 8, so the slider runs from 100 to 800, and a position of 250 asks
    // for a scale of 2.5.
    m_slider->setRange(sliderSteps, int(ZoomGeometry::maximumScale) * sliderSteps);
    m_slider->setFixedWidth(sliderWidth);
    connect(m_slider, &QSlider::valueChanged, this,
        [this](int value) { m_zoom.setScale(double(value) / sliderSteps); });
    m_fitButton = new ActionButton(ZoomViewRules::fitLabel(1));
    m_fitButton->setObjectName(QStringLiteral("zoom-fit"));
    m_fitButton->setToolTip(QStringLiteral("适应窗口"));
    const QFont action = ActionStyle::font();
    // Equal digit widths and a minimum width keep the slider from moving while the label follows
    // the zoom.
    m_fitButton->setFont(monospacedDigitFont(action.pixelSize(), QFont::Weight(action.weight())));
    m_fitButton->setMinimumWidth(fitButtonWidth);
    connect(m_fitButton, &QAbstractButton::clicked, this, [this] { resetZoom(); });
    row->addWidget(m_faces);
    row->addWidget(m_hand);
    row->addWidget(m_loupe);
    row->addWidget(m_slider);
    row->addWidget(m_fitButton);
    return controls;
}

QWidget *ZoomView::buildFooter()
{
    auto *footer = new QWidget;
    QHBoxLayout *row = ruleRow(8, footer);
    // This row and m_decisions start empty and are filled by refreshOriginals() and
    // refreshDecisions(). The reveal button between them is built once.
    m_originals = ruleRow(8);
    row->addLayout(m_originals);
    auto *reveal = new ActionButton(QStringLiteral("在文件管理器中查看原片"));
    reveal->setObjectName(QStringLiteral("zoom-reveal"));
    connect(reveal, &QAbstractButton::clicked, this, [this] {
        // The source is read at the time of the click, so the file belongs to the photo and format
        // then shown. With no source the click has no effect.
        if (m_source && m_reveal)
            m_reveal(QUrl::fromLocalFile(m_source->original));
    });
    row->addWidget(reveal);
    row->addStretch(1);
    m_decisions = ruleRow(8);
    row->addLayout(m_decisions);
    return footer;
}

// The key works through its button, so it obeys the same limits: on the first photo the previous
// button is disabled and the left arrow does nothing. While m_content is hidden its buttons are
// not visible, and both arrows are dead.
void ZoomView::addKey(int key, QAbstractButton *button)
{
    auto *shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled() && button->isVisible())
            button->click();
    });
}

// Gives back a copy, so callers can go on using the photo while they change the desk. It is empty
// when the index is out of range or the desk no longer has the id.
std::optional<Photo> ZoomView::currentPhoto() const
{
    if (m_index < 0 || m_index >= m_ids.size())
        return std::nullopt;
    const auto photo = m_desk.photos().constFind(m_ids[m_index]);
    return photo == m_desk.photos().cend() ? std::nullopt : std::optional(*photo);
}

// Takes an index instead of using the current one, because prefetchAdjacent() asks for neighbours
// and showAt() asks before it moves. The chosen format applies to those photos too.
std::optional<PreviewSource> ZoomView::previewSource(int index) const
{
    const std::optional<WeddingJob> &job = m_desk.job();
    if (!job || index < 0 || index >= m_ids.size())
        return std::nullopt;
    const auto photo = m_desk.photos().constFind(m_ids[index]);
    if (photo == m_desk.photos().cend())
        return std::nullopt;
    return ZoomViewRules::previewSource(*job, *photo, m_chosenFormat, m_desk.preview(*photo));
}

void ZoomView::refresh()
{
    const std::optional<Photo> photo = currentPhoto();
    // Both a photo and a job are required, since the branch below dereferences them. Otherwise the
    // hidden widgets keep their old values until a photo is shown again.
    const bool showing = photo && m_desk.job();
    m_missing->setVisible(!showing);
    m_content->setVisible(showing);
    if (showing) {
        const WeddingJob &job = *m_desk.job();
        m_name->setText(m_desk.displayName(*photo));
        const auto proposal = m_desk.proposals().find(photo->path);
        // The reason explains a proposal, so it is dropped as soon as the photo has a decision of
        // its own.
        const bool undecided = !job.decisions.contains(photo->path);
        const QString reason
            = undecided && proposal != m_desk.proposals().end() ? proposal->second.reason : QString();
        m_reason->setText(reason);
        m_reason->setVisible(!reason.isEmpty());

        const int count = int(m_ids.size());
        // Of three photos, index 0 enables only next, index 1 enables both and index 2 enables
        // only previous.
        m_previous->setEnabled(m_index > 0);
        m_next->setEnabled(m_index + 1 < count);
        m_counter->setText(ZoomViewRules::counterText(m_index, count));
        m_counter->setAccessibleName(ZoomViewRules::counterAccessibleName(m_index, count));

        m_rating->setRating(rating(job, photo->path));
        m_color->setColor(colorOf(job, photo->path));
        // Only the box is disabled for a photo without faces. The setting in m_zoom stays, so the
        // boxes return with the next photo that has some.
        m_faces->setEnabled(!photo->faces.isEmpty());
        m_zoom.setFaces(photo->faces);
        refreshOriginals(*photo);
        refreshDecisions(*photo);
    }
    // Runs without a photo as well, so that syncSource() can drop the source of a photo that has
    // disappeared.
    refreshZoomControls();
    syncSource();
}

void ZoomView::refreshZoomControls()
{
    const double scale = m_zoom.scale();
    m_hand->setForeground(scale > 1 ? Colors::gold() : Colors::muted());
    m_loupe->setForeground(m_zoom.showLoupe() ? Colors::gold() : Colors::muted());
    if (m_faces->isChecked() != m_zoom.showFaces())
        m_faces->setChecked(m_zoom.showFaces());
    // Without the blocker the rounded position would be written back as the scale: three zoom
    // steps from 1 give 1.953125, the slider rounds that to 195, and its signal would set the
    // scale to 1.95.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(int(std::lround(scale * sliderSteps)));
    m_fitButton->setText(ZoomViewRules::fitLabel(scale));
}

void ZoomView::refreshOriginals(const Photo &photo)
{
    const QList<OriginalFile> files = originals(photo);
    const QString shown = ZoomViewRules::formatOf(ZoomViewRules::shownOriginal(photo, m_chosenFormat));
    // Joins what the row depends on: the photo, the shown format, the size line and the file
    // paths. An equal key leaves the existing buttons in place, so an unrelated desk change does
    // not replace them. Anything new that the row displays must be added to the key.
    QStringList key { photo.path, shown, ZoomViewRules::sizeLine(photo) };
    for (const OriginalFile &file : files)
        key << file.path;
    const QString made = key.join(u'\n');
    if (made == m_originalsKey)
        return;
    m_originalsKey = made;
    clear(*m_originals);
    // With a single original there is no format to choose, so the row shows the size line instead
    // of buttons.
    if (files.size() == 1) {
        QLabel *size
            = plainLabel(ZoomViewRules::sizeLine(photo), textFont(TextStyle::caption), Colors::muted());
        size->setObjectName(QStringLiteral("zoom-size"));
        m_originals->addWidget(size);
        return;
    }
    for (const OriginalFile &file : files) {
        const QString format = ZoomViewRules::formatOf(file);
        auto *button = new ActionButton(format, format == shown);
        button->setObjectName(QStringLiteral("zoom-original-") + format);
        button->setToolTip(QStringLiteral("查看 ") + format + QStringLiteral(" 原片预览"));
        connect(button, &QAbstractButton::clicked, this, [this, format] { chooseFormat(format); });
        m_originals->addWidget(button);
    }
}

void ZoomView::refreshDecisions(const Photo &photo)
{
    const QString id = photo.path;
    const auto status = m_desk.statusByID.constFind(id);
    const bool hasStatus = status != m_desk.statusByID.cend();
    // A group needs a known status, which is what allows the badge below to dereference it.
    const bool grouped
        = (m_desk.filter() == GalleryStatus::burst || m_desk.filter() == GalleryStatus::similar) && hasStatus;
    const bool kept = hasStatus && *status == GalleryStatus::keep;
    // Replacements are looked up only for a photo that gets the pick button. A kept one gets the
    // button that excludes it instead.
    const QList<QString> options = grouped && !kept ? m_desk.replacementOptions(id) : QList<QString>();
    // Works like the key in refreshOriginals(). The parts are separated by tabs and the options by
    // line breaks, and a missing status leaves its part empty.
    const QString made = QStringList { id, grouped ? QStringLiteral("grouped") : QString(),
        hasStatus ? rawValue(*status) : QString(), options.join(u'\n') }
                             .join(u'\t');
    if (made == m_decisionsKey)
        return;
    m_decisionsKey = made;
    clear(*m_decisions);

    // The id is captured by value because the buttons outlive this call. It stays right for them,
    // since a different id changes the key and rebuilds the row.
    const auto exclude = [this, id] { rejectAndAdvance(id); };
    if (grouped) {
        auto *badge = new BurstStatusBadge(*status);
        badge->setObjectName(QStringLiteral("zoom-badge"));
        m_decisions->addWidget(badge, 0, Qt::AlignVCenter);
        if (kept) {
            auto *unkeep = new ActionButton(QStringLiteral("不留"));
            unkeep->setObjectName(QStringLiteral("zoom-unkeep"));
            connect(unkeep, &QAbstractButton::clicked, this, exclude);
            m_decisions->addWidget(unkeep);
        } else {
            auto *pick = new BurstPickButton(m_desk, photo, options, true);
            pick->setObjectName(QStringLiteral("zoom-pick"));
            m_decisions->addWidget(pick);
        }
        // A grouped photo has its badge and one button by now, so the general set of three is left
        // out.
        return;
    }
    if (hasStatus) {
        QLabel *text = plainLabel(rawValue(*status), textFont(TextStyle::callout), Colors::muted());
        text->setObjectName(QStringLiteral("zoom-status"));
        m_decisions->addWidget(text);
    }
    // Builds one handler per choice. These record the decision and stay on the photo, whereas
    // `exclude` goes on to the next one.
    const auto choose
        = [this, id](ManualChoice choice) { return [this, id, choice] { m_desk.choices({ id }, choice); }; };
    auto *review = new ActionButton(QStringLiteral("待复核"));
    review->setObjectName(QStringLiteral("zoom-review"));
    connect(review, &QAbstractButton::clicked, this, choose(ManualChoice::review));
    auto *reject = new ActionButton(QStringLiteral("不要"));
    reject->setObjectName(QStringLiteral("zoom-exclude"));
    connect(reject, &QAbstractButton::clicked, this, exclude);
    auto *keep = new ActionButton(QStringLiteral("保留"), true);
    keep->setObjectName(QStringLiteral("zoom-keep"));
    connect(keep, &QAbstractButton::clicked, this, choose(ManualChoice::keep));
    m_decisions->addWidget(review);
    m_decisions->addWidget(reject);
    m_decisions->addWidget(keep);
}

// The fit load follows the source of the photo shown: a new source cancels the read of the old one.
void ZoomView::syncSource()
{
    const std::optional<Photo> photo = currentPhoto();
    const std::optional<PreviewSource> source = photo && m_desk.job() ? previewSource(m_index) : std::nullopt;
    // An unchanged source starts no new load here, so refreshes caused by ratings or other edits
    // do not restart the fit read.
    if (source != m_source) {
        // Stored before the load because the callback's setImage() emits `changed`, which leads to
        // syncDetail() and its use of m_source.
        m_source = source;
        m_fit.load(source, [this](std::optional<QImage> preview) {
            const std::optional<QImage> shown = picture(std::move(preview));
            m_zoom.setImage(shown);
            m_zoom.setImageFailed(!shown);
            // Neighbours are requested only once this photo's own fit has arrived, so they do not
            // compete with it.
            if (shown)
                prefetchAdjacent();
        });
    }
    syncDetail();
}

// The detail load is keyed by the source while the loupe is on or the zoom is above 1.1, by nothing
// otherwise: so it is read once per source and kept when the zoom returns to 1.
void ZoomView::syncDetail()
{
    // One zoom step from 1 gives 1.25, which is already past the threshold.
    const bool wanted = m_zoom.showLoupe() || m_zoom.scale() > detailScale;
    // The source is captured by value because m_source may have moved on by the time the read
    // ends, and the half-size copy must belong to the same source as the detail.
    m_detail.load(wanted ? m_source : std::nullopt, [this, source = m_source](std::optional<QImage> preview) {
        const std::optional<QImage> detail = picture(std::move(preview));
        m_zoom.setDetailImage(detail, detail ? m_cache.cachedHalfDetail(*source) : std::nullopt);
    });
}

void ZoomView::prefetchAdjacent()
{
    QList<PreviewSource> sources;
    for (const int position : ZoomViewRules::neighbours(m_index, int(m_ids.size()))) {
        // A neighbour whose photo is no longer on the desk yields no source and is skipped.
        if (const std::optional<PreviewSource> source = previewSource(position))
            sources.append(*source);
    }
    if (!sources.isEmpty())
        m_cache.prefetch(sources, PreviewSize::fit);
}

void ZoomView::move(int step)
{
    const int target = m_index + step;
    if (target < 0 || target >= m_ids.size())
        return;
    showAt(target);
}

// Expects an index within m_ids. A fit already in the cache is shown at once, and refresh() then
// starts the regular load for the new source.
void ZoomView::showAt(int index)
{
    const std::optional<PreviewSource> source = previewSource(index);
    m_index = index;
    // The detail has to go too, because shown() prefers it and the previous photo would cover the
    // new fit.
    m_zoom.setDetailImage(std::nullopt);
    m_zoom.setImage(source ? m_cache.cached(*source, PreviewSize::fit) : std::nullopt);
    // The failure belonged to the previous photo, and the new one has not been read yet.
    m_zoom.setImageFailed(false);
    resetZoom();
    refresh();
}

// Affects only the scale, the pan and the pointer. The loupe and the face boxes stay as they are,
// so they carry over when paging.
void ZoomView::resetZoom()
{
    m_zoom.setScale(1);
    m_zoom.setPan({});
    m_zoom.setPointerShape(Qt::ArrowCursor);
}

void ZoomView::chooseFormat(const QString &format)
{
    const std::optional<Photo> photo = currentPhoto();
    // Stops before the bitmaps are cleared. If the source stayed the same, syncSource() would
    // start no new load and the canvas would be left empty.
    if (!photo || ZoomViewRules::formatOf(ZoomViewRules::shownOriginal(*photo, m_chosenFormat)) == format)
        return;
    // The choice is kept for the photos that follow, not just for this one. The zoom is not reset,
    // so the other format appears at the same scale and pan.
    m_chosenFormat = format;
    m_zoom.setImage(std::nullopt);
    m_zoom.setDetailImage(std::nullopt);
    m_zoom.setImageFailed(false);
    refresh();
}

// Returns whether the key was taken, which is true for an ignored repeat as well. While nothing is
// shown, the key table yields only unhandled, ignore or close, so the cases that dereference
// `photo` are reached only with a photo.
bool ZoomView::zoomKey(QKeyEvent &event)
{
    const std::optional<Photo> photo = currentPhoto();
    const bool showing = photo && m_desk.job();
    const ZoomKeys::Action action = ZoomKeys::action(ReviewKey::of(event), showing);
    const QSet<QString> on = photo ? QSet<QString> { photo->path } : QSet<QString>();
    using ZoomKeys::Act;
    switch (action.act) {
    case Act::unhandled:
    case Act::ignore:
        break;
    case Act::close:
        reject();
        break;
    case Act::setColor:
        m_desk.setColor(action.color, on);
        break;
    case Act::rename:
        openRename(*photo);
        break;
    case Act::undo:
        m_desk.undoReviewEdit();
        break;
    case Act::zoomIn:
        // From 7 a step would give 8.75, which is cut to 8.
        m_zoom.setScale(std::min(m_zoom.scale() * zoomStep, ZoomGeometry::maximumScale));
        break;
    case Act::zoomOut:
        // From 1.1 a step would give 0.88, which is raised to exactly 1, the value the hand action
        // tests for.
        m_zoom.setScale(std::max(m_zoom.scale() / zoomStep, 1.0));
        break;
    case Act::fullScreen:
        // The sheet stands over the main window, which is the one that goes full screen.
        if (QWidget *behind = parentWidget())
            toggleFullScreen(*behind->window());
        else
            toggleFullScreen(*window());
        break;
    case Act::toggleZoom:
        if (m_zoom.scale() > 1)
            resetZoom();
        else
            m_zoom.setScale(2);
        break;
    case Act::hand:
        if (m_zoom.scale() == 1)
            m_zoom.setScale(2);
        break;
    case Act::toggleLoupe:
        m_zoom.setShowLoupe(!m_zoom.showLoupe());
        break;
    case Act::keep:
        m_desk.choices(on, ManualChoice::keep);
        break;
    case Act::exclude:
        rejectAndAdvance(photo->path);
        break;
    case Act::review:
        m_desk.choices(on, ManualChoice::review);
        break;
    case Act::rate:
        m_desk.setRating(action.rating, on);
        break;
    }
    return action.handled();
}

void ZoomView::rejectAndAdvance(const QString &id)
{
    // The decision is recorded first because the checks below read the desk's answer to it. A
    // photo without a status reads as kept, so the view stays on it.
    m_desk.choices({ id }, ManualChoice::exclude);
    // Only an exclusion that took effect moves on: an unreadable photo counts as excluded already, but the
    // workspace refuses its decision, and the view then stays on it.
    const bool excluded = m_desk.statusByID.value(id, GalleryStatus::keep) == GalleryStatus::exclude
        && decidedToExclude(m_desk.job(), id);
    if (!excluded || m_index < 0 || m_index >= m_ids.size())
        return;
    const std::optional<ZoomViewRules::Advance> advance = ZoomViewRules::advanceWithout(m_ids, m_index);
    if (!advance) {
        // The list stays as it was, so the closing tells the excluded photo.
        reject();
        return;
    }
    // The new index counts in the shortened list, so the list must be replaced before showAt()
    // uses it.
    m_ids = advance->ids;
    showAt(advance->index);
}

void ZoomView::openRename(const Photo &photo)
{
    // While a rename sheet exists, a further request from the key or the button is dropped instead
    // of opening a second one.
    if (m_rename)
        return;
    m_rename = new RenameSheet(photo, m_desk, this);
    // open() returns at once, so the sheet cannot live on the stack. It deletes itself when it is
    // closed.
    m_rename->setAttribute(Qt::WA_DeleteOnClose);
    makeModalSheet(*m_rename);
    m_rename->open();
}

// accept() and reject() both end here. The owner is told before the base class hides the dialog
// and announces that it has finished.
void ZoomView::done(int result)
{
    leave();
    QDialog::done(result);
}

void ZoomView::leave()
{
    // The flag is raised before the callback runs, so a callback that closes or destroys the view
    // does not cause a second report.
    if (std::exchange(m_left, true))
        return;
    // Reports the photo last shown, not the one the view was opened with, and stays silent when
    // the owner gave no callback.
    if (m_index >= 0 && m_index < m_ids.size() && m_onClose)
        m_onClose(m_ids[m_index]);
}
