// Times the review grid on a large project: a scanned job document (as `make-bench-job --shoot` writes
// one) is stored in a temporary data root with a 640-pixel scan preview drawn for every photo, opened, and
// its gallery pane shown alone at 1200 × 820:
//
//     gallery JOB.json
//
// prints one line per figure, "<name>\t<ms> ms": "open" (the pane made on the open project, laid out and
// painted), "scroll landing" and "scroll fling" (median, p95 and max of 120-pixel steps, each from
// setting the scroll bar to its painted end: slowly, 10 steps a second, while thumbnails are read and land,
// then back to back over the whole grid, as a fling that pauses loading), "sections <filter>" (switching
// to the review, burst and similar filters until painted), "relayout" (a step of the width slider until
// painted; median), the selection over every photo under the "all" filter, each until painted (median,
// p95, max): "select all" (Ctrl+A) and "range" (a Shift-click on the last card with the first as anchor),
// 60 runs each, "band move" and "band" (a band over the visible grid: each step of the drag, then the
// release that marks what it meets) and "step" (a right arrow and the scroll that centres its photo), and
// "memory" lines (VmRSS once opened and once scrolled, VmHWM, in MiB); then, with 1,000 photos marked,
// "bar" (the marks set until the selection bar is shown and painted) and "menu" (a marked card's context
// menu built and shown), each as median, p95 and max.
// Runs offscreen unless QT_QPA_PLATFORM names a platform; run it on one core (`taskset -c N`).

#include "JobBench.h"
#include "ProcessMemory.h"
#include "StepTiming.h"

#include "gallery/GalleryGrid.h"
#include "gallery/GalleryPane.h"
#include "gallery/SelectionBar.h"
#include "imaging/GalleryViewport.h"
#include "imaging/PreviewCache.h"
#include "library/ProjectLibrary.h"
#include "model/UuidText.h"
#include "model/Workspace.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "shell/WindowLook.h"
#include "workspace/Desk.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int step = 120;
constexpr int landingSteps = 300;
constexpr int landingPauseMs = 100;
// Enough runs of a selection step for its 95th percentile to be more than its slowest run.
constexpr int selectionRuns = 60;

// 40 pictures of a day, encoded once: every photo's preview is one of them.
QList<QByteArray> previewFiles()
{
    QList<QByteArray> files;
    for (int i = 0; i < 40; ++i) {
        QImage image(640, 427, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, 427);
        sky.setColorAt(0, QColor::fromHsv(i * 37 % 360, 80, 230));
        sky.setColorAt(1, QColor::fromHsv((i * 37 + 90) % 360, 140, 90));
        painter.fillRect(image.rect(), sky);
        painter.setBrush(QColor::fromHsv(i * 53 % 360, 150, 200));
        painter.drawEllipse(QPointF(120 + i * 11, 200), 60, 90);
        painter.end();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        files.append(buffer.data());
    }
    return files;
}

void drawPreviews(const WeddingJob &job)
{
    const QDir folder(QDir(Workspace::root().toLocalFile()).filePath(uuidText(job.id)));
    QDir().mkpath(folder.path());
    const QList<QByteArray> files = previewFiles();
    for (qsizetype i = 0; i < job.photos.size(); ++i) {
        QFile file(folder.filePath(job.photos[i].preview));
        if (file.open(QIODevice::WriteOnly))
            file.write(files[i % files.size()]);
    }
}

// Lets every posted event, queued call and repaint run once.
void paint()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Runs the event loop for `ms` milliseconds.
void idle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

void reportSpread(const QString &name, std::vector<double> times)
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    report(qPrintable(name + QStringLiteral(" median")), percentile(times, 0.5));
    report(qPrintable(name + QStringLiteral(" p95")), percentile(times, 0.95));
    report(qPrintable(name + QStringLiteral(" max")), times.back());
}

