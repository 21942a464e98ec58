/*
 * Lays out section headers and photo cards in a scroll area, paints them itself and turns mouse,
 * menu and tooltip events into actions on them. Changes of the desk or the view set flags and
 * request m_update; refresh then reads the gallery, measures, lays out and reports the created
 * cards to the scheduler and the thumbnails. Positions are held in content coordinates, and
 * offset() converts them to the viewport's. Item numbers tie m_sections, m_itemOfID and m_layout
 * together, so reading, measuring and laying out have to run in that order.
 */
#include "gallery/GalleryGrid.h"

#include "gallery/CardActions.h"
#include "gallery/CardLook.h"
#include "gallery/CardMenus.h"
#include "gallery/GallerySelect.h"
#include "gallery/GridAccessibility.h"
#include "gallery/GridCanvas.h"
#include "gallery/GridMenu.h"
#include "gallery/MarqueeGesture.h"
#include "gallery/PhotoCard.h"
#include "gallery/SectionMenus.h"
#include "imaging/GalleryViewport.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/PhotoDrag.h"
#include "workspace/Desk.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Qt multiplies the single step by the wheel's line count: at three lines one notch moves 120
// pixels.
constexpr int wheelStep = 40;

} // namespace

GalleryGrid::GalleryGrid(MainView &view, RevealItem reveal, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_view(view)
    , m_reveal(std::move(reveal))
    , m_canvas(new GridCanvas(viewport()))
    , m_thumbnails(view.galleryViewport(),
          [this](const QString &id) {
              // The id may have left the list since its request, and then nothing is repainted. A
              // frame at 500 with offset 300 is at 200 in the viewport.
              if (const auto frame = cardFrame(id))
                  viewport()->update(frame->translated(0, -offset()).toAlignedRect());
          })
    , m_update(this, [this] { refresh(); })
{
    installGridAccessibility();
    setObjectName(QStringLiteral("gallery-grid"));
    setAccessibleName(QStringLiteral("照片网格"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar always there the viewport's width does not depend on the content's height, so a
    // layout cannot change the width it was made for.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(wheelStep);
    // The photographer's scroll (wheel, keys, the bar itself) is applied to the content without the empty
    // space kept for the rows above, which goes.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
        if (m_placing || (m_padTop == 0 && verticalScrollBar()->maximum() <= naturalEnd()))
            return;
        // Qt emits actionTriggered before it changes the value, so the slider position already
        // holds the wanted place. With 30 of empty space and position 50 the content goes to 20.
        // Qt then takes the value from the slider position, which placeAt has brought into line.
        placeAt(std::clamp(verticalScrollBar()->sliderPosition() - m_padTop, 0, naturalEnd()));
    });
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);

    GalleryViewport &gallery = view.galleryViewport();
    gallery.setCanvas(m_canvas);
    m_canvas->setGallery(&gallery);

    Desk &desk = view.desk();
    // The cached bodies go at once and not in the refresh, because a click or a paint may come
    // before it and would meet controls of the old state.
    const auto content = [this] {
        m_contentChanged = true;
        m_bodies.clear();
        m_update.request();
    };
    for (auto changed :
        { &Desk::jobChanged, &Desk::photosChanged, &Desk::proposalsChanged, &Desk::galleryChanged })
        connect(&desk, changed, this, content);
    for (auto changed : { &MainView::thumbnailWidthChanged, &MainView::burstThumbnailWidthChanged })
        connect(&view, changed, this, content);
    // Marks do not change the layout, so they have a flag of their own and lead to a repaint of
    // the affected cards alone.
    connect(&view, &MainView::markedChanged, this, [this] {
        m_marksChanged = true;
        m_update.request();
    });
    connect(&view, &MainView::galleryScrollTargetChanged, this, [this] {
        // scrollToTarget resets the target when it is done; that change must not ask for another
        // refresh.
        if (!m_view.galleryScrollTarget())
            return;
        m_targetChanged = true;
        m_update.request();
    });
    refresh();
}

GalleryGrid::~GalleryGrid() = default;

void GalleryGrid::refresh()
{
    // Reading the content again repaints the whole viewport and so covers the marks too. The flags
    // are cleared before the work, so a change that arrives during it is kept for the next
    // refresh.
    if (m_contentChanged) {
        m_contentChanged = false;
        m_marksChanged = false;
        reread();
    } else if (m_marksChanged) {
        m_marksChanged = false;
        repaintMarks();
    }
    // A target set before the grid was connected has raised no flag, so the view is asked as well.
    // This comes after the content, as the target's frame has to be from the new layout.
    if (m_targetChanged || m_view.galleryScrollTarget()) {
        m_targetChanged = false;
        scrollToTarget();
    }
}

