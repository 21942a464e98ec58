#pragma once

#include "gallery/CardBody.h"
#include "gallery/CardGeometry.h"
#include "gallery/CardThumbnails.h"
#include "gallery/GridLayout.h"
#include "gallery/GridSections.h"
#include "gallery/MenuEntry.h"
#include "gallery/PhotoCard.h"
#include "shell/RevealItem.h"
#include "shell/TurnUpdate.h"
#include "workspace/GallerySections.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

class GridCanvas;
class MainView;
class QMenu;

// The review grid: one painted scroll area for any number of photos, flat or in sections with full-width
// headers (review clusters, capture scenes, similar-frame groups), laid out apart from the painting
// (`layoutGrid`, `cardParts`) and painting only the headers and cards in view. There is no widget, model
// index or selection model per card.
//
// It reads the workspace and the window once per turn of the event loop after any burst of their change
// signals; a change of the marks alone repaints only the cards whose mark changed. Cards meeting the
// visible part grown by half its height above and below are the created ones: their frames go to the
// gallery's scheduler (`GalleryViewport::setFrames`, then `scheduleThumbnails`) and each loads the
// thumbnail of its current preview source. A new status, topic or colour filter starts again at the top;
// a photo id set as the window's scroll target is brought to the middle, then the target is cleared.
//
// The cards keep their place on the screen when the grid's top moves (a row above it appears, hides or
// changes height): the offset moves with it in the same turn, and where it cannot go that far the grid
// shows the missing height as empty space above its first row or below its last. That space goes at the
// photographer's next scroll, the next change of the list or the next resize; a scroll to the top or to
// a target is applied after the rows above have settled, and wins.
//
// Clicks act when the button is released without a drag: on a card's picture a click selects (with the
// modifiers the pane recorded at the press) and the second click of a double click opens the large
// preview; on empty space it clears the selection. A drag from anywhere but a card draws the rubber band
// (`MarqueeGesture`). A change of the list the grid shows brings the selection in line with it. A
// secondary click on a card opens its context menu (`CardMenus::photoContext`, none while no project is
// open; its original is shown through `reveal`), anywhere else the grid's menu (`gridMenu`).
//
// Coordinates of the grid's content ("照片网格"): origin at the content's top-left corner, y down.
//
// Thread contract: main thread.
class GalleryGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit GalleryGrid(MainView &view, RevealItem reveal = {}, QWidget *parent = nullptr);
    ~GalleryGrid() override;

    // Reads the workspace and the window now, rather than on the next turn.
    void refresh();

    const GallerySections &gallery() const { return m_gallery; }
    const QList<GridSection> &sections() const { return m_sections; }
    const GridLayoutResult &gridLayout() const { return m_layout; }
    // The visible part of the content; its top lies above the first row while the grid shows empty space
    // there.
    QRectF visibleArea() const;
    // The photo ids of the created cards, in grid order.
    const QList<QString> &createdIDs() const { return m_created; }
    // The frame of a photo's card, created or not.
    std::optional<QRectF> cardFrame(const QString &photoID) const;
    CardThumbnails &thumbnails() { return m_thumbnails; }
    GridCanvas *canvas() const { return m_canvas; }

    // The items of a section's header menu as it would open now; empty without one.
    QList<MenuEntry> headerMenu(int section);
    // Opens the header's menu below its button, as a click on the button does; none without one.
    QMenu *openHeaderMenu(int section);
    // The menu a secondary click at a point of the viewport opens, as it would open now: a card's
    // context menu, or the grid's own off cards; empty for a card while no project is open.
    QList<MenuEntry> contextMenuAt(const QPointF &viewportPoint);
    // The menu the grid opened last (a header's, a card control's or a context menu) while it is open.
    QMenu *openMenu() const;

    // Assistive technology: the created headers, their menu buttons and the created cards.
    struct AccessibleItem {
        enum class Kind { header, menu, card, control };
        Kind kind = Kind::card;
        int item
            = -1; // into `gridLayout().items`; for a card's control, the item × 32 + its place on the card
        QString name;
        QString identifier; // "capture-scene-3", "burst-group-2"; empty for others
        bool selected = false;
        QRectF frame; // content coordinates
        QString photoID; // cards and their controls
        CardControl control = CardControl::openLarge; // controls only
        int star = 0;
        QString description; // a control's tooltip
    };
    QList<AccessibleItem> accessibleItems() const;
    // What assistive technology's actions do: a card's default action selects it as a plain click, its
    // "大图预览" opens the large preview; a control runs as a click on it.
    void selectCard(const QString &photoID);
    void previewCard(const QString &photoID);
    // Where a content rectangle lies on the screen.
    QRect globalRect(const QRectF &content) const;

    // The painted controls of the created cards, with their photo ids, in grid order.
    QList<std::pair<QString, CardHit>> cardControlsShown() const;
    // Runs a painted control of a card as a click on it does; false when the card shows no such control.
    bool clickControl(const QString &photoID, CardControl control, int star = 0);

    // What a left press at a point of the viewport acts on: a card's picture (no control) or one of its
    // controls, or a section header's menu button (no photo); none elsewhere (a card's body, a header's
    // text, empty space).
    struct PressTarget {
        QString photoID;
        std::optional<CardControl> control;
        int star = 0;
        int headerSection = -1;
        bool operator==(const PressTarget &) const = default;
    };
    std::optional<PressTarget> pressTargetAt(const QPointF &viewportPoint) const;

