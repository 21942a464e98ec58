// The zoom view over a real project, as the photographer meets it: `zoom FOLDER` scans FOLDER (the
// program's own scan, vision included) into a temporary data root of its own, opens the project on all its
// photos and the zoom view on the first, reading through preview caches of its own (a fresh disk cache
// where a figure says cold). Each figure is one "<name>\t<ms> ms" line:
//
// - "page" and "page p95": "→" every 150 ms through the photos, from the press to the end of the first
//   paint of the next photo's picture (the two photos ahead were read while the eye rested);
// - "page held spinner paints" (a count) and "page held stall": "→" every 33 ms through the photos on cold
//   memory caches, as a held key repeats: the paints of the canvas's spinner, and the longest the main
//   thread went without turning its event loop;
// - "open": a fresh process until the first photo is painted, median of 5;
// - "sharp cold", "sharp disk", "sharp memory": "z" at fit until the first paint from the detail preview
//   (4800 pixels) or its half-size copy: nothing cached, from the disk cache, from memory; medians over up
//   to 10 photos;
// - "memory ...": resident size and what the memory caches hold of the project's previews after 50 pages
//   and 10 zooms, and the resident size after 10 more openings of the view (in MiB).

#include "ZoomViewBench.h"

#include "StepTiming.h"
#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "imaging/Thumbnail.h"
#include "model/CullError.h"
#include "model/GalleryStatus.h"
#include "model/UuidText.h"
#include "scan/Scan.h"
#include "sheets/Spinner.h"
#include "sheets/ZoomCanvas.h"
#include "sheets/ZoomView.h"
#include "shell/SheetHostRules.h"
#include "workspace/Desk.h"
#include "workspace/DeskRoute.h"
#include "workspace/DeskServices.h"
#include "workspace/StandardScan.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const char *childVariable = "SORVANI_ZOOM_BENCH_PROJECT";
constexpr int pageEveryMs = 150;
constexpr int heldEveryMs = 33;
constexpr int sharpPhotos = 10;
constexpr int openings = 5;

double mebibytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// VmRSS of this process in bytes.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