void GalleryGrid::reread()
{
    Desk &desk = m_view.desk();
    const QList<QString> shown = m_gallery.ids;
    m_gallery = desk.gallerySections();
    m_sections = gridSections(m_gallery, desk.statusByID);
    m_nextGroups = m_gallery.similarGroups.isEmpty() ? QHash<QUuid, PhotoGroup>()
                                                     : SectionMenus::nextGroups(desk.visualGroups);
    // The item numbers belong to the old layout. Until measure fills the table again, cardFrame
    // finds nothing instead of a wrong frame.
    m_itemOfID.clear();

    // The selection follows a changed list, though not the list first shown.
    const bool listChanged = m_scrollKey && m_gallery.ids != shown;
    if (listChanged)
        GallerySelect::followList(m_view, m_gallery.ids);
    // Taken after followList, which may change the marks, and valid because the whole viewport is
    // repainted below.
    m_paintedMarks = m_view.marked();

    // Another key means another view of the gallery, which starts at its top; the first reading
    // has no earlier key and keeps its place.
    const QString key = gridScrollKey(desk.filter(), desk.topic(), desk.colorFilter());
    const bool top = m_scrollKey && *m_scrollKey != key;
    m_scrollKey = key;
    measure();
    relayout();
    followViewport();
    viewport()->update();
    emit refreshed(); // the rows above follow
    // The rows above may have changed height in answer to the signal. Their layouts are settled
    // first, because a moved top makes followTop shift the offset, and a shift after placeAt(0)
    // would leave the grid away from its top.
    if (top || listChanged) {
        settleRowsAbove();
        if (top)
            placeAt(0);
        else
            dropSpace();
    }
}

double GalleryGrid::previewWidth(const GridSection &section) const
{
    return section.inBurst ? m_view.burstThumbnailWidth() : m_view.thumbnailWidth();
}

// The heights depend on the sections, the card metrics and the chosen widths but not on the
// viewport, so a resize needs relayout alone.
void GalleryGrid::measure()
{
    m_metrics = PhotoCard::metrics();
    for (GalleryStatus status : allCases<GalleryStatus>())
        m_statusWidths[size_t(status)] = PhotoCard::statusWidth(status);

    const Desk::PhotoMap &photos = m_view.desk().photos();
    m_specs.clear();
    m_specs.reserve(m_sections.size());
    m_itemOfID.clear();
    // Counts headers and cards together, in the order of the layout's items, since cardFrame uses
    // the number as an index there. A header with two cards, then a header with one, gives the
    // cards 1, 2 and 4.
    int item = 0;
    for (const GridSection &section : std::as_const(m_sections)) {
        GridSectionSpec spec;
        if (section.header) {
            spec.headerHeight = headerHeight(*section.header);
            ++item;
        }
        spec.cardHeights.reserve(section.ids.size());
        for (const QString &id : section.ids) {
            // An id without a record still gets a height and a number, so that the items after it
            // keep theirs.
            const auto photo = photos.constFind(id);
            spec.cardHeights.append(
                cardHeight(m_metrics, shapeOf(section, photo != photos.cend() ? &*photo : nullptr)));
            m_itemOfID.insert(id, item++);
        }
        m_specs.append(std::move(spec));
    }
}

void GalleryGrid::relayout()
{
    // The cached controls hold rectangles from the old layout.
    m_bodies.clear();
    const double minimum = m_gallery.showingBursts ? m_view.burstThumbnailWidth() : m_view.thumbnailWidth();
    m_layout = layoutGrid(viewport()->width(), minimum, m_specs);
    // Keeps the offset even where it lies past the new end, as placeAt widens the range for it.
    // Whether that space stays is decided afterwards by the callers.
    placeAt(int(offset()));
}

double GalleryGrid::offset() const
{
    // With 30 of empty space a value of 50 is offset 20, and a value of 0 is offset -30: the
    // content then begins 30 below the viewport's top.
    return verticalScrollBar()->value() - m_padTop;
}

int GalleryGrid::naturalEnd() const
{
    // A height of 1000.4 in a viewport of 600 ends at 401, so the last fraction of a pixel can be
    // reached. Content shorter than the viewport ends at 0.
    return std::max(0, int(std::ceil(m_layout.height)) - viewport()->height());
}

// Accepts offsets outside the content and makes room for them. With a natural end of 400, offset
// -30 gives 30 of space above, range 0 to 430 and value 0; offset 450 gives no space above, range
// 0 to 450 and value 450.
void GalleryGrid::placeAt(int offset)
{
    m_padTop = std::max(0, -offset);
    QScrollBar *bar = verticalScrollBar();
    // Setting the range or the value calls scrollContentsBy, which would take the new space away
    // again. The flag stops it, and followOffset is called once both are right.
    m_placing = true;
    bar->setPageStep(viewport()->height());
    // The range has to come before the value, which the bar would otherwise clamp to the old one.
    bar->setRange(0, m_padTop + std::max(naturalEnd(), offset));
    bar->setValue(offset + m_padTop);
    m_placing = false;
    followOffset(false);
}

void GalleryGrid::dropSpace()
{
    placeAt(std::clamp(int(offset()), 0, naturalEnd()));
}

// Keeps the cards still in the window when the grid's own top moves. If the top goes from 100 to
// 130, offset 200 becomes 230, and a card at 500 stays at 400 in the window.
void GalleryGrid::followTop()
{
    if (!isVisible()) {
        // Forgotten while hidden, so that the place found at the next show is not taken for a
        // move.
        m_top.reset();
        return;
    }
    const int top = viewport()->mapTo(window(), QPoint()).y();
    const std::optional<int> was = std::exchange(m_top, top);
    // The first measurement is just remembered, as there is nothing to compare it with.
    if (!was || *was == top)
        return;
    // Tells the next resizeEvent that the empty space made here is wanted.
    m_topMoved = true;
    placeAt(int(offset()) + top - *was);
}

