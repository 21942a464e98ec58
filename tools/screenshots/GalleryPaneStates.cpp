#include "PageStates.h"
#include "WeddingDay.h"

#include "gallery/ComparisonSuggestions.h"
#include "gallery/GalleryFilterRow.h"
#include "gallery/GalleryHeader.h"
#include "gallery/GalleryPane.h"
#include "shell/MainView.h"
#include "shell/MenuButton.h"
#include "shell/ReviewActions.h"
#include "workspace/Desk.h"

namespace {

// A day of 90 frames, 60 kept, two pairs of kept neighbours the engine compared (frames 4 and 5, 7 and
// 8); frames 76 and 81, left for review, show a laughing speaker whose eyes look closed (a review for
// later), and frame 86 is set aside for later already.
WeddingJob paneDay(ScreenStage &stage)
{
    WeddingJob job = weddingDay(stage, { .photos = 90, .kept = 60 });
    const auto id = [&](int n) { return job.photos[n - 1].path; };
    (*job.plan)[id(5)].comparisonReference = id(4);
    (*job.plan)[id(8)].comparisonReference = id(7);
    job.manualTopics = std::map<QString, QList<Topic>>();
    for (int n : { 76, 81 }) {
        Photo &photo = job.photos[n - 1];
        photo.faces = { Face { .x = 0.4,
            .y = 0.4,
            .w = 0.2,
            .h = 0.2,
            .eyeHint = true,
            .eyeOpenness = 0.05,
            .mouthOpening = 0.3 } };
        (*job.manualTopics)[photo.path] = { Topic::candid };
        (*job.plan)[photo.path].technicalIssues = QList<TechnicalIssue> { TechnicalIssue::eyes };
    }
    job.deferredReviews = std::set<QString> { id(86) };
    return job;
}

GalleryPane *pane(ScreenStage &stage)
{
    return stage.view().findChild<GalleryPane *>();
}

// Under the keep filter, every row above the grid: two filters in force, the notice of a batch edit,
// the notice of a replacement and the suggested comparisons.
void showRows(ScreenStage &stage)
{
    const WeddingJob job = paneDay(stage);
    openReview(stage, job);
    Desk &desk = stage.desk();
    desk.clearGalleryFilters();
    desk.setFilter(GalleryStatus::keep);
    desk.setFileFormatFilter(QStringLiteral("CR3"));
    desk.setQuery(QStringLiteral("IMG_00"));
    desk.replace(
        job.photos[0].path, job.photos[61].path, QList<QString> { job.photos[0].path, job.photos[61].path });
    stage.view().setBatchNotice(ReviewActions::batchNotice(ManualChoice::keep, 6));
    waitForThumbnails(stage);
}

} // namespace

QList<ScreenState> galleryPaneStates()
{
    return {
        { QStringLiteral("gallery-pane-rows"), showRows },
        // The suggested comparisons' menu open.
        { .name = QStringLiteral("gallery-pane-suggestions"),
            .enter = showRows,
            .open = [](ScreenStage &stage) { pane(stage)->comparisonSuggestions()->popUp(); } },
        // The star filter's menu open over a selection.
        { .name = QStringLiteral("gallery-pane-stars"),
            .enter =
                [](ScreenStage &stage) {
                    const WeddingJob job = paneDay(stage);
                    openReview(stage, job);
                    stage.desk().clearGalleryFilters();
                    stage.desk().setFilter(GalleryStatus::keep);
                    stage.view().setMarked({ job.photos[1].path, job.photos[2].path });
                    waitForThumbnails(stage);
                },
            .open = [](ScreenStage &stage) { pane(stage)->header()->ratingMenu()->popUp(); } },
        // The photos to review later: the tier menu, hiding deferred photos, deferring these and the walk.
        { QStringLiteral("gallery-pane-review-later"),
            [](ScreenStage &stage) {
                openReview(stage, paneDay(stage));
                stage.desk().clearGalleryFilters();
                stage.desk().setFilter(GalleryStatus::review);
                stage.desk().setReviewTier(ReviewTier::later);
                waitForThumbnails(stage);
            } },
        // The tier menu open.
        { .name = QStringLiteral("gallery-pane-tiers"),
            .enter =
                [](ScreenStage &stage) {
                    openReview(stage, paneDay(stage));
                    stage.desk().clearGalleryFilters();
                    stage.desk().setFilter(GalleryStatus::review);
                    waitForThumbnails(stage);
                },
            .open = [](ScreenStage &stage) { pane(stage)->filterRow()->tierMenu()->popUp(); } },
    };
}
