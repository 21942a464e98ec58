#include "PageStates.h"

#include "model/GalleryStatus.h"
#include "model/OriginalFile.h"
#include "sheets/ZoomView.h"
#include "shell/MainView.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"
#include "workspace/DeskRoute.h"

#include <functional>

namespace {

// Stores the stage's scanned project as `edit` changes it, opens it under the gallery filter and opens the
// zoom view on `path`; returns the view once its fit preview has been read (or could not be).
ZoomView *zoomOn(ScreenStage &stage, const QString &path, GalleryStatus filter,
    const std::function<void(WeddingJob &job)> &edit = {})
{
    WeddingJob job = stage.scannedProject();
    if (edit)
        edit(job);
    ScreenStage::store({ job });
    stage.desk().refreshProjects();
    stage.desk().navigate(DeskRoute::projectPage(job.id));
    stage.desk().setFilter(filter);
    Photo photo = stage.desk().photos().value(path);
    photo.path = path;
    stage.view().setZoomPhoto(photo);
    ZoomView *view = nullptr;
    ScreenStage::waitUntil([&] {
        view = stage.window().findChild<ZoomView *>();
        return view && (view->zoom().image() || view->zoom().imageFailed() || !view->currentPhoto());
    });
    return view;
}

Photo *photoIn(WeddingJob &job, const QString &path)
{
    for (Photo &photo : job.photos) {
        if (photo.path == path)
            return &photo;
    }
    throw std::invalid_argument("no such photo in the scanned project");
}

} // namespace

QList<ScreenState> zoomViewStates()
{
    return {
        // A photo the engine decided on with its reason, fitted, among the project's photos.
        { QStringLiteral("zoom-fitted"),
            [](ScreenStage &stage) {
                zoomOn(stage, QStringLiteral("group-small-faces-1.jpg"), GalleryStatus::all,
                    [](WeddingJob &job) { job.decisions.erase(QStringLiteral("group-small-faces-1.jpg")); });
            } },
        // A RAW + JPEG pair showing its JPEG at 2× with the loupe and the face boxes on.
        { QStringLiteral("zoom-pair-loupe"),
            [](ScreenStage &stage) {
                const QString path = QStringLiteral("astronaut-close.jpg");
                ZoomView *view = zoomOn(stage, path, GalleryStatus::all, [&](WeddingJob &job) {
                    Photo *photo = photoIn(job, path);
                    photo->rawCompanion = OriginalFile { QStringLiteral("astronaut-close.DNG"),
                        photo->size * 3, photo->modified };
                });
                view->zoom().setScale(2);
                view->zoom().setShowLoupe(true);
                view->zoom().setShowFaces(true);
                const QRectF image = view->zoom().layout().imageRect;
                view->zoom().setCursor(QPointF(image.center().x() - 60, image.center().y() - 20));
                ScreenStage::waitUntil([view] { return view->zoom().detailImage().has_value(); });
            } },
        // Under the burst filter: a kept photo offers "不留", one not kept the keep-or-replace button.
        { QStringLiteral("zoom-burst-kept"),
            [](ScreenStage &stage) {
                zoomOn(stage, QStringLiteral("astronaut.jpg"), GalleryStatus::burst, [](WeddingJob &job) {
                    job.decisions[QStringLiteral("astronaut.jpg")] = ManualChoice::keep;
                });
            } },
        { QStringLiteral("zoom-burst-pick"),
            [](ScreenStage &stage) {
                zoomOn(stage, QStringLiteral("astronaut-eyes-closed.jpg"), GalleryStatus::burst,
                    [](WeddingJob &job) {
                        job.decisions[QStringLiteral("astronaut.jpg")] = ManualChoice::keep;
                        job.decisions[QStringLiteral("astronaut-eyes-closed.jpg")] = ManualChoice::exclude;
                    });
            } },
        // A photo whose original and scan preview are gone.
        { QStringLiteral("zoom-failure"),
            [](ScreenStage &stage) {
                const QString gone = QStringLiteral("已删除的照片.jpg");
                zoomOn(stage, gone, GalleryStatus::all, [&](WeddingJob &job) {
                    Photo *photo = photoIn(job, QStringLiteral("coffee.jpg"));
                    photo->path = gone;
                    photo->preview = QStringLiteral("missing.jpg");
                });
            } },
        // A photo the workspace no longer knows.
        { QStringLiteral("zoom-missing"),
            [](ScreenStage &stage) { zoomOn(stage, QStringLiteral("不存在.jpg"), GalleryStatus::all); } },
    };
}
