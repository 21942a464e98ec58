#include "PageStates.h"
#include "WeddingDay.h"

#include "gallery/GalleryGrid.h"
#include "gallery/GallerySelect.h"
#include "gallery/MarqueeGesture.h"
#include "gallery/SelectionBar.h"
#include "imaging/GalleryViewport.h"
#include "shell/MainView.h"
#include "shell/MenuButton.h"
#include "workspace/Desk.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QScrollBar>

namespace {

// A short day with a few unreadable frames, two whole bursts awaiting review, some of its bursts grouped
// with the burst two later (the same body, moments apart) as similar frames.
WeddingJob galleryDay(ScreenStage &stage)
{
    WeddingJob job = weddingDay(stage, { .photos = 150, .kept = 70, .unreadable = 2 });
    for (int frame : { 84, 85, 86, 99, 100, 101 }) {
        Proposal &proposal = (*job.plan)[job.photos[frame].path];
        proposal.state = ProposalState::review;
        proposal.reason = frame < 90 ? QStringLiteral("主体轻微失焦，对照邻帧") : QStringLiteral("画面清晰");
    }
    for (int burst = 22; burst + 2 < 50; burst += 5) {
        PhotoGroup group;
        for (int frame : { burst * 3, burst * 3 + 1, burst * 3 + 2, burst * 3 + 6, burst * 3 + 7 })
            group.photos.append(job.photos[frame].path);
        job.groups.append(group);
    }
    return job;
}

// The day opened under `filter` (every other filter cleared), the pictures loaded.
void showDay(ScreenStage &stage, const WeddingJob &job, GalleryStatus filter)
{
    openReview(stage, job);
    stage.desk().clearGalleryFilters();
    stage.desk().setFilter(filter);
    waitForThumbnails(stage);
}

// The day's photos `numbers` (1-based, in capture order) marked.
void mark(ScreenStage &stage, const WeddingJob &job, std::initializer_list<int> numbers)
{
    QSet<QString> marked;
    for (int n : numbers)
        marked.insert(job.photos[n - 1].path);
    stage.view().setMarked(marked);
}

GalleryGrid *grid(ScreenStage &stage)
{
    return stage.view().findChild<GalleryGrid *>();
}

// The first row marked by a Shift-click across it, and a band being drawn from the left margin into the
// second row's third card.
void drawBand(ScreenStage &stage)
{
    GalleryGrid *shown = grid(stage);
    const QList<QString> &ids = shown->gallery().ids;
    const int columns = shown->gridLayout().columns;
    GallerySelect::select(stage.view(), ids[0], ids, Qt::NoModifier);
    GallerySelect::select(stage.view(), ids[columns - 1], ids, Qt::ShiftModifier);
    const QRectF row = *shown->cardFrame(ids[columns]);
    const QRectF target = *shown->cardFrame(ids[columns + 2]);
    MarqueeGesture::changed(
        stage.view().galleryViewport(), QPointF(8, row.top() + 24), target.center() + QPointF(0, 30));
}

// A secondary click in the gap between the first two cards.
void openGridMenu(ScreenStage &stage)
{
    GalleryGrid *shown = grid(stage);
    const QList<QString> &ids = shown->gallery().ids;
    const QRectF first = *shown->cardFrame(ids[0]);
    const QRectF second = *shown->cardFrame(ids[1]);
    const QPoint at(int((first.right() + second.left()) / 2), int(first.top() + 80));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, shown->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(shown->viewport(), &event);
}

// The day with the first three bursts' keeps chosen: the photos of `kept` (1-based) kept, the other frames
// of photos 4 to 12 excluded.
WeddingJob burstKeeps(ScreenStage &stage, std::initializer_list<int> kept)
{
    WeddingJob job = galleryDay(stage);
    for (int n = 4; n <= 12; ++n)
        job.decisions[job.photos[n - 1].path] = ManualChoice::exclude;
    for (int n : kept)
        job.decisions[job.photos[n - 1].path] = ManualChoice::keep;
    return job;
}

// A click on the keep-or-replace control of photo `n`'s burst footer.
void clickFooter(ScreenStage &stage, int n)
{
    grid(stage)->clickControl(stage.desk().job()->photos[n - 1].path, CardControl::footer);
}

// A secondary click on the picture of the day's photo `number` (1-based, in capture order).
void openCardMenu(ScreenStage &stage, int number)
{
    GalleryGrid *shown = grid(stage);
    const QString id = stage.desk().job()->photos[number - 1].path;
    const QRectF card = *shown->cardFrame(id);
    const QPoint at = (card.topLeft() + QPointF(card.width() / 2, 40)).toPoint()
        - QPoint(0, shown->verticalScrollBar()->value());
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, shown->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(shown->viewport(), &event);
}

// The selection bar's edits: the "标记所选" menu of the row, or the one "更多操作" menu they fold into.
void openBarMenu(ScreenStage &stage)
{
    auto *bar = stage.view().findChild<SelectionBar *>();
    const char *name = bar->folded() ? "selection-more" : "selection-mark";
    bar->findChild<MenuButton *>(QString::fromLatin1(name))->popUp();
}

} // namespace

