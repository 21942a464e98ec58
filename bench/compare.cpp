// Times two comparison panes side by side on the first two pictures of a folder, with preview caches in
// a temporary data root of their own (memory, disk), decoding the originals as the program does:
//
//     compare FOLDER [--job JOB.json]
//
// prints one line per figure, "<name>\t<ms> ms":
// - "fit": from the two panes made until both are painted from their fit previews (1280 px), read from the
//   photos' scan previews, as in a project (the bench writes the two 1280-pixel scan previews first,
//   untimed, as a scan writes them, and shows the panes once on a picture that can't be read, so that the
//   process has drawn their texts as the program's window has);
// - "fit originals": the same read cold from the originals (no scan preview);
// - "sharp 100% cold", "sharp 100% disk", "sharp 100% memory": one zoom step to 100 % (one detail pixel
//   per device pixel, or 8 ×) until both panes are painted from their 4800-pixel details, read from the
//   originals, from the disk cache, and from the memory cache;
// - "pan" and "pan p95": the median and 95th percentile of 300 steps of the overview map, both panes
//   repainted after each, starting with the zoom at rest;
// - "wheel" and "wheel p95": the same for 300 wheel steps about the pointer, from 100 % up to 8 ×, down to
//   the fit and up again, 50 notches each way; "wheel above 100%" and "wheel below 100%" split them by the
//   scale they end at (at device ratio 1 and in these panes 100 % lies beyond 8 ×: every step is below);
//   a notch paints while the zoom moves, so a shrunk detail is drawn coarsely; "wheel settle" times the
//   smooth repaint of both panes that follows once the zoom rests, after every fifth notch below 100 %;
// - "check" and "check main": the similar-frame check sheet over FOLDER's pictures (RetainedCheckBench.h);
// with "--job", then "open" and "decide", the comparison sheet on that job (CompareSheetBench.h);
// then "rss", VmRSS and VmHWM in MiB. Runs offscreen unless QT_QPA_PLATFORM names a platform (QT_SCALE_FACTOR
// 2 gives a device ratio of 2); hold it to N cores with taskset for figures that compare.

#include "CommandLine.h"
#include "CompareSheetBench.h"
#include "PreviewPhotos.h"
#include "ProcessMemory.h"
#include "RetainedCheckBench.h"
#include "StepTiming.h"
#include "WindowBench.h"

#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "imaging/Thumbnail.h"
#include "model/Photo.h"
#include "scan/AnalysisDecode.h"
#include "scan/Read.h"
#include "sheets/ComparisonSync.h"
#include "sheets/LargeComparisonPhoto.h"
#include "sheets/PaneGeometry.h"
#include "sheets/PreviewNavigator.h"
#include "sheets/ZoomCanvas.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr QSize paneSize(540, 620);
constexpr int steps = 300;

// Runs the event loop until `done` holds; false after a minute. The thread sleeps until an event comes, as
// the program's does: polling would take the core from the renders it waits for.
bool waitUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(60000);
    QTimer tick; // wakes the loop to look at the deadline
    tick.start(100);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A pane's content for an original, with its scan preview when one was written.
LargeComparisonPhoto::Content content(const QString &file, const std::optional<QUrl> &scanned)
{
    const QFileInfo info(file);
    Photo photo;
    photo.path = info.fileName();
    photo.size = info.size();
    photo.modified = double(info.lastModified().toSecsSinceEpoch()) - 978307200.0;
    return { photo, QUrl::fromLocalFile(info.absolutePath()), scanned, QStringLiteral("参考"), photo.path,
        std::nullopt };
}

// The scan previews of the originals, written into `folder` as a scan writes them; none for a file that
// can't be decoded or written.
QList<std::optional<QUrl>> writeScanPreviews(const QStringList &files, const QString &folder)
{
    QList<std::optional<QUrl>> previews;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const std::optional<QImage> picture = Intake::decodeForAnalysis(files[i]);
        const QString file = QDir(folder).filePath(QString::number(i) + QStringLiteral(".jpg"));
        previews.append(picture && !Intake::writePreview(*picture, file)
                ? std::optional(QUrl::fromLocalFile(file))
                : std::nullopt);
    }
    return previews;
}

// Two panes on one sync, on a window of their own, over a cache.
struct Panes {
    QWidget window;
    LargeComparisonPhoto *left;
    LargeComparisonPhoto *right;