void reportMemory(const char *when)
{
    const ProcessMemory memory = processMemory();
    std::printf("memory %s\tVmRSS %.1f MiB\tVmHWM %.1f MiB\n", when, memory.residentMiB, memory.peakMiB);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    applyWindowLook(application);
    const std::optional<QString> path = benchJobArgument(QStringLiteral("gallery"));
    if (!path)
        return CommandLine::usageStatus;
    std::optional<WeddingJob> job = readBenchJob(*path);
    if (!job)
        return 1;
    job->finished = true;

    QTemporaryDir data;
    qputenv("LUMARETH_WORKSPACE", data.filePath(QStringLiteral("data")).toUtf8());
    drawPreviews(*job);
    ProjectLibrary::importProjects({ *job });

    FolderOpenDelegate folders;
    MainView view(folders);
    Desk &desk = view.desk();
    desk.navigate(DeskRoute::projectPage(job->id));
    paint();
    if (!desk.job()) {
        std::fputs("gallery: the job did not open\n", stderr);
        return 1;
    }

    std::unique_ptr<QWidget> pane;
    report("open", onceMs([&] {
        pane.reset(makeGalleryPane(view, [](const QUrl &) {}));
        pane->resize(1200, 820);
        pane->show();
        paint();
    }));
    auto *grid = pane->findChild<GalleryGrid *>();
    QScrollBar *bar = grid->verticalScrollBar();
    reportMemory("opened");

    // Slowly, loads landing: the caches fill from the scan previews as the grid goes.
    std::vector<double> landing;
    for (int i = 0; i < landingSteps && bar->value() < bar->maximum(); ++i) {
        landing.push_back(onceMs([&] {
            bar->setValue(bar->value() + step);
            paint();
        }));
        idle(landingPauseMs);
    }
    reportSpread(QStringLiteral("scroll landing"), landing);
    std::printf("thumbnails kept\t%lld\n", (long long)grid->thumbnails().count());

    // A fling over the whole grid and back: steps back to back, loading paused.
    std::vector<double> fling;
    for (const int direction : { 1, -1 }) {
        while (direction > 0 ? bar->value() < bar->maximum() : bar->value() > 0) {
            fling.push_back(onceMs([&] {
                bar->setValue(bar->value() + direction * step);
                paint();
            }));
        }
    }
    reportSpread(QStringLiteral("scroll fling"), fling);
    idle(300);
    reportMemory("scrolled");

    for (const GalleryStatus filter :
        { GalleryStatus::review, GalleryStatus::burst, GalleryStatus::similar }) {
        report(qPrintable(QStringLiteral("sections ") + rawValue(filter)), onceMs([&] {
            desk.setFilter(filter);
            paint();
        }));
        std::printf("  %lld sections, %lld photos\n", (long long)grid->sections().size(),
            (long long)grid->gallery().ids.size());
    }
    desk.setFilter(GalleryStatus::keep);
    paint();

    std::vector<double> relayout;
    for (int i = 0; i < 21; ++i) {
        relayout.push_back(onceMs([&] {
            view.setThumbnailWidth(200 + 5 * (i % 28));
            paint();
        }));
    }
    std::sort(relayout.begin(), relayout.end());
    report("relayout", percentile(relayout, 0.5));

    // Selection over the whole list, each until painted (median, p95 and max): Ctrl+A and Ctrl+D on the
    // window and a Shift-click across every photo (60 runs each), a band over the visible grid, an arrow
    // step and its scroll.
    desk.setFilter(GalleryStatus::all);
    paint();
    QWindow *window = pane->windowHandle();
    const QList<QString> ids = grid->gallery().ids;
    std::printf("selection over\t%lld photos\n", (long long)ids.size());
    const auto key = [&](Qt::Key code, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers);
        QCoreApplication::sendEvent(window, &release);
    };
    const auto mouse = [&](QEvent::Type type, const QPointF &content, Qt::KeyboardModifiers modifiers) {
        const QPointF local = content - QPointF(0, bar->value());
        const QPointF at = grid->viewport()->mapTo(pane.get(), local);
        QMouseEvent event(type, at, at, pane->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(window, &event);
    };
    std::vector<double> selectAll;
    qsizetype allMarks = 0;
    for (int i = 0; i < selectionRuns; ++i) {
        selectAll.push_back(onceMs([&] {
            key(Qt::Key_A, Qt::ControlModifier);
            paint();
        }));
        allMarks = view.marked().size();
        key(Qt::Key_D, Qt::ControlModifier);
        paint();
    }
    std::printf("select all marks\t%lld\n", (long long)allMarks);
    reportSpread(QStringLiteral("select all"), selectAll);

    bar->setValue(bar->maximum());
    paint();
    const QPointF last = grid->cardFrame(ids.last())->topLeft() + QPointF(20, 20);
    std::vector<double> range;
    for (int i = 0; i < selectionRuns; ++i) {
        view.setMarked({ ids.first() });
        view.setSelectionAnchor(ids.first());
        paint();
        range.push_back(onceMs([&] {
            mouse(QEvent::MouseButtonPress, last, Qt::ShiftModifier);
            mouse(QEvent::MouseButtonRelease, last, Qt::ShiftModifier);
            paint();
        }));
    }
    std::printf("range marks\t%lld\n", (long long)view.marked().size());
    reportSpread(QStringLiteral("range"), range);

    bar->setValue(bar->maximum() / 2);
    paint();
    const QRectF visible = grid->visibleArea();
    const QPointF from(4, visible.top() + 4);
    std::vector<double> bandMoves, bandEnds;
    for (int i = 0; i < 11; ++i) {
        view.clearSelection();
        paint();
        mouse(QEvent::MouseButtonPress, from, {});
        for (int s = 1; s <= 20; ++s) {
            const QPointF to = from + (visible.bottomRight() - QPointF(8, 8) - from) * (s / 20.0);
            bandMoves.push_back(onceMs([&] {
                mouse(QEvent::MouseMove, to, {});
                paint();
            }));
        }
        bandEnds.push_back(onceMs([&] {
            mouse(QEvent::MouseButtonRelease, visible.bottomRight() - QPointF(8, 8), {});
            paint();
        }));
    }
    std::printf("band marks\t%lld\n", (long long)view.marked().size());
    reportSpread(QStringLiteral("band move"), bandMoves);
    reportSpread(QStringLiteral("band"), bandEnds);

    view.clearSelection();
    view.setSelectionCursor(ids[ids.size() / 2]);
    paint();
    std::vector<double> steps;
    for (int i = 0; i < 60; ++i) {
        steps.push_back(onceMs([&] {
            key(Qt::Key_Right, {});
            paint();
        }));
    }
    reportSpread(QStringLiteral("step"), steps);

    // 1,000 photos marked at once, until the selection bar is shown and painted; then a card's context
    // menu over that selection, built and shown (median, p95, max).
    const QSet<QString> thousand(ids.cbegin(), ids.cbegin() + std::min<qsizetype>(1000, ids.size()));
    bar->setValue(0);
    paint();
    std::vector<double> barShown;
    for (int i = 0; i < 11; ++i) {
        view.clearSelection();
        paint();
        barShown.push_back(onceMs([&] {
            view.setMarked(thousand);
            paint();
        }));
    }
    const auto *selectionBar = pane->findChild<SelectionBar *>();
    std::printf("bar marks\t%lld\tshown %d\n", (long long)view.marked().size(),
        int(selectionBar && selectionBar->isVisible()));
    reportSpread(QStringLiteral("bar"), barShown);

    std::vector<double> menuShown;
    qsizetype menuItems = 0;
    for (int i = 0; i < 11; ++i) {
        const QPoint local
            = (grid->cardFrame(ids.first())->topLeft() + QPointF(20, 20 - bar->value())).toPoint();
        menuShown.push_back(onceMs([&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, local, grid->viewport()->mapToGlobal(local));
            QCoreApplication::sendEvent(grid->viewport(), &event);
            paint();
        }));
        if (QMenu *menu = grid->openMenu()) {
            menuItems = menu->actions().size();
            menu->close();
        }
        paint();
    }
    std::printf("menu items\t%lld\n", (long long)menuItems);
    reportSpread(QStringLiteral("menu"), menuShown);
    reportMemory("end");
    // Renders still running write into the temporary data root: let them end before it is removed.
    pane.reset();
    PreviewCache::shared().waitForRenders();
    return 0;
}
