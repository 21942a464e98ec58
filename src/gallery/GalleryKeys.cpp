#include "gallery/GalleryKeys.h"

#include "gallery/GalleryGrid.h"
#include "gallery/GallerySelect.h"
#include "imaging/GalleryViewport.h"
#include "shell/FullScreen.h"
#include "shell/MainView.h"
#include "shell/ReviewInput.h"
#include "shell/ReviewKey.h"
#include "shell/ReviewShortcut.h"
#include "shell/SignedDecimal.h"
#include "workspace/Desk.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include <memory>

namespace {

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers command = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers option = Qt::AltModifier;

// A sheet or overlay of the window that takes the keys itself, or must not have photos edited behind it.
bool covered(MainView &view)
{
    return view.zoomPhoto() || view.comparison() || view.renamingPhoto() || view.exportRequest()
        || view.guidePage() || view.desk().editingRules();
}

// The status filters Ctrl+1 … Ctrl+6 show.
constexpr GalleryStatus numberedFilters[] = { GalleryStatus::keep, GalleryStatus::exclude,
    GalleryStatus::review, GalleryStatus::all, GalleryStatus::burst, GalleryStatus::similar };

// The marked photos the list shows: possibly none of them, which is still a selection.
QSet<QString> listedMarks(const QSet<QString> &marked, const QList<QString> &ids)
{
    QSet<QString> listed;
    for (const QString &id : ids) {
        if (marked.contains(id))
            listed.insert(id);
    }
    return listed;
}

std::optional<Photo> photoOf(const Desk &desk, const QString &id)
{
    const auto photo = desk.photos().constFind(id);
    return photo == desk.photos().cend() ? std::nullopt : std::optional(*photo);
}

bool commandKey(MainView &view, const QList<QString> &ids, const ReviewKey &key)
{
    Desk &desk = view.desk();
    if (key.text == u"a")
        GallerySelect::selectAll(view, ids);
    else if (key.text == u"d")
        view.clearSelection();
    else if (key.text == u"f")
        view.setSearchFocused(true);
    else if (key.text == u"z")
        desk.undoReviewEdit();
    else if (key.text == u"/")
        view.setShowShortcutList(true);
    else if (const std::optional<qint64> n = signedDecimal(key.text); n && *n >= 1 && *n <= 6) {
        desk.clearGalleryFilters();
        desk.setFilter(numberedFilters[*n - 1]);
    } else
        return false;
    return true;
}

bool commandShiftKey(MainView &view, const QList<QString> &ids, const ReviewKey &key)
{
    if (key.text == u"e") {
        const QSet<QString> &marked = view.marked();
        view.requestExport(marked.isEmpty() ? std::nullopt : std::optional(listedMarks(marked, ids)));
        return true;
    }
    if (key.text == u"r" && view.marked().size() == 1) {
        view.setRenamingPhoto(photoOf(view.desk(), *view.marked().cbegin()));
        return true;
    }
    return false;
}

bool optionKey(MainView &view, const ReviewKey &key)
{
    if (view.marked().isEmpty())
        return false;
    if (key.text == u"0") {
        view.desk().setColor(std::nullopt, view.marked());
        return true;
    }
    if (const std::optional<FinderColor> color = ReviewShortcut::color(key.text)) {
        view.desk().setColor(color, view.marked());
        return true;
    }
    return false;
}

// The keys without modifiers that act on the marked photos.
bool markedKey(MainView &view, const ReviewKey &key, const QKeyEvent &event)
{
    if (const std::optional<qint64> n = signedDecimal(key.text); n && *n >= 0 && *n <= 5) {
        view.desk().setRating(int(*n), view.marked());
        return true;
    }
    if (key.text == u"p" || key.text == u"x" || key.text == u"u") {
        const ManualChoice choice = key.text == u"p" ? ManualChoice::keep
            : key.text == u"x"                       ? ManualChoice::exclude
                                                     : ManualChoice::review;
        view.change(view.marked(), choice);
        return true;
    }
    if (key.text == u"y") {
        if (!key.repeat)
            view.openComparison();
        return true;
    }
    if (ReviewShortcut::isPlainSpace(event) || key.code == ReviewKey::returnKey) {
        // With nothing to preview the key falls through to the tests below it.
        if (const std::optional<QString> preview = view.previewSelection()) {
            if (!key.repeat || key.code == ReviewKey::returnKey)
                view.setZoomPhoto(photoOf(view.desk(), *preview));
            return true;
        }
    }
    if (key.code == ReviewKey::escape) {
        view.clearSelection();
        return true;
    }
    return false;
}

// What a left press in the pane hit: the widget under it and, on the grid, the picture or control.
struct PressedAt {
    QPointer<QWidget> widget;
    std::optional<GalleryGrid::PressTarget> onGrid;
};

PressedAt pressedAt(const QWidget &pane, const GalleryGrid &grid, const QMouseEvent &event)
{
    QWidget *window = pane.window();
    QWidget *widget = window->childAt(window->mapFromGlobal(event.globalPosition().toPoint()));
    QWidget *viewport = grid.viewport();
    if (widget && (widget == viewport || viewport->isAncestorOf(widget)))
        return { viewport, grid.pressTargetAt(viewport->mapFromGlobal(event.globalPosition())) };
    return { widget, std::nullopt };
}

// Whether a second press may act: on the grid only on the picture or control the first press hit,
// elsewhere only on the widget it hit.
bool actsAgain(const PressedAt &first, const PressedAt &second, const QWidget *viewport)
{
    if (!second.widget || second.widget != first.widget)
        return false;
    return second.widget != viewport || (second.onGrid && second.onGrid == first.onGrid);
}

// The picture a double click opens although its second press landed on something else: the picture its
// first press hit, where the second press falls on it too as the grid lies now. A row that appears above
// the grid between the presses (the selection bar the first click brings) pushes the grid down while its
// cards keep their place, and so covers the top of the first row's pictures.
std::optional<QString> pictureUnder(const PressedAt &first, const GalleryGrid &grid, const QMouseEvent &event)
{
    if (!first.onGrid || first.onGrid->photoID.isEmpty() || first.onGrid->control)
        return std::nullopt;
    const QWidget *viewport = grid.viewport();
    if (grid.pressTargetAt(viewport->mapFromGlobal(event.globalPosition())) != first.onGrid)
        return std::nullopt;
    return first.onGrid->photoID;
}

} // namespace