    Panes(const QStringList &files, ComparisonSync &sync, PreviewCache &cache,
        const QList<std::optional<QUrl>> &scanned = {})
    {
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        left = new LargeComparisonPhoto(content(files[0], scanned.value(0)), sync.link(), cache);
        right = new LargeComparisonPhoto(content(files[1], scanned.value(1)), sync.link(), cache);
        for (LargeComparisonPhoto *pane : { left, right }) {
            pane->setFixedSize(paneSize);
            row->addWidget(pane);
        }
        window.show();
    }

    bool both(const std::function<bool(const LargeComparisonPhoto &)> &holds) const
    {
        return holds(*left) && holds(*right);
    }
    void repaint()
    {
        left->canvas()->repaint();
        right->canvas()->repaint();
    }
};

bool showsFit(const LargeComparisonPhoto &pane)
{
    return pane.state().shown() != nullptr;
}

bool readFailed(const LargeComparisonPhoto &pane)
{
    return pane.state().imageFailed();
}

bool showsDetail(const LargeComparisonPhoto &pane)
{
    return pane.state().detailImage().has_value();
}

// The scale at which one detail pixel covers one device pixel, at most 8.
double fullSize(const LargeComparisonPhoto &pane, double detailLongSide)
{
    const QSizeF fit = pane.state().image()->size();
    const QSizeF detail = fit * (detailLongSide / std::max(fit.width(), fit.height()));
    const double f = ZoomGeometry::fitFactor(pane.state().viewport(), detail);
    return ZoomGeometry::clampScale(1 / (f * pane.canvas()->devicePixelRatioF()));
}

// From the zoom step to both panes painted from their details.
double sharp(Panes &panes, ComparisonSync &sync)
{
    sync.setScale(1);
    sync.setCentre({ 0.5, 0.5 });
    QCoreApplication::processEvents();
    const double scale = fullSize(*panes.left, longSide(PreviewSize::detail));
    return onceMs([&] {
        sync.setScale(scale);
        if (!waitUntil([&] { return panes.both(showsDetail); }))
            std::fprintf(stderr, "compare: a detail did not come\n");
        panes.repaint();
    });
}

void wheel(Panes &panes, QPointF at, int angle)
{
    const QPointF inWindow = panes.left->canvas()->mapTo(&panes.window, at);
    QWheelEvent event(inWindow, panes.window.mapToGlobal(inWindow), {}, QPoint(0, angle), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(panes.window.windowHandle(), &event);
}

} // namespace

