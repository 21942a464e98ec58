/*
 * Shows the filters in force as removable chips, the buttons that belong to the current status
 * filter, and a slider for the card width. refresh copies the state of the desk and the view into
 * the controls, and the controls' signals write back to the desk or the view. While refresh sets
 * the checkbox or the slider their signals are blocked, so showing a value does not count as
 * choosing it. Buttons that act on the listed photos call m_ids at the click instead of keeping an
 * earlier list.
 */
#include "gallery/GalleryFilterRow.h"

#include "gallery/GalleryPaneTexts.h"
#include "shell/ActionButton.h"
#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "shell/PlainButton.h"
#include "shell/Scrolling.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace {

constexpr int itemSpacing = 12;
constexpr int chipSpacing = 10;
// The order of the tier menu's rows, after the entry for no tier.
constexpr ReviewTier tiers[] = { ReviewTier::important, ReviewTier::compare, ReviewTier::later };

// The chips' strip asks for the room of all its chips and gives way, scrolling, when the row is short.
class ChipStrip : public QScrollArea {
public:
    // A plain QScrollArea limits its hint to a multiple of the font height; this one asks for the
    // full width of its chips.
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QSize(); }
    // Width 0 lets the layout shrink the strip as far as it must, while the full height keeps the
    // chips from being cut.
    QSize minimumSizeHint() const override { return { 0, sizeHint().height() }; }
};

QToolButton *chipButton(const GalleryFilterChip &chip)
{
    const QFont font = textFont(TextStyle::caption);
    // The title is shown as it is: an ampersand in a search is no mnemonic.
    QString shown = chip.title;
    // replace works in place, so it is done on a copy: "A&B" becomes "A&&B", which the button
    // draws as "A&B", and the accessible name and tooltip keep the plain title.
    QToolButton *button
        = plainButton(shown.replace(QLatin1Char('&'), QStringLiteral("&&")), font, Colors::gold());
    const int side = QFontMetrics(font).height();
    button->setIcon(Symbols::icon(QStringLiteral("xmark.circle"), Colors::gold(), side));
    button->setIconSize(QSize(side, side));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setObjectName(QStringLiteral("filter-chip-") + chip.id);
    button->setAccessibleName(QStringLiteral("移除") + chip.title);
    button->setToolTip(QStringLiteral("只移除") + chip.title);
    // Only the remove function is copied, since the chip itself may be gone by the time of the
    // click.
    QObject::connect(button, &QToolButton::clicked, button, [remove = chip.remove] {
        if (remove)
            remove();
    });
    return button;
}

// The first listed photo without a recorded read error.
std::optional<QString> firstReadable(const Desk &desk, const QList<QString> &ids)
{
    // An id without a photo record counts as readable here, as no error is known for it.
    for (const QString &id : ids) {
        const auto photo = desk.photos().constFind(id);
        if (photo == desk.photos().cend() || !photo->error)
            return id;
    }
    return std::nullopt;
}

} // namespace

RetainedCheckRequest retainedCheckRequest(const Desk &desk, const QUuid &projectID, const QList<QString> &ids)
{
    RetainedCheckRequest request;
    request.projectID = projectID;
    for (const QString &id : ids) {
        const auto status = desk.statusByID.constFind(id);
        const auto photo = desk.photos().constFind(id);
        // The iterators are tested before they are read. Of a kept photo, an excluded one and a
        // kept id without a record, the first alone becomes a frame.
        if (status == desk.statusByID.cend() || *status != GalleryStatus::keep
            || photo == desk.photos().cend())
            continue;
        request.frames.append(
            { .id = id, .camera = photo->camera, .captured = photo->captured, .preview = photo->preview });
    }
    return request;
}

