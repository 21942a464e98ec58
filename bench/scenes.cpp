// Times the scene grouping of a whole job: the capture scenes, the per-scene score adjustments (with the
// rule `normalizeSceneScores` switched on) and the burst runs of those scenes. Reads a job document (for
// example one written by `make-bench-job --shoot`, target make_bench_job) and prints, tab-separated,
// the wall-clock time of one pass of each, the best of five passes after one untimed pass, and what the
// passes found:
//
//     scenes <job.json>
//     classify	25.70 ms
//     adjustments	27.54 ms
//     runs	1.12 ms
//     scenes	88, runs 1173
//
// Exits 0 after timing, 1 with the error text when the document can't be read, 2 on a usage error.

#include "JobBench.h"

#include "grouping/BurstCadence.h"
#include "grouping/CaptureScenes.h"
#include "grouping/SceneScores.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const std::optional<QString> jobFile = benchJobArgument(QStringLiteral("scenes"));
    if (!jobFile)
        return CommandLine::usageStatus;
    std::optional<WeddingJob> read = readBenchJob(*jobFile);
    if (!read)
        return 1;
    WeddingJob &job = *read;
    job.rules.normalizeSceneScores = true;
    QHash<QString, Photo> photos;
    for (const Photo &photo : job.photos)
        photos.insert(photo.path, photo);
    const QList<CaptureScene> scenes = CaptureScenes::classify(job);

    qsizetype sink = 0;
    const double classifyMs = bestMs([&] { return CaptureScenes::classify(job).size(); }, sink);
    const double adjustmentsMs = bestMs([&] { return SceneScores::adjustments(job, photos).size(); }, sink);
    const double runsMs = bestMs([&] { return BurstCadence::runs(scenes, job.photos).size(); }, sink);
    std::printf("classify\t%.2f ms\n", classifyMs);
    std::printf("adjustments\t%.2f ms\n", adjustmentsMs);
    std::printf("runs\t%.2f ms\n", runsMs);
    std::printf("scenes\t%lld, runs %lld\n", static_cast<long long>(scenes.size()),
        static_cast<long long>(BurstCadence::runs(scenes, job.photos).size()));
    return sink < 0 ? 1 : 0;
}
