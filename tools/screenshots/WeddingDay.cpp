/*
 * Generates a finished wedding and brings it onto the review page. weddingDay fills the job in
 * memory, leaving only an empty source folder on disk; openReview then draws the previews, stores
 * the job, navigates and waits. The burst number, a frame's index divided by three, ties the parts
 * together: capture gaps, camera, fingerprint and drawn picture all follow from it.
 */
#include "WeddingDay.h"

#include "gallery/GalleryGrid.h"
#include "imaging/GalleryViewport.h"
#include "model/UuidText.h"
#include "model/Workspace.h"
#include "shell/MainView.h"
#include "shell/WorkArea.h"
#include "workspace/Desk.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

// A frame of the day: a sky in the scene's light over the ground, a figure standing where the burst put it.
QImage dayPicture(int burst)
{
    // Ten bursts share a scene and thus its sky and ground: burst 23 is in scene 2, whose sky
    // starts at hue 114.
    const int scene = burst / 10;
    QImage image(360, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor::fromHsv((scene * 47 + 20) % 360, 70, 235));
    sky.setColorAt(1, QColor::fromHsv((scene * 47 + 60) % 360, 120, 150));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((scene * 47 + 150) % 360, 90, 70));
    painter.drawRect(0, 170, 360, 70);
    // The centre stays between 70 and 289, so the 48-wide body always fits in the picture. Burst 5
    // gives 265, remainder 45, so 115.
    const double x = 70 + (burst * 53) % 220;
    painter.setBrush(QColor::fromHsv((burst * 29) % 360, 40, 245));
    painter.drawEllipse(QPointF(x, 92), 17, 17);
    painter.setBrush(QColor::fromHsv((burst * 71) % 360, 160, 120));
    painter.drawRoundedRect(QRectF(x - 24, 112, 48, 78), 14, 14);
    return image;
}

} // namespace

WeddingJob weddingDay(ScreenStage &stage, const WeddingDay &day)
{
    WeddingJob job
        = ScreenStage::draftOf(stage.sourceFolder(QStringLiteral("2024-09-21 张伟 & 李娜 婚礼"), 0));
    job.finished = true;
    job.rules = day.rules;
    std::map<QString, Proposal> plan;
    double clock = 748'000'000;
    for (int i = 0; i < day.photos; ++i) {
        const int burst = i / 3;
        Photo photo;
        photo.path = QStringLiteral("%1/IMG_%2.CR3")
                         .arg(burst % 2 ? day.secondCamera : day.firstCamera)
                         .arg(i + 1, 4, 10, QLatin1Char('0'));
        photo.preview = QStringLiteral("IMG_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0'));
        photo.camera = burst % 2 ? QStringLiteral("Canon EOS R6 B") : QStringLiteral("Canon EOS R5 A");
        photo.width = 6000;
        photo.height = 4000;
        // The first frame of a burst adds 20 s, or 400 s when a scene begins, and the others 0.3
        // s. Frame 0 is thus at 748000400 and frame 3 at 748000420.6.
        clock += i % 3 ? 0.3 : (burst % 10 ? 20 : 400);
        photo.captured = clock;
        // Adding 1 keeps burst 0 from getting zero. The product wraps in 64 bits, and since the
        // factor is odd, different bursts still get different values.
        photo.fingerprint = 0x9E3779B97F4A7C15ULL * quint64(burst + 1);
        for (int value = 0; value < 192; ++value)
            photo.blocks.append((burst * 37 + value * 11) % 256);
        photo.sharpness = 20;
        photo.technical = TechnicalEvidence {};
        Proposal proposal;
        // Kept frames match neither branch and retain the default state. With 2 unreadable and 10
        // kept, frames 2 to 11 are kept, 14 is technical and 15 goes to review; 35 also goes to
        // review, as the test for five comes first.
        if (i < day.unreadable) {
            photo.error = QStringLiteral("文件已损坏，无法读取");
            proposal.state = ProposalState::technical;
        } else if (i >= day.unreadable + day.kept) {
            proposal.state = i % 5 == 0 ? ProposalState::review
                : i % 7 == 0            ? ProposalState::technical
                                        : ProposalState::alternate;
        }
        proposal.reason = QStringLiteral("画面清晰");
        plan[photo.path] = proposal;
        job.inputs.append(InputPhoto { photo.path });
        job.photos.append(photo);
    }
    job.plan = plan;
    return job;
}

void drawPreviews(const WeddingJob &job)
{
    const QDir folder(QDir(Workspace::root().toLocalFile()).filePath(uuidText(job.id)));
    QDir().mkpath(folder.path());
    for (qsizetype i = 0; i < job.photos.size(); ++i) {
        const Photo &photo = job.photos[i];
        // Unreadable frames get no file. Dividing by three repeats the burst number of weddingDay,
        // so this relies on the photos still being in their generated order.
        if (!photo.error)
            dayPicture(int(i / 3)).save(folder.filePath(photo.preview), "JPEG", 85);
    }
}

void openReview(ScreenStage &stage, const WeddingJob &job)
{
    // The previews must be on disk before the page opens and its grid starts asking for them.
    drawPreviews(job);
    ScreenStage::store({ job });
    stage.desk().navigate(DeskRoute::projectPage(job.id));
    ScreenStage::waitUntil([&] { return stage.view().workArea().page()->objectName() == u"page-review"; });
    waitForThumbnails(stage);
}

void waitForThumbnails(ScreenStage &stage)
{
    ScreenStage::waitUntil([&] {
        auto *grid = stage.view().findChild<GalleryGrid *>();
        // No grid counts as finished. Otherwise both the grid's loads and the viewport's queue
        // must be empty; the grid is looked up on each pass because the page may not have made it
        // yet.
        return !grid
            || (grid->thumbnails().loading().isEmpty() && stage.view().galleryViewport().waitingCount() == 0);
    });
}