GalleryFilterRow::GalleryFilterRow(MainView &view, std::function<QList<QString>()> ids, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_ids(std::move(ids))
    , m_strip(new ChipStrip)
    , m_chips(new QHBoxLayout)
    , m_check(new ActionButton(QStringLiteral("检查已留相似画面")))
    , m_tier(new MenuButton(GalleryPaneTexts::tierTitle(std::nullopt), ActionStyle::font()))
    , m_hideLater(new QCheckBox(QStringLiteral("隐藏稍后看")))
    , m_markLater(new ActionButton(QStringLiteral("标记本次稍后看")))
    , m_review(new ActionButton(QStringLiteral("逐张复核")))
    , m_size(new QSlider(Qt::Horizontal))
{
    setObjectName(QStringLiteral("gallery-filter-row"));
    Desk &desk = view.desk();

    auto *chips = new QWidget;
    chips->setLayout(m_chips);
    m_chips->setContentsMargins(0, 0, 0, 0);
    m_chips->setSpacing(chipSpacing);
    m_strip->setObjectName(QStringLiteral("filter-chips"));
    m_strip->setWidget(chips);
    // Lets the container follow its layout as chips come and go; otherwise it would keep the size
    // it had.
    m_strip->setWidgetResizable(true);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    showGroundThrough(*m_strip);

    m_check->setObjectName(QStringLiteral("check-retained-similarity"));
    m_check->setToolTip(QStringLiteral("使用当前结果的本地预览，逐对检查相机和拍摄时间接近的相似画面"));
    // The project is the one seen by the last refresh, while the ids and their statuses are read
    // at the click.
    connect(m_check, &ActionButton::clicked, this,
        [this] { m_view.setRetainedCheck(retainedCheckRequest(m_view.desk(), m_projectID, m_ids())); });

    m_tier->setObjectName(QStringLiteral("review-tier-filter"));
    // desk is a reference to the view's desk, so the capture refers to that object and not to a
    // local of this constructor. The desk has to outlive the menu.
    m_tier->setRows([&desk](Menu &menu) {
        QObject::connect(menu.addAction(GalleryPaneTexts::tierTitle(std::nullopt)), &QAction::triggered,
            &desk, [&desk] { desk.setReviewTier(std::nullopt); });
        for (const ReviewTier tier : tiers) {
            QObject::connect(menu.addAction(GalleryPaneTexts::tierTitle(tier)), &QAction::triggered, &desk,
                [&desk, tier] { desk.setReviewTier(tier); });
        }
    });
    m_hideLater->setObjectName(QStringLiteral("hide-deferred-reviews"));
    m_hideLater->setFont(textFont(TextStyle::callout));
    connect(m_hideLater, &QCheckBox::toggled, &desk, &Desk::setHideDeferredReviews);
    m_markLater->setObjectName(QStringLiteral("defer-listed-reviews"));
    connect(m_markLater, &ActionButton::clicked, this, [this] {
        // The list is taken once, before either call below, because deferring and hiding can
        // change what the gallery lists.
        const QList<QString> listed = m_ids();
        Desk &desk = m_view.desk();
        desk.setDeferred(QSet<QString>(listed.cbegin(), listed.cend()), true);
        desk.setHideDeferredReviews(true);
    });
    m_review->setObjectName(QStringLiteral("start-evidence-review"));
    m_review->setToolTip(QStringLiteral("按当前筛选顺序查看疑点及相邻候选"));
    connect(m_review, &ActionButton::clicked, this, [this] {
        const QList<QString> listed = m_ids();
        // The review starts at the first readable photo but is given the whole list, unreadable
        // ones included. When the desk returns no comparison, nothing opens.
        const std::optional<QString> first = firstReadable(m_view.desk(), listed);
        if (!first)
            return;
        if (std::optional<PhotoComparison> comparison = m_view.desk().reviewComparison(*first, listed))
            m_view.setComparison(comparison);
    });

    const int side = QFontMetrics(textFont(TextStyle::body)).height();
    auto *grid = new QLabel;
    grid->setPixmap(
        Symbols::icon(QStringLiteral("square.grid.3x3"), Colors::muted(), side).pixmap(side, side));
    grid->setAccessibleName(QString());
    m_size->setObjectName(QStringLiteral("thumbnail-size"));
    m_size->setAccessibleName(QStringLiteral("缩略图大小"));
    m_size->setFixedWidth(sliderWidth);
    m_size->setSingleStep(1);
    m_size->setPageStep(1);
    connect(m_size, &QSlider::valueChanged, this, &GalleryFilterRow::resize);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(23, 0, 23, 10);
    row->setSpacing(itemSpacing);
    row->addWidget(m_strip);
    for (QWidget *item :
        std::initializer_list<QWidget *> { m_check, m_tier, m_hideLater, m_markLater, m_review })
        row->addWidget(item, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which pushes the grid symbol and the slider to the
    // trailing end.
    row->addStretch(1);
    row->addWidget(grid, 0, Qt::AlignVCenter);
    row->addWidget(m_size, 0, Qt::AlignVCenter);
}

QList<QToolButton *> GalleryFilterRow::chipButtons() const
{
    QList<QToolButton *> buttons;
    for (int i = 0; i < m_chips->count(); ++i) {
        // The cast gives null for a layout item without a widget, so such items are passed over.
        if (auto *button = qobject_cast<QToolButton *>(m_chips->itemAt(i)->widget()))
            buttons.append(button);
    }
    return buttons;
}

void GalleryFilterRow::refresh(const GallerySections &gallery)
{
    const Desk &desk = m_view.desk();
    const GalleryStatus filter = desk.filter();
    m_projectID = desk.job() ? desk.job()->id : QUuid();
    showChips(galleryFilterChips(m_view.desk()));

    m_check->setVisible(filter == GalleryStatus::keep && desk.job());
    // A comparison needs a pair, so with one listed photo the button is visible but disabled.
    m_check->setEnabled(gallery.ids.size() >= 2);

    const bool review = filter == GalleryStatus::review;
    m_tier->setVisible(review);
    m_tier->setTitle(GalleryPaneTexts::tierTitle(desk.reviewTier()));
    const bool deferred = desk.job() && desk.job()->deferredReviews && !desk.job()->deferredReviews->empty();
    // While hiding is on, the box stays visible even with nothing deferred; otherwise it could not
    // be switched off here.
    m_hideLater->setVisible(review && (desk.hideDeferredReviews() || deferred));
    {
        // Without the blocker setChecked would emit toggled and write the desk's own value back to
        // it.
        const QSignalBlocker quiet(m_hideLater);
        m_hideLater->setChecked(desk.hideDeferredReviews());
    }
    m_markLater->setVisible(review && desk.reviewTier() == ReviewTier::later && !gallery.ids.isEmpty());
    m_review->setVisible(review && firstReadable(desk, gallery.ids).has_value());

    showSize(gallery.showingBursts);
}

void GalleryFilterRow::showChips(const QList<GalleryFilterChip> &chips)
{
    QList<std::pair<QString, QString>> names;
    // Chips are compared by id and title, as functions cannot be compared. When both are unchanged
    // the old buttons stay with their old remove functions, so these must stay valid for as long
    // as the names do.
    for (const GalleryFilterChip &chip : chips)
        names.append({ chip.id, chip.title });
    m_strip->setVisible(!chips.isEmpty());
    if (names == m_chipNames)
        return;
    m_chipNames = names;
    // takeAt hands over the layout item but not the widget in it, so the two are disposed of
    // separately. The button is hidden at once because deleteLater leaves it alive until control
    // returns to the event loop.
    while (QLayoutItem *item = m_chips->takeAt(0)) {
        if (QWidget *button = item->widget()) {
            button->hide();
            button->deleteLater(); // a chip's own click may have brought this turn about
        }
        delete item;
    }
    // Shown now, not on the next turn, so that the strip asks for their room at once.
    for (const GalleryFilterChip &chip : chips) {
        QToolButton *button = chipButton(chip);
        m_chips->addWidget(button);
        button->show();
    }
    m_strip->updateGeometry();
}

// The slider stands for the width of the cards shown, in steps of 5.
void GalleryFilterRow::showSize(bool bursts)
{
    m_bursts = bursts;
    const double width = bursts ? m_view.burstThumbnailWidth() : m_view.thumbnailWidth();
    // Blocked before the range is set, since a new range can clamp the old value and emit
    // valueChanged.
    const QSignalBlocker quiet(m_size);
    // In steps of 5 the slider runs from 200 / 5 = 40 to 335 / 5 = 67, and for bursts from 150 / 5
    // = 30.
    m_size->setRange((bursts ? narrowestBurst : narrowest) / sizeStep, widest / sizeStep);
    // A width of 232 gives 46.4 and shows as 46, which stands for 230. The view keeps 232 until
    // the slider is moved.
    m_size->setValue(int(std::lround(width / sizeStep)));
}

void GalleryFilterRow::resize(int position)
{
    // Position 48 sets a width of 240. Which of the two widths it sets depends on what the last
    // refresh showed.
    const double width = double(position * sizeStep);
    if (m_bursts)
        m_view.setBurstThumbnailWidth(width);
    else
        m_view.setThumbnailWidth(width);
}
