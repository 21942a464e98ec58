/*
 * Builds single widgets for screenshots, rather than whole pages: comparison panes, a replacement
 * notice and the photo picker, each set on a canvas-coloured holder that the state's maker
 * returns. Photos come from the stage's scanned project, and the desk is navigated to that project
 * before it is asked about them. Panes in one picture share zoom and position through a
 * ComparisonSync, which the holder owns. Images arrive later than the widgets, so most makers show
 * the holder and wait for a condition before returning; the loading state deliberately returns
 * while its read is pending.
 */
#include "PageStates.h"

#include "gallery/ReplacementFeedback.h"
#include "gallery/ScanThumbnails.h"
#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "sheets/ComparisonPhotoPicker.h"
#include "sheets/ComparisonSync.h"
#include "sheets/LargeComparisonPhoto.h"
#include "sheets/PickerGrid.h"
#include "sheets/ZoomCanvas.h"
#include "shell/Colors.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QThread>

#include <functional>

namespace {

// A pane as the comparison sheet sizes it: half of its 1100-wide body, less the gap.
constexpr QSize paneSize(520, 560);

// Gathers what a pane displays for one photo. The desk must be on the project before its preview,
// display name and status are read, so keep the navigation above the return. A photo without a
// recorded status is shown as one to review.
LargeComparisonPhoto::Content content(ScreenStage &stage, const QString &path, const QString &title)
{
    const Photo photo = stage.scannedPhoto(path);
    Desk &desk = stage.desk();
    desk.navigate(DeskRoute::projectPage(stage.scannedProject().id));
    return { photo, stage.scannedProject().root, desk.preview(photo), title, desk.displayName(photo),
        desk.statusByID.value(photo.path, GalleryStatus::review) };
}

// A widget on the window's canvas colour holding the parts, each of a fixed size, side by side, 12 apart,
// 16 in.
QWidget *row(const QList<QWidget *> &widgets, ComparisonSync *sync)
{
    auto *holder = new QWidget;
    holder->setAutoFillBackground(true);
    QPalette palette = holder->palette();
    palette.setColor(QPalette::Window, Colors::canvas());
    holder->setPalette(palette);
    // The holder takes over the sync here and the widgets when they join its layout, so deleting
    // the holder frees them all.
    if (sync)
        sync->setParent(holder);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    // Works only because the parts already have fixed sizes: two panes give 16 + 520 + 12 + 520 +
    // 16 = 1084 wide and 16 + 560 + 16 = 592 high.
    holder->setFixedSize(layout->sizeHint());
    return holder;
}

bool shows(const LargeComparisonPhoto *pane)
{
    return pane->state().shown() != nullptr;
}

// The pointer resting over a point of the pane's canvas.
void hover(LargeComparisonPhoto *pane, QPointF at)
{
    // The event is made by hand and delivered directly, so the real pointer stays where it is and
    // the canvas has handled the move when this returns.
    QMouseEvent move(
        QEvent::MouseMove, at, pane->canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pane->canvas(), &move);
}

// Two panes of the scanned project on one sync: the reference and a candidate, each on its anchor.
QWidget *twoPanes(ScreenStage &stage,
    const std::function<void(ComparisonSync &, LargeComparisonPhoto *, LargeComparisonPhoto *)> &prepare)
{
    auto *sync = new ComparisonSync;
    PreviewCache &cache = PreviewCache::shared();
    auto *left
        = new LargeComparisonPhoto(content(stage, QStringLiteral("astronaut.jpg"), QStringLiteral("参考")),
            sync->link({ 0.45, 0.3 }), cache);
    auto *right = new LargeComparisonPhoto(
        content(stage, QStringLiteral("astronaut-eyes-closed.jpg"), QStringLiteral("候选 1 / 2")),
        sync->link({ 0.45, 0.3 }), cache);
    left->setFixedSize(paneSize);
    right->setFixedSize(paneSize);
    QWidget *holder = row({ left, right }, sync);
    holder->show();
    // The fit images must be there before prepare runs: the loupe state, for one, reads the
    // image's rectangle to choose where to hover.
    ScreenStage::waitUntil([&] { return shows(left) && shows(right); });
    prepare(*sync, left, right);
    // Zooming or the loupe calls for a sharper read in both panes, so wait for both details. At
    // fit, with scale 1 and no loupe, the first half is already true and nothing more is awaited;
    // at scale 2 it is false and the details decide.
    ScreenStage::waitUntil(
        [&] { return (!sync->loupe() && sync->scale() <= 1.1) || (left->detail() && right->detail()); });
    return holder;
}

// Returns the holder unshown: a caller that has to wait for the pane's read shows it first.
QWidget *onePane(const LargeComparisonPhoto::Content &shown, PreviewCache &cache)
{
    auto *sync = new ComparisonSync;
    auto *pane = new LargeComparisonPhoto(shown, sync->link(), cache);
    pane->setFixedSize(paneSize);
    return row({ pane }, sync);
}

// A picker of the scanned project, the given photos already compared.
ComparisonPhotoPicker *picker(ScreenStage &stage, const QSet<QString> &excluded)
{
    Desk &desk = stage.desk();
    desk.navigate(DeskRoute::projectPage(stage.scannedProject().id));
    auto *picker = new ComparisonPhotoPicker(
        desk, excluded, [] {}, [](const QList<QString> &) {}, PreviewCache::shared());
    picker->setFixedSize(paneSize);
    return picker;
}

QWidget *shownPicker(ComparisonPhotoPicker *picker)
{
    QWidget *holder = row({ picker }, nullptr);
    holder->show();
    // Events are processed inside the test so that the grid can lay itself out and ask for its
    // thumbnails; an empty reading set would otherwise be seen before the first request was made.
    ScreenStage::waitUntil([picker] {
        QCoreApplication::processEvents();
        return picker->grid()->thumbnails().reading().isEmpty();
    });
    return holder;
}

} // namespace