void GalleryGrid::followOffset(bool scrolled)
{
    const int now = int(offset());
    // Going from offset 200 to 230 gives -30: the painted pixels move up. The difference is taken
    // from the offset last shown, so several changes at once add up correctly.
    const int dy = std::exchange(m_shownOffset, now) - now;
    if (dy == 0)
        return;
    followViewport();
    // Shifting the painted pixels leaves just the uncovered strip to paint, and this form of
    // scroll does not move child widgets such as the canvas. With a selection on the canvas the
    // whole viewport is painted again.
    if (scrolled && !m_canvas->selection())
        viewport()->scroll(0, dy, viewport()->rect());
    else
        viewport()->update();
}

// A row's new height climbs one layout per pass over the pending layout requests (a request posted during a
// pass waits for the next): as many passes as there are layouts from a row's contents up to the window.
void GalleryGrid::settleRowsAbove()
{
    // A grid with three ancestors gets five passes. The move events these layouts cause reach
    // followTop before the caller places the content.
    int passes = 2;
    for (const QWidget *above = parentWidget(); above; above = above->parentWidget())
        ++passes;
    for (int pass = 0; pass < passes; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QRectF GalleryGrid::visibleArea() const
{
    return QRectF(0, offset(), viewport()->width(), viewport()->height());
}

std::optional<QRectF> GalleryGrid::cardFrame(const QString &photoID) const
{
    const auto item = m_itemOfID.constFind(photoID);
    if (item == m_itemOfID.cend())
        return std::nullopt;
    return m_layout.items[*item].frame;
}

// Null for a header and for an id without a record. The pointer leads into the desk's map and must
// not be kept across a change of it, which is why presses remember the path instead.
const Photo *GalleryGrid::photoAt(const GridItem &item) const
{
    if (item.kind != GridItem::Kind::card)
        return nullptr;
    const Desk::PhotoMap &photos = m_view.desk().photos();
    const auto photo = photos.constFind(m_sections[item.section].ids[item.index]);
    return photo == photos.cend() ? nullptr : &*photo;
}

// The created cards: those meeting the visible part grown by half its height above and below. Their frames
// replace the scheduler's table, and each asks for the thumbnail of its current source.
void GalleryGrid::followViewport()
{
    const QRectF visible = visibleArea();
    m_canvas->setGeometry(viewport()->rect());
    m_canvas->setVisibleArea(visible);

    // A viewport 600 high at offset 1000 creates the cards between 700 and 1900.
    const double margin = visible.height() / 2;
    const auto [first, last] = m_layout.itemsBetween(visible.top() - margin, visible.bottom() + margin);
    QHash<QString, QRectF> frames;
    QHash<QString, PreviewSource> sources;
    m_created.clear();
    const Desk &desk = m_view.desk();
    for (int i = first; i < last; ++i) {
        const GridItem &item = m_layout.items[i];
        if (item.kind != GridItem::Kind::card)
            continue;
        const QString &id = m_sections[item.section].ids[item.index];
        m_created.append(id);
        frames.insert(id, item.frame);
        // Cards without a thumbnail still have a frame but make no request. The line below reads
        // the open job, so showsThumbnail has to be false without one.
        if (const Photo *photo = photoAt(item); photo && showsThumbnail(m_view, *photo))
            sources.insert(id, cardPreviewSource(*desk.job(), *photo, desk.preview(*photo)));
    }
    // Bodies of cards no longer created are dropped, which keeps the cache from growing with the
    // distance scrolled.
    for (auto body = m_bodies.begin(); body != m_bodies.end();)
        body = frames.contains(body.key()) ? std::next(body) : m_bodies.erase(body);
    GalleryViewport &gallery = m_view.galleryViewport();
    // The frames are in content coordinates, so scrolling changes them only when a card enters or
    // leaves, and the scheduler is left alone in between.
    if (frames != gallery.frames()) {
        gallery.setFrames(std::move(frames));
        gallery.scheduleThumbnails();
    }
    // Called even with unchanged frames, because a card's source can change in place. It comes
    // last since a bitmap in memory may arrive during the call.
    m_thumbnails.keep(sources);
}

void GalleryGrid::repaintMarks()
{
    const QSet<QString> &marks = m_view.marked();
    // Collects the cards marked in one set but not in both. With marks A and B now and B and C
    // painted, the union A, B, C less the common B leaves A and C. The intersection works on a
    // copy, as intersect changes its own set.
    QSet<QString> changed = marks;
    changed.unite(m_paintedMarks);
    changed.subtract(QSet<QString>(marks).intersect(m_paintedMarks));
    m_paintedMarks = marks;
    const double top = offset();
    for (const QString &id : std::as_const(changed)) {
        if (const auto frame = cardFrame(id))
            viewport()->update(frame->translated(0, -top).toAlignedRect().adjusted(-1, -1, 1, 1));
    }
}

void GalleryGrid::scrollToTarget()
{
    const std::optional<QString> target = m_view.galleryScrollTarget();
    if (!target)
        return;
    // Pending layouts above can still change the viewport's height, which the centring below uses.
    settleRowsAbove();
    // A card centred at 1000 in a viewport of 600 gives offset 700, held between the top and the
    // natural end.
    if (const auto frame = cardFrame(*target))
        placeAt(
            std::clamp(int(std::lround(frame->center().y() - viewport()->height() / 2.0)), 0, naturalEnd()));
    // Reset even when the photo is not listed; otherwise each later refresh would try again and
    // could jump to it.
    m_view.setGalleryScrollTarget(std::nullopt);
}

PhotoCardLook GalleryGrid::lookOf(const GridItem &item, const Photo &photo)
{
    PhotoCardLook look = cardLook(m_view, photo, m_sections[item.section].inBurst);
    // The bitmap replaces a waiting picture alone; other picture states of the look stay as they
    // are. Hit tests use cardLook directly, since the places of the parts do not depend on the
    // bitmap.
    if (look.picture == PhotoCardLook::Picture::waiting) {
        // The width is the frame's, which follows the columns, while the height follows from the
        // chosen preview width.
        const QSizeF preview(
            item.frame.width(), CardGeometry::previewRatio * previewWidth(m_sections[item.section]));
        if (std::optional<QPixmap> bitmap = m_thumbnails.picture(photo.path, preview, devicePixelRatioF())) {
            look.picture = PhotoCardLook::Picture::shown;
            look.bitmap = *bitmap;
        }
    }
    return look;
}

// Painting, hit tests and tooltips take their rectangles from here, so what is drawn and what
// answers agree. The rectangles are in content coordinates.
CardParts GalleryGrid::partsOf(const GridItem &item, const PhotoCardLook &look) const
{
    const CardShape shape = shapeOf(m_sections[item.section], photoAt(item));
    return cardParts(
        item.frame, m_metrics, shape, PhotoCard::badgeSize(look), m_statusWidths[size_t(look.status)]);
}

void GalleryGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const double top = offset();
    const QRectF dirty = QRectF(event->rect()).translated(0, top);
    painter.translate(0, -top);
    const auto [first, last] = m_layout.itemsBetween(dirty.top(), dirty.bottom());
    for (int i = first; i < last; ++i) {
        const GridItem &item = m_layout.items[i];
        // itemsBetween chooses by height alone, so cards of the same row in untouched columns are
        // left out here.
        if (!item.frame.intersects(dirty))
            continue;
        const GridSection &section = m_sections[item.section];
        if (item.kind == GridItem::Kind::header) {
            paintSectionHeader(painter, headerParts(item.frame, *section.header), *section.header,
                m_openMenu && m_menuSection == item.section);
            continue;
        }
        const Photo *photo = photoAt(item);
        // An id without a record keeps its place in the grid but nothing is drawn there.
        if (!photo)
            continue;
        const PhotoCardLook look = lookOf(item, *photo);
        const CardParts parts = partsOf(item, look);
        PhotoCard::paint(painter, parts, look);
        std::optional<CardHit> held;
        if (m_held && m_held->first == photo->path)
            held = m_held->second;
        // The reference leads into m_bodies, where a later insertion can move the entries, so it
        // is used before the next card is read.
        const CardBodyRead &body = bodyOf(item, *photo, look);
        paintCardBody(painter, parts, body.look, body.controls, held);
    }
}

void GalleryGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Called before the new layout and the test below, which reads and clears m_topMoved. A
    // changed width arranges the cards in new columns, so there the empty space goes even if the
    // top moved.
    followTop();
    relayout();
    // A resize that comes with a move of the top (a row above changed) keeps the cards where they are;
    // any other takes the empty space away.
    if (!std::exchange(m_topMoved, false) || event->size().width() != event->oldSize().width())
        dropSpace();
    // The offset may be the same as before, and then followOffset has done nothing, but a new
    // height still changes which cards are created.
    followViewport();
    viewport()->update();
}

