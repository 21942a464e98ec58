#pragma once

// The comparison sheet on a large job, for bench/compare's "--job": the job (make-bench-job --shoot
// JOB.json 5000) is stored in the bench's data root with its first two photos standing for the folder's
// two pictures, and opened in the program's window on its review page; the sheet opens over the window as
// the program opens it (the window's comparison value, its sheet binding, a window-modal dialog), so that
// each edit also reaches the page behind it. Every step ends once the turn's pending work has run (the
// views' updates and layouts, the page's included) and what it asked to repaint has been painted, in the
// page and in the sheet, as the window's next frame would.
// - "open": the sheet opened until both panes are painted from their fit previews, each time with a
//   memory cache of its own over the bench's disk cache (which the pane figures before have filled: the
//   previews come from the disk), the median of the runs;
// - "decide": "两张都留" pressed until painted (the decision bar shows the pair's new buttons), the median
//   of the runs, each undone (untimed) before the next;
// - "key": "p" typed to the sheet's window (keeping the candidate in focus) until painted, the median of
//   the runs, each undone (untimed) before the next.

#include "JobBench.h"
#include "StepTiming.h"
#include "WindowBench.h"

#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "library/ProjectLibrary.h"
#include "model/GalleryStatus.h"
#include "pages/Pages.h"
#include "sheets/ComparisonActionBar.h"
#include "sheets/ComparisonPane.h"
#include "sheets/LargeComparisonPhoto.h"
#include "sheets/PhotoCompareSheet.h"
#include "shell/ActionButton.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "shell/Sheet.h"
#include "shell/WorkArea.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace CompareSheetBench {

inline double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return percentile(times, 0.5);
}

inline bool bothPainted(const PhotoCompareSheet &sheet)
{
    for (const ComparisonPane *pane : { sheet.leftPane(), sheet.rightPane() }) {
        const auto *view = qobject_cast<const LargeComparisonPhoto *>(pane->view());
        if (!view || !view->state().shown())
            return false;
    }
    return true;
}