int main(int argc, char **argv)
{
    WindowBenchApplication application(argc, argv);
    const CommandLine::Grammar grammar { .usage = QStringLiteral("compare FOLDER [--job JOB.json]"),
        .options = { QStringLiteral("--job") },
        .minimum = 1,
        .maximum = 1 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    if (!read)
        return CommandLine::usageError(grammar);
    const QStringList files = photoFiles({ read->positional.first() }).mid(0, 2);
    if (files.size() < 2) {
        std::fprintf(stderr, "compare: the folder holds fewer than two pictures\n");
        return 1;
    }

    QTemporaryDir root;
    const auto ample = [](const QString &) { return std::optional<qint64>(qint64(1) << 40); };
    PreviewDisk disk(root.filePath(QStringLiteral("Rendered")), ample);
    const PreviewRender::Decode decode
        = [](const QString &file, int maxSize) { return Intake::thumbnail(file, maxSize); };
    ComparisonSync sync;

    // Both fit previews from the scan previews, as in a project.
    QDir(root.path()).mkpath(QStringLiteral("Previews"));
    const QList<std::optional<QUrl>> scanned
        = writeScanPreviews(files, root.filePath(QStringLiteral("Previews")));
    double fit = 0, fitOriginals = 0, cold = 0, fromDisk = 0, fromMemory = 0;
    {
        // The program's window has drawn its texts before any comparison opens: panes shown once on a
        // picture that can't be read (untimed) load the fonts the panes draw with, and no preview.
        PreviewCache cache(disk, decode);
        const QString missing = root.filePath(QStringLiteral("missing.jpg"));
        Panes panes({ missing, missing }, sync, cache);
        if (!waitUntil([&] { return panes.both(readFailed); }))
            std::fprintf(stderr, "compare: the unreadable picture did not fail\n");
        panes.repaint();
    }
    {
        // From the panes made, as a comparison opens, to both painted.
        PreviewCache cache(disk, decode);
        std::optional<Panes> panes;
        fit = onceMs([&] {
            panes.emplace(files, sync, cache, scanned);
            if (!waitUntil([&] { return panes->both(showsFit); }))
                std::fprintf(stderr, "compare: a fit preview did not come\n");
            panes->repaint();
        });
        panes.reset();
        cache.waitForRenders();
    }
    {
        PreviewCache cache(disk, decode);
        {
            std::optional<Panes> panes;
            fitOriginals = onceMs([&] {
                panes.emplace(files, sync, cache);
                if (!waitUntil([&] { return panes->both(showsFit); }))
                    std::fprintf(stderr, "compare: a fit preview did not come\n");
                panes->repaint();
            });
            cold = sharp(*panes, sync);
        }
        // The memory cache holds both details now: new panes paint them at once.
        sync.setScale(1);
        Panes panes(files, sync, cache);
        waitUntil([&] { return panes.both(showsFit); });
        fromMemory = sharp(panes, sync);
        cache.waitForRenders();
    }
    std::vector<double> pans, wheels, wheelsAbove, wheelsBelow, settles;
    {
        // A cache of its own with the same disk: the details come from the disk files the first wrote.
        PreviewCache cache(disk, decode);
        sync.setScale(1);
        Panes panes(files, sync, cache);
        waitUntil([&] { return panes.both(showsFit); });
        fromDisk = sharp(panes, sync);
        // A pan starts with the zoom at rest.
        panes.left->canvas()->settle();
        panes.right->canvas()->settle();

        PreviewNavigator &map = *panes.left->canvas()->navigator();
        for (int i = 0; i < steps; ++i) {
            const double t = double(i) / steps;
            const QPointF unit(0.5 + 0.45 * std::sin(6.28 * t), 0.5 + 0.45 * std::cos(6.28 * t * 2));
            const QPointF at = map.thumbnailRect().topLeft()
                + QPointF(unit.x() * map.thumbnailSize().width(), unit.y() * map.thumbnailSize().height());
            pans.push_back(onceMs([&] {
                QMouseEvent press(QEvent::MouseButtonPress, at, map.mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&map, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, map.mapToGlobal(at), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&map, &release);
                panes.repaint();
            }));
        }

        const QPointF pointer = QPointF(paneSize.width() / 2.0 + 40, paneSize.height() / 2.0 - 60);
        QMouseEvent hover(QEvent::MouseMove, pointer, panes.left->canvas()->mapToGlobal(pointer),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panes.left->canvas(), &hover);
        const double pixelForPixel = fullSize(*panes.left, longSide(PreviewSize::detail));
        for (int i = 0; i < steps; ++i) {
            // Up to 8 and back down to the fit, one notch at a time.
            const int angle = (i / 50) % 2 == 0 ? 120 : -120;
            wheels.push_back(onceMs([&] {
                wheel(panes, pointer, angle);
                panes.repaint();
            }));
            const bool above = panes.left->state().scale() > pixelForPixel;
            (above ? wheelsAbove : wheelsBelow).push_back(wheels.back());
            if (!above && i % 5 == 0)
                settles.push_back(onceMs([&] {
                    panes.left->canvas()->settle();
                    panes.right->canvas()->settle();
                    panes.repaint();
                }));
        }
        cache.waitForRenders();
    }

    report("fit", fit);
    report("fit originals", fitOriginals);
    report("sharp 100% cold", cold);
    report("sharp 100% disk", fromDisk);
    report("sharp 100% memory", fromMemory);
    reportSpread("pan", pans);
    reportSpread("wheel", wheels);
    if (!wheelsAbove.empty())
        reportSpread("wheel above 100%", wheelsAbove);
    reportSpread("wheel below 100%", wheelsBelow);
    reportSpread("wheel settle", settles);
    if (const int failed = retainedCheckFigures(read->positional.first()))
        return failed;
    if (read->given(QStringLiteral("--job"))
        && !CompareSheetBench::run(read->value(QStringLiteral("--job")), files,
            root.filePath(QStringLiteral("data")), disk, decode, waitUntil))
        return 1;
    const ProcessMemory memory = processMemory();
    std::printf("rss\t%.1f MiB (peak %.1f MiB)\n", memory.residentMiB, memory.peakMiB);
    return 0;
}
