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

#include "JobBench.h"

#include "model/CaptureOrder.h"
#include "model/PhotoTags.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const std::optional<QString> jobFile = benchJobArgument(QStringLiteral("job_queries"));
    if (!jobFile)
        return CommandLine::usageStatus;
    const std::optional<WeddingJob> read = readBenchJob(*jobFile);
    if (!read)
        return 1;
    const WeddingJob &job = *read;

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