void GalleryGrid::moveEvent(QMoveEvent *event)
{
    QAbstractScrollArea::moveEvent(event);
    followTop();
}

// The grid's top moves in the window when a row above it in any of its ancestors changes: each of them is
// watched for moves.
void GalleryGrid::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // The window itself is left out, as moving it does not change the grid's place inside it.
    // Installing the filter again at a later show adds no second call.
    for (QWidget *above = parentWidget(); above && !above->isWindow(); above = above->parentWidget())
        above->installEventFilter(this);
    // The reset makes followTop record the place without shifting the content.
    m_top.reset();
    followTop();
}

void GalleryGrid::hideEvent(QHideEvent *event)
{
    QAbstractScrollArea::hideEvent(event);
    m_top.reset();
}

bool GalleryGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's own moves arrive in moveEvent. The event is then passed on and not consumed.
    if (event->type() == QEvent::Move && watched != this && watched->isWidgetType())
        followTop();
    return QAbstractScrollArea::eventFilter(watched, event);
}

void GalleryGrid::scrollContentsBy(int, int)
{
    // placeAt is changing the bar and will follow the offset itself.
    if (m_placing)
        return;
    // A value set from outside (not one of the photographer's actions) takes the empty space away too.
    if (m_padTop > 0 || verticalScrollBar()->maximum() > naturalEnd()) {
        // dropSpace ends in placeAt, which already updates the created cards and the painting.
        dropSpace();
        return;
    }
    followOffset(true);
}