// Runs the event loop until `done` holds or `ms` have passed; false on the time limit.
bool turnUntil(const std::function<bool()> &done, int ms = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void turnFor(qint64 untilNs, const QElapsedTimer &clock)
{
    while (clock.nsecsElapsed() < untilNs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// What the canvas painted last: the photo's position, the bitmap's identity, when the paint had ended; and
// how often the spinner painted.
class PaintWatch : public QObject {
public:
    PaintWatch(ZoomView &view, const QElapsedTimer &clock)
        : m_view(view)
        , m_clock(clock)
    {
        view.canvas()->installEventFilter(this);
        if (auto *spinner = view.canvas()->findChild<Spinner *>())
            spinner->installEventFilter(this);
    }

    int index = -1;
    qint64 bitmap = 0;
    qint64 atNs = 0;
    int spinnerPaints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (watched != m_view.canvas()) {
            ++spinnerPaints;
            return false;
        }
        const QImage *painted = m_view.canvas()->paintedBitmap();
        const int at = m_view.index();
        const qint64 key = painted ? painted->cacheKey() : 0;
        // Noted once the paint has ended: a queued call runs after the update that paints.
        QMetaObject::invokeMethod(
            this,
            [this, at, key] {
                index = at;
                bitmap = key;
                atNs = m_clock.nsecsElapsed();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    ZoomView &m_view;
    const QElapsedTimer &m_clock;
};

// The longest gap between turns of the event loop while it runs.
class StallWatch : public QObject {
public:
    explicit StallWatch(const QElapsedTimer &clock)
        : m_clock(clock)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last)
                longestNs = std::max(longestNs, now - m_last);
            m_last = now;
        });
        m_timer.start(1);
    }

    qint64 longestNs = 0;

private:
    const QElapsedTimer &m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
};

// The project opened on all its photos, with its readable ones in gallery order.
struct Project {
    std::unique_ptr<Desk> desk;
    QList<QString> ids;
};

Project openProject(const QUuid &id)
{
    Project project { std::make_unique<Desk>(DeskServices::standard()), {} };
    project.desk->navigate(DeskRoute::projectPage(id));
    project.desk->setFilter(GalleryStatus::all);
    const QList<QString> gallery = project.desk->galleryIDs();
    if (!gallery.isEmpty())
        project.ids = SheetHostRules::zoomList(gallery, project.desk->photos(), gallery.first()).ids;
    return project;
}

// A preview cache on a disk cache folder of its own, decoding as the program does. The disk cache takes
// no notice of the volume's free space, so that the figures do not depend on the machine's (the folders
// go with the temporary data root).
struct Caches {
    explicit Caches(const QString &folder)
        : disk(folder, [](const QString &) { return std::optional<qint64>(qint64(1) << 40); })
        , cache(disk, [](const QString &file, int maxSize) { return Intake::thumbnail(file, maxSize); })
    {
    }
    ~Caches() { cache.waitForRenders(); }

    PreviewDisk disk;
    PreviewCache cache;
};

std::unique_ptr<ZoomView> openView(Project &project, PreviewCache &cache, int at)
{
    const QString id = project.ids[at];
    SheetHost::ZoomLaunch launch { project.desk->photos().value(id),
        SheetHostRules::zoomList(project.desk->galleryIDs(), project.desk->photos(), id), std::nullopt,
        [](const QString &) {} };
    auto view = std::make_unique<ZoomView>(*project.desk, launch, cache, [](const QUrl &) {});
    view->show();
    return view;
}

void press(ZoomView &view, Qt::Key key)
{
    QTest::keyClick(view.windowHandle(), key);
}

// Waits until the canvas painted the photo at `index` with a picture.
bool paintedPhoto(const PaintWatch &watch, int index)
{
    return turnUntil([&] { return watch.index == index && watch.bitmap != 0; });
}

// Shows the photo at `index`, painted.
void showPhoto(ZoomView &view, const PaintWatch &watch, int index)
{
    while (view.index() != index)
        view.move(index > view.index() ? +1 : -1);
    paintedPhoto(watch, index);
}

// "→" every `everyMs` from the first photo to the last; with `timed`, the time from each press until the
// next photo's picture was painted.
std::vector<double> page(
    ZoomView &view, const PaintWatch &watch, int everyMs, bool timed, const QElapsedTimer &clock)
{
    std::vector<double> times;
    paintedPhoto(watch, 0);
    for (int next = 1; next < view.photoIDs().size(); ++next) {
        const qint64 start = clock.nsecsElapsed();
        press(view, Qt::Key_Right);
        if (timed && paintedPhoto(watch, next))
            times.push_back(double(watch.atNs - start) / 1e6);
        turnFor(start + qint64(everyMs) * 1'000'000, clock);
    }
    return times;
}

// "z" at fit until the canvas paints from the detail preview, whole or its half-size copy (the canvas draws
// the copy wherever it is sharp enough at the scale shown); the view then goes back to fit.
double sharpen(ZoomView &view, const PaintWatch &watch, const QElapsedTimer &clock)
{
    const qint64 start = clock.nsecsElapsed();
    press(view, Qt::Key_Z);
    turnUntil([&] {
        const std::optional<QImage> &detail = view.zoom().detailImage();
        const std::optional<QImage> &half = view.zoom().detailHalf();
        return detail && watch.atNs > start
            && (watch.bitmap == detail->cacheKey() || (half && watch.bitmap == half->cacheKey()));
    });
    const double ms = double(watch.atNs - start) / 1e6;
    press(view, Qt::Key_Z);
    return ms;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return percentile(values, 0.5);
}

// The bytes the cache's memory holds of the project's previews at a size.
qint64 heldBytes(const ZoomView &view, PreviewCache &cache, PreviewSize size)
{
    qint64 bytes = 0;
    for (int index = 0; index < view.photoIDs().size(); ++index) {
        if (const std::optional<PreviewSource> source = view.previewSource(index)) {
            if (const std::optional<QImage> held = cache.cached(*source, size))
                bytes += held->sizeInBytes();
        }
    }
    return bytes;
}

std::optional<QUuid> scanInto(const QString &folder)
{
    WeddingJob job;
    job.root = QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath() + QLatin1Char('/'));
    job.recursive = true;
    job.shootingType = ShootingType::general;
    try {
        const WeddingJob scanned = Intake::scan(
            job, standardScanEnvironment(), [](int, int, const QString &) {}, [] { return false; });
        return scanned.id;
    } catch (const CullError &error) {
        std::fprintf(stderr, "zoom: %s\n", qPrintable(error.message()));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "zoom: %s\n", error.what());
    }
    return std::nullopt;
}

} // namespace

bool isZoomOpenChild()
{
    return qEnvironmentVariableIsSet(childVariable);
}

int zoomOpenChild()
{
    Project project = openProject(QUuid(qEnvironmentVariable(childVariable)));
    if (project.ids.isEmpty())
        return 1;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<ZoomView> view = openView(project, PreviewCache::shared(), 0);
    PaintWatch watch(*view, clock);
    if (!paintedPhoto(watch, 0))
        return 1;
    std::printf("painted\n");
    std::fflush(stdout);
    return 0;
}

