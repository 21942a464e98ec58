#pragma once

// The similar-frame check sheet over a real project: FOLDER's pictures scanned by the program's own scan
// into a temporary data root of their own, every frame given one camera body and times 1 s apart (generated
// pictures carry no Exif), then the sheet shown on all of them until its report lands. Prints
// "check" (the wall time from the show to the report) and "check main" (the main thread's own CPU time
// meanwhile: the progress hops and the page), medians of 5.

#include "StepTiming.h"

#include "model/CullError.h"
#include "scan/Scan.h"
#include "sheets/RetainedCheckSheet.h"
#include "workspace/Desk.h"
#include "workspace/DeskServices.h"
#include "workspace/StandardScan.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <vector>

inline double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

inline int retainedCheckFigures(const QString &folder)
{
    QTemporaryDir scratch;
    const QByteArray before = qgetenv("LUMARETH_WORKSPACE");
    qputenv("LUMARETH_WORKSPACE", scratch.filePath(QStringLiteral("data")).toUtf8());
    WeddingJob job;
    job.root = QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath() + QLatin1Char('/'));
    job.recursive = true;
    job.shootingType = ShootingType::general;
    try {
        job = Intake::scan(
            job, standardScanEnvironment(), [](int, int, const QString &) {}, [] { return false; });
    } catch (const CullError &error) {
        std::fprintf(stderr, "compare: %s\n", qPrintable(error.message()));
        return 1;
    }
    RetainedCheckRequest request;
    request.projectID = job.id;
    for (qsizetype index = 0; index < job.photos.size(); ++index) {
        Photo &photo = job.photos[index];
        photo.camera = QStringLiteral("bench");
        photo.captured = 700'000'000.0 + double(index);
        request.frames.append({ photo.path, photo.camera, photo.captured, photo.preview });
    }
    Desk desk(DeskServices::standard());
    desk.load(job, false);

    std::vector<double> walls, mains;
    for (int run = 0; run < 5; ++run) {
        RetainedCheckSheet sheet(desk, request,
            [](Desk &, const PhotoComparison &, RetainedPairNavigation, std::function<void()>) {
                return new QWidget;
            });
        const double cpu = threadCpuMs();
        walls.push_back(onceMs([&] {
            sheet.show();
            while (!sheet.report())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }));
        mains.push_back(threadCpuMs() - cpu);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(mains.begin(), mains.end());
    report("check", percentile(walls, 0.5));
    report("check main", percentile(mains, 0.5));
    if (before.isNull())
        qunsetenv("LUMARETH_WORKSPACE");
    else
        qputenv("LUMARETH_WORKSPACE", before);
    return 0;
}