std::optional<int> GalleryGrid::itemAt(const QPointF &viewportPoint) const
{
    const QPointF point = viewportPoint + QPointF(0, offset());
    // Half a pixel of height picks the items at the point's level; the loop then decides across
    // the columns. A point in the gap between cards finds nothing.
    const auto [first, last] = m_layout.itemsBetween(point.y(), point.y() + 0.5);
    for (int i = first; i < last; ++i) {
        if (m_layout.items[i].frame.contains(point))
            return i;
    }
    return std::nullopt;
}

QList<MenuEntry> GalleryGrid::headerMenu(int section)
{
    if (section < 0 || section >= m_sections.size())
        return {};
    const GridSection &shown = m_sections[section];
    // source is an index into a different list for each kind, so the kind has to be known before
    // it is used.
    switch (shown.kind) {
    case GridSection::Kind::review:
        return SectionMenus::reviewGroup(m_view, m_gallery.reviews[shown.source]);
    case GridSection::Kind::scene:
        return SectionMenus::scene(m_view, m_gallery.scenes[shown.source]);
    case GridSection::Kind::similar: {
        const BurstSection &group = m_gallery.similarGroups[shown.source];
        const auto next = m_nextGroups.constFind(group.group.id);
        return SectionMenus::similarGroup(
            m_view, group, next == m_nextGroups.cend() ? std::nullopt : std::optional(*next));
    }
    case GridSection::Kind::flat:
        return {};
    }
    return {};
}

QMenu *GalleryGrid::openHeaderMenu(int section)
{
    // A header without a menu title has no menu to open.
    if (section < 0 || section >= m_sections.size() || !m_sections[section].header
        || m_sections[section].header->menuTitle.isEmpty())
        return nullptr;
    const auto item
        = std::find_if(m_layout.items.cbegin(), m_layout.items.cend(), [section](const GridItem &item) {
              return item.kind == GridItem::Kind::header && item.section == section;
          });
    if (item == m_layout.items.cend())
        return nullptr;
    // Closed before the new section is stored below, because the old menu resets m_menuSection as
    // it hides and would undo it.
    if (m_openMenu)
        m_openMenu->close();
    const QRectF button = headerParts(item->frame, *m_sections[section].header).menu;
    auto *menu = new Menu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setTitle(m_sections[section].header->menuTitle);
    fillMenu(*menu, headerMenu(section));
    m_openMenu = menu;
    m_menuSection = section;
    // The button's rectangle is kept in content coordinates and shifted by the offset at the time
    // of hiding, so the right place is repainted even if the content has moved.
    connect(menu, &QMenu::aboutToHide, this, [this, button] {
        m_menuSection = -1;
        viewport()->update(button.translated(0, -offset()).toAlignedRect().adjusted(-2, -2, 2, 2));
    });
    viewport()->update(button.translated(0, -offset()).toAlignedRect().adjusted(-2, -2, 2, 2));
    // popup returns at once, so the caller gets the menu while it is open.
    menu->popup(viewport()->mapToGlobal(button.bottomLeft().toPoint() - QPoint(0, int(offset()))));
    return menu;
}

void GalleryGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (const auto index = itemAt(event->position())) {
            const GridItem &item = m_layout.items[*index];
            const GridSection &section = m_sections[item.section];
            if (item.kind == GridItem::Kind::header && section.header
                && headerParts(item.frame, *section.header)
                       .menu.contains(event->position() + QPointF(0, offset()))) {
                openHeaderMenu(item.section);
                event->accept();
                return;
            }
        }
        // A control takes the press before the picture or a marquee can. It is remembered here and
        // runs on release.
        if (const auto control = controlAt(event->position())) {
            m_held = std::pair(control->photo->path, control->hit);
            viewport()->update(
                control->hit.rect.translated(0, -offset()).toAlignedRect().adjusted(-2, -2, 2, 2));
            event->accept();
            return;
        }
        // Kept in content coordinates, so that a marquee's start stays with the cards if the grid
        // scrolls.
        m_pressAt = event->position() + QPointF(0, offset());
        m_dragging = false;
        m_pressedPicture.reset();
        // A press on a picture can become a drag of the photo; anywhere else the same movement
        // draws a marquee.
        if (const Photo *photo = pictureAt(event->position()))
            m_pressedPicture = photo->path;
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void GalleryGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt || !event->buttons().testFlag(Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPointF now = event->position() + QPointF(0, offset());
    // With a start distance of 10, a move by 6 and 5 counts 11 and starts the drag.
    if (m_pressedPicture && (now - *m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        // The press is forgotten before dragPhoto, which handles events until the drop, so a
        // release afterwards cannot count as a tap.
        const QString id = *std::exchange(m_pressedPicture, std::nullopt);
        m_pressAt.reset();
        dragPhoto(id);
        event->accept();
        return;
    }
    // Once a marquee has begun it goes on, even when the pointer comes back close to its start.
    m_dragging = m_dragging || MarqueeGesture::reached(*m_pressAt, now);
    if (m_dragging)
        MarqueeGesture::changed(m_view.galleryViewport(), *m_pressAt, now);
    event->accept();
}

void GalleryGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_held) {
        const auto held = *std::exchange(m_held, std::nullopt);
        viewport()->update(held.second.rect.translated(0, -offset()).toAlignedRect().adjusted(-2, -2, 2, 2));
        const auto control = controlAt(event->position());
        // Both the photo and the control have to match the press. Sliding off the control before
        // letting go cancels it, and so does a change of the card in between.
        if (control && control->photo->path == held.first && control->hit == held.second)
            runControl(*control);
        event->accept();
        return;
    }
    m_pressedPicture.reset();
    if (event->button() != Qt::LeftButton || !m_pressAt) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const QPointF start = *std::exchange(m_pressAt, std::nullopt);
    const QPointF end = event->position() + QPointF(0, offset());
    // The exchange stands first so that the flag is cleared in either case. The distance is tested
    // again for a release that came without a move before it.
    if (std::exchange(m_dragging, false) || MarqueeGesture::reached(start, end)) {
        // Brings the rectangle to the final point before the selection is made from it.
        MarqueeGesture::changed(m_view.galleryViewport(), start, end);
        MarqueeGesture::ended(
            m_view, m_gallery.ids, start, end, event->modifiers().testFlag(Qt::ControlModifier));
    } else
        tap(event->position());
    event->accept();
}

void GalleryGrid::tap(const QPointF &viewportPoint)
{
    const auto index = itemAt(viewportPoint);
    const GridItem *item = index ? &m_layout.items[*index] : nullptr;
    const Photo *photo = item ? photoAt(*item) : nullptr;
    // Empty space: no item, or the empty cell of an id without a record.
    if (!item || (item->kind == GridItem::Kind::card && !photo)) {
        m_view.clearSelection();
        return;
    }
    if (!photo)
        return; // a section header
    // Only the picture of a readable photo in an open project answers; the card's body comes with its
    // controls.
    const PhotoCardLook look = cardLook(m_view, *photo, m_sections[item->section].inBurst);
    if (!m_view.desk().job() || photo->error)
        return;
    GalleryViewport &gallery = m_view.galleryViewport();
    const CardParts parts = partsOf(*item, look);
    const QPointF point = viewportPoint + QPointF(0, offset());
    if (!parts.preview.contains(point)) {
        // The full body selects and never zooms; a burst footer has no tap of its own.
        if (!m_sections[item->section].inBurst && parts.body.contains(point))
            GallerySelect::select(m_view, photo->path, m_gallery.ids, gallery.clickModifiers());
        return;
    }
    // The first click of a pair has already selected the photo, so the second just opens the zoom
    // view.
    if (gallery.isSecondClick(photo->path))
        m_view.setZoomPhoto(*photo);
    else
        GallerySelect::select(m_view, photo->path, m_gallery.ids, gallery.clickModifiers());
}

// Answers in the order a press does: header menu, then control, then picture. It changes no
// selection and runs nothing.
std::optional<GalleryGrid::PressTarget> GalleryGrid::pressTargetAt(const QPointF &viewportPoint) const
{
    const auto index = itemAt(viewportPoint);
    if (!index)
        return std::nullopt;
    const GridItem &item = m_layout.items[*index];
    const GridSection &section = m_sections[item.section];
    const QPointF point = viewportPoint + QPointF(0, offset());
    if (item.kind == GridItem::Kind::header) {
        if (section.header && !section.header->menuTitle.isEmpty()
            && headerParts(item.frame, *section.header).menu.contains(point))
            return PressTarget { .headerSection = item.section };
        return std::nullopt;
    }
    if (const auto control = controlAt(viewportPoint))
        return PressTarget {
            .photoID = control->photo->path, .control = control->hit.control, .star = control->hit.star
        };
    if (const Photo *photo = pictureAt(viewportPoint))
        return PressTarget { .photoID = photo->path };
    return std::nullopt;
}

const Photo *GalleryGrid::pictureAt(const QPointF &viewportPoint) const
{
    const auto index = itemAt(viewportPoint);
    if (!index)
        return nullptr;
    const GridItem &item = m_layout.items[*index];
    const Photo *photo = photoAt(item);
    // Without an open project, or for an unreadable photo, no picture answers, so such a card
    // cannot be dragged.
    if (!photo || !m_view.desk().job() || photo->error)
        return nullptr;
    const CardParts parts = partsOf(item, cardLook(m_view, *photo, m_sections[item.section].inBurst));
    return parts.preview.contains(viewportPoint + QPointF(0, offset())) ? photo : nullptr;
}

QMenu *GalleryGrid::openMenu() const
{
    return m_openMenu;
}

