// Times the per-job queries that every page and the proposal engine ask of a whole job: the capture
// order of all photos and the tags of every photo. Reads a job document (for example one written by
// tools/make-bench-job.cpp, target make_bench_job) and prints, tab-separated, the wall-clock time of one
// pass of each query, the best of five passes after one untimed pass that builds the lookup tables:
//
//     job_queries <job.json>
//     orderedIDs	1.2 ms
//     tags	8.4 ms
//
// Exits 0 after timing, 1 with the error text when the document can't be read, 2 on a usage error.

#include "model/CaptureOrder.h"
#include "model/CullError.h"
#include "model/PhotoTags.h"
#include "model/WeddingJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// The shortest of five timed runs of `pass`, in milliseconds, after one untimed run. `sink` keeps the
// compiler from dropping the work.
template <class Pass> double bestMs(Pass pass, qsizetype &sink)
{
    sink += pass();
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        sink += pass();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: job_queries <job.json>\n");
        return 2;
    }
    WeddingJob job;
    try {
        QFile input(arguments[1]);
        if (!input.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(input.errorString()));
            return 1;
        }
        job = readJobDocument(input.readAll());
    } catch (const CullError &error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
        return 1;
    }

    qsizetype sink = 0;
    const double orderMs = bestMs([&] { return orderedIDs(job).size(); }, sink);
    const double tagsMs = bestMs(
        [&] {
            qsizetype count = 0;
            for (const Photo &photo : job.photos)
                count += tags(job, photo).size();
            return count;
        },
        sink);
    std::printf("orderedIDs\t%.2f ms\n", orderMs);
    std::printf("tags\t%.2f ms\n", tagsMs);
    return sink < 0 ? 1 : 0;
}
