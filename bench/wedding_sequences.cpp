// Times the wedding coverage's sequence finders over a whole job: the shooting timeline, the wedding
// sequences with their moment vote, the group line-ups and the ceremony compositions. Reads a job
// document (for example one written by `make-bench-job --shoot`, target make_bench_job) and prints,
// tab-separated, the wall-clock time of one pass of each, the best of five passes after one untimed
// pass, and what the passes found:
//
//     wedding_sequences <job.json>
//     timeline	2.10 ms
//     weddingSequences	9.80 ms
//     lineups	0.90 ms
//     ceremony	1.20 ms
//     found	timeline 900, wedding sequences 600, line-ups 10, ceremony compositions 4
//
// The inputs the proposal engine would hold are made once, untimed: the capture scenes and the tags of
// every photo. Exits 0 after timing, 1 with the error text when the document can't be read, 2 on a usage
// error.

#include "JobBench.h"

#include "grouping/CaptureScenes.h"
#include "model/PhotoTags.h"
#include "selection/ShootingTimeline.h"
#include "selection/WeddingCeremonyCoverage.h"
#include "selection/WeddingGroupCoverage.h"
#include "selection/WeddingSequences.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: wedding_sequences <job.json>\n");
        return 2;
    }
    const std::optional<WeddingJob> read = readBenchJob(arguments[1]);
    if (!read)
        return 1;
    const WeddingJob &job = *read;
    const QList<CaptureScene> scenes = CaptureScenes::classify(job);
    QHash<QString, QList<Topic>> tagsByID;
    for (const Photo &photo : job.photos)
        tagsByID.insert(photo.path, tags(job, photo));

    qsizetype sink = 0;
    const double timelineMs = bestMs([&] { return SceneSelection::timeline(job.photos).size(); }, sink);
    const double sequencesMs = bestMs([&] { return weddingSequences(job).size(); }, sink);
    const double lineupsMs = bestMs([&] { return WeddingGroupCoverage::sequences(job.photos).size(); }, sink);
    const double ceremonyMs = bestMs(
        [&] { return WeddingCeremonyCoverage::sequences(job.photos, scenes, tagsByID).size(); }, sink);
    std::printf("timeline\t%.2f ms\n", timelineMs);
    std::printf("weddingSequences\t%.2f ms\n", sequencesMs);
    std::printf("lineups\t%.2f ms\n", lineupsMs);
    std::printf("ceremony\t%.2f ms\n", ceremonyMs);
    std::printf("found\ttimeline %lld, wedding sequences %lld, line-ups %lld, ceremony compositions %lld\n",
        static_cast<long long>(SceneSelection::timeline(job.photos).size()),
        static_cast<long long>(weddingSequences(job).size()),
        static_cast<long long>(WeddingGroupCoverage::sequences(job.photos).size()),
        static_cast<long long>(WeddingCeremonyCoverage::sequences(job.photos, scenes, tagsByID).size()));
    return sink < 0 ? 1 : 0;
}