// Prints "open", "decide" and "key"; false when the job can't be read or holds fewer than two photos.
inline bool run(const QString &jobPath, const QStringList &files, const QString &dataRoot, PreviewDisk &disk,
    const PreviewRender::Decode &decode, const std::function<bool(const std::function<bool()> &)> &waitUntil,
    int runs = 5)
{
    std::optional<WeddingJob> job = readBenchJob(jobPath);
    if (!job || job->photos.size() < 2) {
        std::fprintf(stderr, "compare: the job can't be read or holds fewer than two photos\n");
        return false;
    }
    // The first two photos become the folder's pictures, the reference kept and the candidate excluded.
    job->root = QUrl::fromLocalFile(QFileInfo(files[0]).absolutePath() + u'/');
    job->finished = true;
    QList<QString> pair;
    for (int i = 0; i < 2; ++i) {
        Photo &photo = job->photos[i];
        photo.path = QFileInfo(files[i]).fileName();
        photo.preview = QString();
        photo.error.reset();
        pair.append(photo.path);
    }
    job->decisions[pair[0]] = ManualChoice::keep;
    job->decisions[pair[1]] = ManualChoice::exclude;
    qputenv("LUMARETH_WORKSPACE", dataRoot.toUtf8());
    ProjectLibrary::importProjects({ *job });
    FolderOpenDelegate folders;
    MainView window(folders);
    installPages(window, [](const QUrl &) {});
    // The comparison opens as the program opens it (the window's sheet binding makes its dialog, window-
    // modal over the window), on the bench's caches.
    PreviewCache *cache = nullptr;
    window.workArea().setSheetFactory(Sheet::comparison, [&cache](MainView &view) {
        return comparisonDialog(view.desk(), view.comparison().value_or(PhotoComparison {}), *cache);
    });
    // A photographer culling has seen the first-use guides.
    window.setSawHomeGuide(true);
    window.setSawProjectGuide(true);
    window.setGuidePage(std::nullopt);
    window.show();
    // Shown, the window has fitted its first frame to the offscreen screen (800 × 800); the bench
    // measures it at its default size.
    paintPending();
    window.resize(Workbench::defaultWidth, Workbench::defaultHeight);
    Desk &desk = window.desk();
    desk.navigate(DeskRoute::projectPage(job->id));
    paintPending();
    if (!window.workArea().page() || window.workArea().page()->objectName() != QLatin1String("page-review")) {
        std::fprintf(stderr, "compare: the job did not open on the review page\n");
        return false;
    }
    const auto open = [&](PreviewCache &over) {
        cache = &over;
        PhotoComparison comparison(pair[0]);
        comparison.append({ pair[1] });
        window.setComparison(comparison);
        const QList<PhotoCompareSheet *> sheets = window.findChildren<PhotoCompareSheet *>();
        const auto shown = std::find_if(sheets.cbegin(), sheets.cend(),
            [](const PhotoCompareSheet *sheet) { return sheet->isVisible(); });
        return shown == sheets.cend() ? nullptr : *shown;
    };
    const auto close = [&] {
        window.setComparison(std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        paintPending();
    };

    std::vector<double> opens;
    for (int i = 0; i < runs; ++i) {
        PreviewCache over(disk, decode);
        opens.push_back(onceMs([&] {
            const PhotoCompareSheet *sheet = open(over);
            if (!sheet || !waitUntil([&] { return bothPainted(*sheet); }))
                std::fprintf(stderr, "compare: a pane of the sheet did not paint\n");
            paintPending();
        }));
        close();
        over.waitForRenders();
    }

    // `edit` timed `runs` times on a sheet opened and painted for it, each run until the turn's pending work
    // is painted, checked to have made one edit that `shows`, and undone (untimed, its own updates
    // flushed) before the next; false when the sheet did not open.
    const auto timeEdits = [&](std::vector<double> &times, const char *missed,
                               const std::function<void(PhotoCompareSheet &)> &edit,
                               const std::function<bool(PhotoCompareSheet &)> &shows) {
        PreviewCache over(disk, decode);
        PhotoCompareSheet *sheet = open(over);
        if (!sheet) {
            std::fprintf(stderr, "compare: the sheet did not open\n");
            return false;
        }
        waitUntil([&] { return bothPainted(*sheet); });
        paintPending();
        for (int i = 0; i < runs; ++i) {
            const qsizetype edits = desk.recentEdits.size();
            times.push_back(onceMs([&] {
                edit(*sheet);
                paintPending();
            }));
            if (desk.recentEdits.size() != edits + 1 || !shows(*sheet))
                std::fprintf(stderr, "compare: %s\n", missed);
            desk.undoReviewEdit();
            paintPending();
        }
        close();
        over.waitForRenders();
        return true;
    };
    std::vector<double> decisions;
    const bool decided = timeEdits(
        decisions, "the decision did not show",
        [](PhotoCompareSheet &sheet) { sheet.actionBar()->bothButton()->click(); },
        [](PhotoCompareSheet &sheet) {
            ComparisonActionBar &bar = *sheet.actionBar();
            return bar.onlyLeftButton()->isVisibleTo(&bar);
        });
    std::vector<double> keys;
    const bool keyed = decided
        && timeEdits(
            keys, "the key did not take",
            [](PhotoCompareSheet &sheet) { QTest::keyClick(sheet.window()->windowHandle(), Qt::Key_P); },
            [](PhotoCompareSheet &sheet) {
                const auto *candidate = qobject_cast<const LargeComparisonPhoto *>(sheet.rightPane()->view());
                return candidate->content().status && *candidate->content().status == GalleryStatus::keep;
            });
    if (!keyed)
        return false;
    report("open", median(opens));
    report("decide", median(decisions));
    report("key", median(keys));
    return true;
}

} // namespace CompareSheetBench
