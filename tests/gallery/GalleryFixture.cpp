/*
 * Opens jobs for the gallery tests, finds the widgets under test and builds predictable job data.
 * A test opens a job first; until the review page exists, pane and grid return null.
 */
#include "GalleryFixture.h"

#include "gallery/GalleryGrid.h"
#include "gallery/GalleryPane.h"
#include "imaging/GalleryViewport.h"
#include "pages/ReviewPage.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QPaintEvent>

WeddingJob GalleryTest::openDay(const std::function<void(WeddingJob &job)> &edit)
{
    return openShoot(Shoot::day(), edit);
}

// The route carries just the id, so the job is stored and the project list refreshed before going
// there.
void GalleryTest::openJob(const WeddingJob &job)
{
    store({ job });
    desk().refreshProjects();
    go(DeskRoute::projectPage(job.id));
}

GalleryPane *GalleryTest::pane()
{
    return reviewPage() ? qobject_cast<GalleryPane *>(reviewPage()->galleryPane()) : nullptr;
}

GalleryGrid *GalleryTest::grid()
{
    return pane() ? pane()->grid() : nullptr;
}

// Needs an open grid. Both the grid's loads and the viewport's queue must be empty.
bool GalleryTest::waitForThumbnails()
{
    return waitUntil([this] {
        return grid()->thumbnails().loading().isEmpty() && view().galleryViewport().waitingCount() == 0;
    });
}

WeddingJob handJob(int count)
{
    WeddingJob job;
    job.root = QUrl::fromLocalFile(QStringLiteral("/nowhere/day/"));
    job.finished = true;
    job.shootingType = ShootingType::wedding;
    job.plan = std::map<QString, Proposal>();
    for (int i = 0; i < count; ++i) {
        Photo photo;
        photo.path = QStringLiteral("IMG_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0'));
        photo.camera = QStringLiteral("Canon EOS R5");
        photo.width = 6000;
        photo.height = 4000;
        // Each three photos form a burst 0.3 s apart, with bursts a minute apart: i = 4 gives 60.3
        // past the base.
        photo.captured = 748'000'000 + 60.0 * (i / 3) + 0.3 * (i % 3);
        // Whole-number division gives a burst one shared fingerprint, and likewise the same
        // blocks.
        photo.fingerprint = quint64(i / 3 + 1) * 0x9E3779B97F4A7C15ULL;
        photo.preview = QStringLiteral("IMG_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0'));
        for (int value = 0; value < 192; ++value)
            photo.blocks.append((i / 3 * 37 + value * 11) % 256);
        job.inputs.append(InputPhoto { photo.path });
        job.photos.append(photo);
        (*job.plan)[photo.path] = Proposal { .reason = QStringLiteral("画面清晰") };
    }
    return job;
}

PaintRecorder::PaintRecorder(QWidget *widget)
    : QObject(widget)
{
    widget->installEventFilter(this);
}

bool PaintRecorder::eventFilter(QObject *, QEvent *event)
{
    // Regions add up over several paints; returning false lets the widget still paint.
    if (event->type() == QEvent::Paint)
        painted += static_cast<QPaintEvent *>(event)->region();
    return false;
}