bool gridScrollKey(MainView &view, GalleryGrid &grid, const QKeyEvent &event)
{
    if (covered(view) || !grid.isVisible() || event.modifiers() != Qt::NoModifier)
        return false;
    QAbstractSlider::SliderAction action;
    switch (event.key()) {
    case Qt::Key_PageDown:
        action = QAbstractSlider::SliderPageStepAdd;
        break;
    case Qt::Key_PageUp:
        action = QAbstractSlider::SliderPageStepSub;
        break;
    case Qt::Key_Home:
        action = QAbstractSlider::SliderToMinimum;
        break;
    case Qt::Key_End:
        action = QAbstractSlider::SliderToMaximum;
        break;
    default:
        return false;
    }
    grid.verticalScrollBar()->triggerAction(action);
    return true;
}

bool galleryKey(MainView &view, const QList<QString> &ids, const QKeyEvent &event)
{
    if (covered(view))
        return false;
    const ReviewKey key = ReviewKey::of(event);
    const bool arrow = key.code == ReviewKey::left || key.code == ReviewKey::right;
    const int delta = key.code == ReviewKey::left ? -1 : 1;

    if (key.with(shift) && arrow) {
        GallerySelect::stepGridSelection(view, delta, true, ids);
        return true;
    }
    if (key.with(command))
        return commandKey(view, ids, key);
    if (key.with(command | shift))
        return commandShiftKey(view, ids, key);
    if (key.with(option))
        return optionKey(view, key);
    if (!key.with(none))
        return false;
    if (arrow) {
        GallerySelect::stepGridSelection(view, delta, false, ids);
        return true;
    }
    if (key.text == u"f") {
        toggleFullScreen(*view.window());
        return true;
    }
    if (view.marked().isEmpty())
        return false;
    return markedKey(view, key, event);
}

void watchGalleryInput(QWidget &pane, MainView &view, GalleryGrid &grid, std::function<QList<QString>()> ids)
{
    auto *input = new ReviewInput(&pane);
    input->setKeyboard([&view, &grid, ids = std::move(ids)](QKeyEvent &event) {
        return galleryKey(view, ids(), event) || gridScrollKey(view, grid, event);
    });
    // Shared by the handler's copies.
    auto first = std::make_shared<PressedAt>();
    input->setMouseDown([&view, &pane, &grid, first](QMouseEvent &event) {
        const bool second = event.type() == QEvent::MouseButtonDblClick;
        const PressedAt hit = pressedAt(pane, grid, event);
        GalleryViewport &gallery = view.galleryViewport();
        if (second && !actsAgain(*first, hit, grid.viewport())) {
            // Taken here, so that what lies over the picture never sees the press.
            if (const std::optional<QString> picture = pictureUnder(*first, grid, event)) {
                gallery.setClickModifiers(event.modifiers());
                gallery.setClickCount(2);
                if (gallery.isSecondClick(*picture))
                    view.setZoomPhoto(photoOf(view.desk(), *picture));
            }
            return true;
        }
        *first = hit;
        gallery.setClickModifiers(event.modifiers());
        gallery.setClickCount(second ? 2 : 1);
        return false;
    });
}