int zoomViewFigures(const QString &folder)
{
    QTemporaryDir scratch;
    qputenv("LUMARETH_WORKSPACE", scratch.filePath(QStringLiteral("data")).toUtf8());
    const std::optional<QUuid> id = scanInto(folder);
    if (!id)
        return 1;
    Project project = openProject(*id);
    if (project.ids.size() < 3) {
        std::fprintf(stderr, "zoom: %s holds fewer than three readable photos\n", qPrintable(folder));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    int disks = 0;
    const auto caches = [&](bool freshDisk) {
        disks += freshDisk;
        return std::make_unique<Caches>(scratch.filePath(QStringLiteral("cache-%1").arg(disks)));
    };

    // A held key on cold caches: a press every 33 ms.
    {
        const std::unique_ptr<Caches> cold = caches(true);
        const std::unique_ptr<ZoomView> view = openView(project, cold->cache, 0);
        PaintWatch watch(*view, clock);
        paintedPhoto(watch, 0);
        const int before = watch.spinnerPaints;
        StallWatch stalls(clock);
        page(*view, watch, heldEveryMs, false, clock);
        paintedPhoto(watch, int(project.ids.size()) - 1);
        std::printf("page held spinner paints\t%d\n", watch.spinnerPaints - before);
        report("page held stall", double(stalls.longestNs) / 1e6);
    }
    // A reading pace on cold caches: a press every 150 ms.
    {
        const std::unique_ptr<Caches> cold = caches(true);
        const std::unique_ptr<ZoomView> view = openView(project, cold->cache, 0);
        PaintWatch watch(*view, clock);
        reportSpread("page", page(*view, watch, pageEveryMs, true, clock));
    }
    // A fresh process, its disk cache warm from the scan.
    {
        std::vector<double> opens;
        for (int i = 0; i < openings; ++i) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(childVariable), uuidText(*id));
            child.setProcessEnvironment(environment);
            QElapsedTimer timer;
            timer.start();
            child.start(QCoreApplication::applicationFilePath(), {});
            QByteArray said;
            while (child.state() != QProcess::NotRunning && !said.contains("painted")) {
                child.waitForReadyRead(50);
                said += child.readAllStandardOutput();
            }
            opens.push_back(double(timer.nsecsElapsed()) / 1e6);
            child.waitForFinished();
        }
        report("open", median(opens));
    }
    // Sharpening: nothing cached; then from the disk cache, and from memory right after.
    const int sharpened = std::min<int>(sharpPhotos, int(project.ids.size()) - 1);
    {
        const std::unique_ptr<Caches> cold = caches(true);
        const std::unique_ptr<ZoomView> view = openView(project, cold->cache, 0);
        PaintWatch watch(*view, clock);
        std::vector<double> times;
        for (int index = 0; index < sharpened; ++index) {
            showPhoto(*view, watch, index);
            times.push_back(sharpen(*view, watch, clock));
        }
        report("sharp cold", median(times));
    }
    const std::unique_ptr<Caches> warm = caches(false);
    std::unique_ptr<ZoomView> view = openView(project, warm->cache, 0);
    {
        PaintWatch watch(*view, clock);
        std::vector<double> disk, memory;
        for (int index = 0; index < sharpened; ++index) {
            showPhoto(*view, watch, index);
            disk.push_back(sharpen(*view, watch, clock));
            showPhoto(*view, watch, index + 1);
            showPhoto(*view, watch, index);
            memory.push_back(sharpen(*view, watch, clock));
        }
        report("sharp disk", median(disk));
        report("sharp memory", median(memory));

        // Memory after 50 pages and the zooms above, then after 10 more openings.
        for (int turn = 0; turn < 50; ++turn)
            showPhoto(*view, watch, (view->index() + 1) % int(project.ids.size()));
    }
    warm->cache.waitForRenders();
    QCoreApplication::processEvents();
    std::printf("memory rss\t%.1f MiB\n", mebibytes(residentBytes()));
    std::printf("memory fit cache\t%.1f MiB\n", mebibytes(heldBytes(*view, warm->cache, PreviewSize::fit)));
    std::printf(
        "memory detail cache\t%.1f MiB\n", mebibytes(heldBytes(*view, warm->cache, PreviewSize::detail)));
    for (int opening = 0; opening < 10; ++opening) {
        view = openView(project, warm->cache, opening % int(project.ids.size()));
        PaintWatch watch(*view, clock);
        paintedPhoto(watch, view->index());
    }
    view.reset();
    QCoreApplication::processEvents();
    std::printf("memory rss reopened\t%.1f MiB\n", mebibytes(residentBytes()));
    return 0;
}