QList<MenuEntry> GalleryGrid::contextMenuAt(const QPointF &viewportPoint)
{
    if (const auto index = itemAt(viewportPoint)) {
        const GridItem &item = m_layout.items[*index];
        // Headers, gaps and ids without a record fall through to the menu of the grid.
        if (const Photo *photo = photoAt(item); photo && item.kind == GridItem::Kind::card)
            return CardMenus::photoContext(m_view, *photo, m_gallery.ids, m_reveal);
    }
    return gridMenu(m_view, m_gallery.ids);
}

void GalleryGrid::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_openMenu)
        m_openMenu->close();
    event->accept();
    const QList<MenuEntry> entries = contextMenuAt(viewport()->mapFromGlobal(event->globalPos()));
    if (entries.isEmpty())
        return;
    auto *menu = new Menu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(*menu, entries);
    m_openMenu = menu;
    // No header owns this menu, so none is painted with its menu open.
    m_menuSection = -1;
    menu->popup(event->globalPos());
}

bool GalleryGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QPointF point = QPointF(help->pos()) + QPointF(0, offset());
        if (const auto index = itemAt(help->pos())) {
            const GridItem &item = m_layout.items[*index];
            if (const Photo *photo = photoAt(item)) {
                if (const auto control = controlAt(help->pos())) {
                    if (!control->hit.toolTip.isEmpty()) {
                        // Qt hides the tip once the pointer leaves the given rectangle, here the
                        // control's.
                        QToolTip::showText(help->globalPos(), control->hit.toolTip, viewport(),
                            control->hit.rect.translated(0, -offset()).toAlignedRect());
                        return true;
                    }
                }
                const PhotoCardLook look = cardLook(m_view, *photo, m_sections[item.section].inBurst);
                const CardParts parts = partsOf(item, look);
                // The card shows the file name, the tip the full path.
                if (parts.fileName.contains(point)) {
                    QToolTip::showText(help->globalPos(), photo->path, viewport(),
                        parts.fileName.translated(0, -offset()).toAlignedRect());
                    return true;
                }
            }
            if (item.kind == GridItem::Kind::header) {
                const SectionHeader &header = *m_sections[item.section].header;
                const HeaderParts parts = headerParts(item.frame, header);
                if (parts.menu.contains(point)) {
                    QToolTip::showText(help->globalPos(), header.menuTitle, viewport());
                    return true;
                }
            }
        }
        // Reached when nothing under the pointer has a tip, so one left from another place goes
        // away.
        QToolTip::hideText();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QList<GalleryGrid::AccessibleItem> GalleryGrid::accessibleItems() const
{
    QList<AccessibleItem> items;
    const QRectF visible = visibleArea();
    // The same margin as in followViewport, so the items offered go with the created cards.
    const double margin = visible.height() / 2;
    const auto [first, last] = m_layout.itemsBetween(visible.top() - margin, visible.bottom() + margin);
    for (int i = first; i < last; ++i) {
        const GridItem &item = m_layout.items[i];
        const GridSection &section = m_sections[item.section];
        if (item.kind == GridItem::Kind::header) {
            const SectionHeader &header = *section.header;
            items.append({ AccessibleItem::Kind::header, i, header.accessibleName(), header.identifier, false,
                item.frame });
            if (!header.menuTitle.isEmpty())
                items.append({ AccessibleItem::Kind::menu, i, header.menuTitle, {}, false,
                    headerParts(item.frame, header).menu });
            continue;
        }
        const Photo *photo = photoAt(item);
        if (!photo)
            continue;
        const PhotoCardLook look = cardLook(m_view, *photo, section.inBurst);
        // The card comes before its controls, so a reader meets the photo's name first.
        items.append(
            { AccessibleItem::Kind::card, i, look.name, {}, look.selected, item.frame, photo->path });
        const CardBodyRead &body = bodyOf(item, *photo, look);
        for (int c = 0; c < body.controls.size(); ++c) {
            const CardHit &hit = body.controls[c];
            // The number is unique as long as a card has at most 32 controls: control 2 of item 3
            // is 98, and item 4 starts at 128. Only the star equal to the rating is reported as
            // on, so at rating 3 the third star alone.
            items.append({ AccessibleItem::Kind::control, i * 32 + c, hit.accessibleName, {},
                hit.control == CardControl::star && hit.star == body.look.rating, hit.rect, photo->path,
                hit.control, hit.star, hit.toolTip });
        }
    }
    return items;
}

QRect GalleryGrid::globalRect(const QRectF &content) const
{
    const QRect local = content.translated(0, -offset()).toAlignedRect();
    return QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
}

// Both measure and partsOf use this shape, so the parts fit the height that was laid out. A change
// of one of these values needs a new measuring, or the rows inside a card no longer match its
// frame.
CardShape GalleryGrid::shapeOf(const GridSection &section, const Photo *photo) const
{
    return CardShape { .previewWidth = previewWidth(section),
        .inBurst = section.inBurst,
        .unreadable = photo && photo->error,
        .empty = !photo,
        .originRow = showsOrigin(m_view),
        .deferredRow = photo && showsDeferred(m_view, photo->path) };
}

