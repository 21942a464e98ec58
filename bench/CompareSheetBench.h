#pragma once

// The comparison sheet on a large job, for bench/compare's "--job": the job (make-bench-job --shoot
// JOB.json 5000) is stored in the bench's data root with its first two photos standing for the folder's
// two pictures, and opened in a controller of its own.
// - "open": the sheet made and shown until both panes are painted from their fit previews, each time with a
//   memory cache of its own over the bench's disk cache (which the pane figures before have filled: the
//   previews come from the disk), the median of the runs;
// - "decide": "两张都留" pressed until the decision bar is redrawn (the edit re-applies the whole job),
//   the median of the runs, each undone (untimed) before the next;
// - "key": "p" typed to the sheet's window (keeping the candidate in focus) until the sheet is redrawn,
//   the median of the runs, each undone (untimed) before the next.

#include "JobBench.h"
#include "StepTiming.h"

#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "library/ProjectLibrary.h"
#include "sheets/ComparisonActionBar.h"
#include "sheets/ComparisonPane.h"
#include "sheets/LargeComparisonPhoto.h"
#include "sheets/PhotoCompareSheet.h"
#include "shell/ActionButton.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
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

// Prints "open" and "decide"; false when the job can't be read or holds fewer than two photos.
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
    Desk desk;
    desk.navigate(DeskRoute::projectPage(job->id));
    PhotoComparison comparison(pair[0]);
    comparison.append({ pair[1] });

    std::vector<double> opens;
    for (int i = 0; i < runs; ++i) {
        PreviewCache cache(disk, decode);
        opens.push_back(onceMs([&] {
            PhotoCompareSheet sheet(desk, comparison, std::nullopt, cache, {});
            sheet.show();
            if (!waitUntil([&] { return bothPainted(sheet); }))
                std::fprintf(stderr, "compare: a pane of the sheet did not paint\n");
            sheet.repaint();
        }));
        cache.waitForRenders();
    }

    std::vector<double> decisions;
    {
        PreviewCache cache(disk, decode);
        PhotoCompareSheet sheet(desk, comparison, std::nullopt, cache, {});
        sheet.show();
        waitUntil([&] { return bothPainted(sheet); });
        ComparisonActionBar &bar = *sheet.actionBar();
        for (int i = 0; i < runs; ++i) {
            decisions.push_back(onceMs([&] {
                bar.bothButton()->click();
                bar.repaint();
            }));
            if (!bar.onlyLeftButton()->isVisibleTo(&bar))
                std::fprintf(stderr, "compare: the decision did not show\n");
            desk.undoReviewEdit();
            QCoreApplication::processEvents();
        }
        cache.waitForRenders();
    }

    std::vector<double> keys;
    {
        PreviewCache cache(disk, decode);
        PhotoCompareSheet sheet(desk, comparison, std::nullopt, cache, {});
        sheet.show();
        waitUntil([&] { return bothPainted(sheet); });
        for (int i = 0; i < runs; ++i) {
            keys.push_back(onceMs([&] {
                QTest::keyClick(sheet.windowHandle(), Qt::Key_P);
                sheet.repaint();
            }));
            if (desk.recentEdits.isEmpty())
                std::fprintf(stderr, "compare: the key did not take\n");
            desk.undoReviewEdit();
            QCoreApplication::processEvents();
        }
        cache.waitForRenders();
    }
    report("open", median(opens));
    report("decide", median(decisions));
    report("key", median(keys));
    return true;
}

} // namespace CompareSheetBench