QList<ScreenState> galleryStates()
{
    return {
        // The kept photos, flat, two of them marked.
        { QStringLiteral("gallery-flat"),
            [](ScreenStage &stage) {
                const WeddingJob job = galleryDay(stage);
                showDay(stage, job, GalleryStatus::keep);
                mark(stage, job, { 5, 9 });
            } },
        // Every photo: the unreadable ones first, then kept, excluded and review cards.
        { QStringLiteral("gallery-all"),
            [](ScreenStage &stage) {
                const WeddingJob job = galleryDay(stage);
                showDay(stage, job, GalleryStatus::all);
                mark(stage, job, { 4 });
            } },
        // Full cards of every kind: unreadable, replaced, compared, deferred under review, rated and
        // labelled.
        { QStringLiteral("gallery-cards"),
            [](ScreenStage &stage) {
                WeddingJob job = galleryDay(stage);
                const auto id = [&](int n) { return job.photos[n - 1].path; };
                (*job.plan)[id(5)].replacedIDs = QList<QString> { id(6), id(7) };
                (*job.plan)[id(9)].comparisonReference = id(5);
                (*job.plan)[id(9)].reason = QStringLiteral("同机位备选，表情略逊于参考帧，保留参考帧即可");
                job.decisions[id(8)] = ManualChoice::review;
                job.deferredReviews = std::set<QString> { id(8) };
                job.ratings = std::map<QString, int> { { id(5), 4 }, { id(9), 2 } };
                job.finderColors = std::map<QString, FinderColor> { { id(5), FinderColor::red },
                    { id(8), FinderColor::blue } };
                job.photos[4].faces.append(Face { .x = 0.4, .y = 0.4, .w = 0.2, .h = 0.2 });
                showDay(stage, job, GalleryStatus::all);
                mark(stage, job, { 9 });
            } },
        // The review clusters under their headers.
        { QStringLiteral("gallery-review"),
            [](ScreenStage &stage) { showDay(stage, galleryDay(stage), GalleryStatus::review); } },
        // The bursts in their capture scenes.
        { QStringLiteral("gallery-scenes"),
            [](ScreenStage &stage) {
                const WeddingJob job = galleryDay(stage);
                showDay(stage, job, GalleryStatus::burst);
                mark(stage, job, { 4 });
            } },
        // Burst footers of every kind: a burst without a kept frame ("保留此张"), one with a kept frame
        // ("不留"
        // on it, "替换" on the others), one with two.
        { QStringLiteral("gallery-burst-picks"),
            [](ScreenStage &stage) {
                showDay(stage, burstKeeps(stage, { 7, 10, 11 }), GalleryStatus::burst);
            } },
        // The replace menu of a frame whose burst has two kept frames.
        { .name = QStringLiteral("gallery-burst-replace"),
            .enter =
                [](ScreenStage &stage) {
                    showDay(stage, burstKeeps(stage, { 4, 5 }), GalleryStatus::burst);
                },
            .open = [](ScreenStage &stage) { clickFooter(stage, 6); } },
        // The similar-frame groups, the third shown in part: the search keeps the frames up to IMG_0099.
        { QStringLiteral("gallery-similar"),
            [](ScreenStage &stage) {
                showDay(stage, galleryDay(stage), GalleryStatus::similar);
                stage.desk().setQuery(QStringLiteral("IMG_00"));
                waitForThumbnails(stage);
            } },
        // No photo in this view.
        { QStringLiteral("gallery-empty"),
            [](ScreenStage &stage) { showDay(stage, galleryDay(stage), GalleryStatus::starred); } },
        // Filters that leave nothing: the conditions in force and the way to clear them.
        { QStringLiteral("gallery-empty-filters"),
            [](ScreenStage &stage) {
                showDay(stage, galleryDay(stage), GalleryStatus::keep);
                stage.desk().setColorFilter(FinderColor::red);
                stage.desk().setMinimumRating(3);
            } },
        // A project without a single burst, under the burst filter.
        { QStringLiteral("gallery-empty-bursts"),
            [](ScreenStage &stage) {
                WeddingJob job = weddingDay(stage, { .photos = 12, .kept = 12 });
                for (qsizetype i = 0; i < job.photos.size(); ++i)
                    job.photos[i].captured = 748'000'000 + 60.0 * double(i);
                showDay(stage, job, GalleryStatus::burst);
            } },
        // The kept photos with the first row marked and a band being drawn over the next.
        { .name = QStringLiteral("gallery-band"),
            .enter = [](ScreenStage &stage) { showDay(stage, galleryDay(stage), GalleryStatus::keep); },
            .open = drawBand },
        // The grid's own menu, nothing marked.
        { .name = QStringLiteral("gallery-menu"),
            .enter = [](ScreenStage &stage) { showDay(stage, galleryDay(stage), GalleryStatus::keep); },
            .open = openGridMenu },
        // The grid's own menu over a selection.
        { .name = QStringLiteral("gallery-menu-marked"),
            .enter =
                [](ScreenStage &stage) {
                    const WeddingJob job = galleryDay(stage);
                    showDay(stage, job, GalleryStatus::keep);
                    mark(stage, job, { 2, 3 });
                },
            .open = openGridMenu },
        // Three kept photos marked, rated apart: the selection bar, its edits in a row or folded.
        { QStringLiteral("gallery-bar"),
            [](ScreenStage &stage) {
                WeddingJob job = galleryDay(stage);
                job.ratings = std::map<QString, int> { { job.photos[1].path, 2 }, { job.photos[2].path, 4 } };
                showDay(stage, job, GalleryStatus::keep);
                mark(stage, job, { 2, 3, 5 });
            } },
        // The same three sharing a rating, with the bar's edits open.
        { .name = QStringLiteral("gallery-bar-menu"),
            .enter =
                [](ScreenStage &stage) {
                    WeddingJob job = galleryDay(stage);
                    job.ratings = std::map<QString, int> { { job.photos[1].path, 3 },
                        { job.photos[2].path, 3 }, { job.photos[4].path, 3 } };
                    showDay(stage, job, GalleryStatus::keep);
                    mark(stage, job, { 2, 3, 5 });
                },
            .open = openBarMenu },
        // A marked card's context menu: the count of the marked photos it acts on.
        { .name = QStringLiteral("gallery-card-menu"),
            .enter =
                [](ScreenStage &stage) {
                    const WeddingJob job = galleryDay(stage);
                    showDay(stage, job, GalleryStatus::all);
                    mark(stage, job, { 3, 4, 5 });
                },
            .open = [](ScreenStage &stage) { openCardMenu(stage, 3); } },
        // An unreadable photo's context menu: only its original.
        { .name = QStringLiteral("gallery-card-menu-unreadable"),
            .enter = [](ScreenStage &stage) { showDay(stage, galleryDay(stage), GalleryStatus::all); },
            .open =
                [](ScreenStage &stage) {
                    const QList<Photo> &photos = stage.desk().job()->photos;
                    for (qsizetype i = 0; i < photos.size(); ++i) {
                        if (photos[i].error) {
                            openCardMenu(stage, int(i + 1));
                            return;
                        }
                    }
                } },
        // A burst card's "more" menu, in the capture scenes.
        { .name = QStringLiteral("gallery-burst-menu"),
            .enter = [](ScreenStage &stage) { showDay(stage, galleryDay(stage), GalleryStatus::burst); },
            .open =
                [](ScreenStage &stage) {
                    GalleryGrid *shown = grid(stage);
                    shown->clickControl(shown->gallery().ids.value(1), CardControl::more);
                } },
    };
}