QList<ScreenState> comparisonStates()
{
    // Leaves the state's second member null, the step that other lists use to enter a page, and
    // supplies a function that makes the widget instead.
    const auto part = [](const QString &name, std::function<QWidget *(ScreenStage &)> make) {
        return ScreenState { name, nullptr, std::move(make) };
    };
    return {
        // The fit read takes a moment: a decoder that answers late keeps the pane waiting.
        part(QStringLiteral("compare-pane-loading"),
            [](ScreenStage &stage) {
                const LargeComparisonPhoto::Content shown
                    = content(stage, QStringLiteral("rocket.jpg"), QStringLiteral("参考"));
                // The decoder holds its answer for 3 seconds and then gives no image, so the
                // picture has to be taken within that time.
                auto *cache = new PreviewCache(PreviewDisk::shared(), [](const QString &, int) {
                    QThread::sleep(3);
                    return std::optional<QImage>();
                });
                QWidget *holder = onePane(shown, *cache);
                // The cache can be handed over only now, since onePane() makes the holder; from
                // here it lives as long as the pane that was given it.
                cache->setParent(holder);
                return holder;
            }),
        part(QStringLiteral("compare-pane-failed"),
            [](ScreenStage &stage) {
                LargeComparisonPhoto::Content gone
                    = content(stage, QStringLiteral("rocket.jpg"), QStringLiteral("候选 2 / 2"));
                // The photo is looked up normally first, then both sources are taken away: the
                // root leads nowhere and the cached preview is dropped, so that the read has to
                // fail.
                gone.root = QUrl::fromLocalFile(QStringLiteral("/nonexistent"));
                gone.cachedURL.reset();
                QWidget *holder = onePane(gone, PreviewCache::shared());
                holder->show();
                auto *pane = holder->findChild<LargeComparisonPhoto *>();
                ScreenStage::waitUntil([pane] { return pane->failed().has_value(); });
                return holder;
            }),
        part(QStringLiteral("compare-panes-fit"),
            [](ScreenStage &stage) { return twoPanes(stage, [](ComparisonSync &, auto *, auto *) {}); }),
        part(QStringLiteral("compare-panes-2x-navigator"),
            [](ScreenStage &stage) {
                return twoPanes(stage, [](ComparisonSync &sync, auto *, auto *) {
                    // A scale of 2 is above the 1.1 that twoPanes() treats as fit, so the picture
                    // waits for both panes' details.
                    sync.setScale(2);
                    sync.setCentre({ 0.55, 0.5 });
                });
            }),
        part(QStringLiteral("compare-panes-loupe"),
            [](ScreenStage &stage) {
                return twoPanes(stage, [](ComparisonSync &sync, LargeComparisonPhoto *left, auto *) {
                    sync.setLoupe(true);
                    // Hovers 60 left of and 90 above the middle of the fitted image. Only the left
                    // pane gets the pointer; the right one can follow only through the sync.
                    const QRectF image = left->state().layout().imageRect;
                    hover(left, image.center() - QPointF(60, 90));
                });
            }),
        part(QStringLiteral("replacement-notice-two-lines"),
            [](ScreenStage &) {
                auto *notice = new ReplacementFeedback(
                    QStringLiteral(
                        "已用 astronaut-eyes-closed.jpg 替换 astronaut.jpg 作为本组保留照片，原保留照片已移到"
                        "备选；本组合影已按 2 位重点人物重新择优，交付数量不变。"),
                    [] {});
                // The text wraps, so its height depends on the width: it is asked for at 480, and
                // the size hint serves when the widget gives no height for a width.
                const int height = notice->hasHeightForWidth() ? notice->heightForWidth(480) : -1;
                notice->setFixedSize(480, height > 0 ? height : notice->sizeHint().height());
                return row({ notice }, nullptr);
            }),
        part(QStringLiteral("compare-picker-empty"),
            [](ScreenStage &stage) {
                // With every photo of the project excluded, the picker has nothing left to offer.
                QSet<QString> all;
                for (const Photo &photo : stage.scannedProject().photos)
                    all.insert(photo.path);
                return shownPicker(picker(stage, all));
            }),
        part(QStringLiteral("compare-picker-ticked"),
            [](ScreenStage &stage) {
                ComparisonPhotoPicker *chooser = picker(stage, { QStringLiteral("astronaut.jpg") });
                QWidget *holder = shownPicker(chooser);
                // Cells are ticked by position after the thumbnails are in; the first cell, 0,
                // stays unticked for contrast.
                chooser->cells().toggle(1);
                chooser->cells().toggle(2);
                return holder;
            }),
        part(QStringLiteral("compare-picker-no-match"),
            [](ScreenStage &stage) {
                ComparisonPhotoPicker *chooser = picker(stage, {});
                QWidget *holder = shownPicker(chooser);
                chooser->setQuery(QStringLiteral("婚礼入场"));
                return holder;
            }),
    };
}