signals:
    // The workspace was read again (after `gallery()` changed, or may have).
    void refreshed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    // The second press of a double click is a press like the first.
    void mouseDoubleClickEvent(QMouseEvent *event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void reread();
    // What the layout needs of the sections whatever the width: the heights of the headers and cards, and
    // the place of each card among the layout's items (which come in section order at any width).
    void measure();
    // Lays the measured sections out at the viewport's width.
    void relayout();
    void followViewport();
    void repaintMarks();
    void scrollToTarget();
    double offset() const;
    // The largest offset the content allows without empty space below its last row.
    int naturalEnd() const;
    // Shows the content from `offset` on, with the empty space above or below that it needs.
    void placeAt(int offset);
    // Back within the content, without empty space; the offset moves no more than it must.
    void dropSpace();
    // Keeps the cards where they were on the screen when the grid's top moved in the window.
    void followTop();
    // Repaints after the offset changed; `scrolled` moves the pixels already painted.
    void followOffset(bool scrolled);
    // Lets the rows above the grid settle (their pending layouts run) before a scroll that must win.
    void settleRowsAbove();
    const Photo *photoAt(const GridItem &item) const;
    // The readable photo of an open project whose card picture lies under a point of the viewport.
    const Photo *pictureAt(const QPointF &viewportPoint) const;
    double previewWidth(const GridSection &section) const;
    CardParts partsOf(const GridItem &item, const PhotoCardLook &look) const;
    PhotoCardLook lookOf(const GridItem &item, const Photo &photo);
    // The item under a point of the viewport, if any.
    std::optional<int> itemAt(const QPointF &viewportPoint) const;
    // A click that did not drag, at a point of the viewport.
    void tap(const QPointF &viewportPoint);
    CardShape shapeOf(const GridSection &section, const Photo *photo) const;
    // The interactive card's control under a point of the viewport, with its card.
    struct ControlHit {
        const Photo *photo = nullptr;
        int section = -1;
        CardBodyLook look;
        CardHit hit;
    };
    std::optional<ControlHit> controlAt(const QPointF &viewportPoint) const;
    // A card's body as last read: what it shows and where its controls lie.
    struct CardBodyRead {
        CardBodyLook look;
        QList<CardHit> controls;
    };
    // Reads a card's body once after each change of the workspace, the window's sizes or the layout; the
    // reference holds until the next call.
    const CardBodyRead &bodyOf(const GridItem &item, const Photo &photo, const PhotoCardLook &look) const;
    // The group whose cards a section shows: a similar-frame section's; none for other sections (a capture
    // scene's bursts are runs of frames, not stored groups).
    std::optional<PhotoGroup> sectionGroup(const GridSection &section) const;
    // Runs a control, or opens its menu under it.
    void runControl(const ControlHit &control);
    // Starts the drag of a card's photo.
    void dragPhoto(const QString &photoID);

    MainView &m_view;
    RevealItem m_reveal;
    GridCanvas *m_canvas;
    CardThumbnails m_thumbnails;
    TurnUpdate m_update;
    bool m_contentChanged = true;
    bool m_marksChanged = false;
    bool m_targetChanged = false;

    GallerySections m_gallery;
    QList<GridSection> m_sections;
    QHash<QUuid, PhotoGroup> m_nextGroups;
    QList<GridSectionSpec> m_specs;
    GridLayoutResult m_layout;
    QHash<QString, int> m_itemOfID; // the card item of each photo id
    std::optional<QString> m_scrollKey;
    CardMetrics m_metrics;
    std::array<double, 7> m_statusWidths {}; // by `GalleryStatus`
    QList<QString> m_created;
    mutable QHash<QString, CardBodyRead> m_bodies; // of created cards, by photo id
    QSet<QString> m_paintedMarks;
    QPointer<QMenu> m_openMenu;
    int m_menuSection = -1;
    // The left press being followed (content coordinates) and whether it became a drag.
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
    // The card control held down (photo id and control), and the photo whose picture a press began on.
    std::optional<std::pair<QString, CardHit>> m_held;
    std::optional<QString> m_pressedPicture;
    // Empty space shown above the first row; the scroll bar's value counts it.
    int m_padTop = 0;
    // The offset painted last, and the viewport's top in the window as last followed (none while hidden).
    int m_shownOffset = 0;
    std::optional<int> m_top;
    // Set while the grid places its offset itself; set from a move of the top until the resize with it.
    bool m_placing = false;
    bool m_topMoved = false;
};