std::optional<GalleryGrid::ControlHit> GalleryGrid::controlAt(const QPointF &viewportPoint) const
{
    const auto index = itemAt(viewportPoint);
    if (!index)
        return std::nullopt;
    const GridItem &item = m_layout.items[*index];
    const Photo *photo = photoAt(item);
    if (!photo || item.kind != GridItem::Kind::card)
        return std::nullopt;
    const CardBodyRead &body
        = bodyOf(item, *photo, cardLook(m_view, *photo, m_sections[item.section].inBurst));
    const QPointF point = viewportPoint + QPointF(0, offset());
    // The first control that contains the point wins. The result copies the look and the hit, so
    // it stays usable after the cached body is dropped.
    for (const CardHit &hit : body.controls) {
        if (hit.rect.contains(point))
            return ControlHit { photo, item.section, body.look, hit };
    }
    return std::nullopt;
}

const GalleryGrid::CardBodyRead &GalleryGrid::bodyOf(
    const GridItem &item, const Photo &photo, const PhotoCardLook &look) const
{
    auto read = m_bodies.find(photo.path);
    // On a hit the given item and look are ignored: the stored controls already carry their
    // rectangles. That is why a new layout and new content clear the cache.
    if (read == m_bodies.end()) {
        CardBodyLook body = cardBodyLook(m_view, photo, m_sections[item.section].inBurst);
        QList<CardHit> controls = cardControls(partsOf(item, look), body);
        read = m_bodies.insert(photo.path, CardBodyRead { std::move(body), std::move(controls) });
    }
    return *read;
}

std::optional<PhotoGroup> GalleryGrid::sectionGroup(const GridSection &section) const
{
    if (section.kind == GridSection::Kind::similar)
        return m_gallery.similarGroups[section.source].group;
    return std::nullopt;
}

void GalleryGrid::runControl(const ControlHit &control)
{
    // True means the action is done; otherwise the control stands for a menu, which is built here.
    if (CardActions::run(m_view, *control.photo, m_gallery.ids, control.look, control.hit))
        return;
    if (m_openMenu)
        m_openMenu->close();
    auto *menu = new Menu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const GridSection &section = m_sections[control.section];
    if (control.hit.control == CardControl::more && section.inBurst)
        fillMenu(*menu,
            CardMenus::burstPhotoMenu(
                m_view, *control.photo, sectionGroup(section), control.look.status, control.look.decision));
    else if (!CardActions::fillMenu(*menu, m_view, *control.photo, control.look, control.hit)) {
        // This menu was not shown, so it would not be deleted on closing. It goes before
        // m_openMenu could point to it.
        delete menu;
        return;
    }
    m_openMenu = menu;
    m_menuSection = -1;
    const QRectF rect = control.hit.rect.translated(0, -offset());
    menu->popup(viewport()->mapToGlobal(rect.bottomLeft().toPoint()));
}

void GalleryGrid::dragPhoto(const QString &photoID)
{
    const std::optional<WeddingJob> &job = m_view.desk().job();
    if (!job)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(PhotoDrag::payload(job->id, { photoID }));
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

QList<std::pair<QString, CardHit>> GalleryGrid::cardControlsShown() const
{
    QList<std::pair<QString, CardHit>> shown;
    // Includes created cards in the margin above and below the visible part.
    for (const QString &id : m_created) {
        const auto index = m_itemOfID.constFind(id);
        if (index == m_itemOfID.cend())
            continue;
        const GridItem &item = m_layout.items[*index];
        const Photo *photo = photoAt(item);
        if (!photo)
            continue;
        for (const CardHit &hit :
            bodyOf(item, *photo, cardLook(m_view, *photo, m_sections[item.section].inBurst)).controls)
            shown.append({ id, hit });
    }
    return shown;
}

bool GalleryGrid::clickControl(const QString &photoID, CardControl control, int star)
{
    for (const auto &[id, hit] : cardControlsShown()) {
        if (id != photoID || hit.control != control || hit.star != star)
            continue;
        // The lookup goes through viewport coordinates like a real click, and works for cards
        // outside the visible part too, because itemAt searches the layout.
        const QPointF at = hit.rect.center() - QPointF(0, offset());
        if (const auto found = controlAt(at)) {
            // Returns right after running, as the action may change the content the remaining hits
            // were read from.
            runControl(*found);
            return true;
        }
    }
    return false;
}

void GalleryGrid::selectCard(const QString &photoID)
{
    const Photo *photo = nullptr;
    if (const auto found = m_view.desk().photos().constFind(photoID); found != m_view.desk().photos().cend())
        photo = &*found;
    // Acts like a click without modifiers. Without an open project, or for an unreadable or
    // unknown photo, nothing happens.
    if (photo && m_view.desk().job() && !photo->error)
        GallerySelect::select(m_view, photoID, m_gallery.ids, {});
}

void GalleryGrid::previewCard(const QString &photoID)
{
    const auto found = m_view.desk().photos().constFind(photoID);
    // Opens the zoom view directly, without the second click that tap waits for, and under the
    // same conditions as selecting.
    if (found != m_view.desk().photos().cend() && m_view.desk().job() && !found->error)
        m_view.setZoomPhoto(*found);
}
