// Times the similarity grouping of a whole job: neighbour links, repeated views, same-angle groups,
// equivalent frames across groups and review clusters. Reads a job document (for example one written by
// `make-bench-job --shoot`, target make_bench_job) and prints, tab-separated, the wall-clock time of one
// pass of each, the best of five passes after one untimed pass, and what the passes found:
//
//     similarity <job.json>
//     links	4.10 ms
//     repeatedViews	6.20 ms
//     groups	30.00 ms
//     alternates	3.40 ms
//     sections	2.10 ms
//     found	links 120, repeated views 40, groups 700, alternates 90, clusters 300 of 800 photos to review
//
// The inputs the callers would hold are made once, untimed: the capture order, the photos by id (first
// record of a path), each photo's burst group, same-angle group and capture scene, its tags and wedding
// moments. The proposal engine's ranking is stood in for by sharpness, best first; the photographer's
// decisions are the photos it must not map. Exits 0 after timing, 1 with the error text when the
// document can't be read, 2 on a usage error.

#include "JobBench.h"

#include "grouping/AngleSelection.h"
#include "grouping/CaptureScenes.h"
#include "grouping/CrossGroupFrames.h"
#include "grouping/NeighborComparison.h"
#include "grouping/ReviewCluster.h"
#include "model/CaptureOrder.h"
#include "model/PhotoStatus.h"
#include "model/PhotoTags.h"
#include "model/WeddingMomentVocabulary.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

// The proposal engine's inputs for `alternates`, as far as a stored job gives them.
struct Ranking {
    QList<Photo> ranked;
    QHash<QString, int> groups;
    QSet<QString> manual;
    QHash<QString, QList<WeddingMoment>> moments;
    QHash<QString, QList<Topic>> tags;
};

Ranking rankingOf(const WeddingJob &job)
{
    Ranking ranking;
    ranking.ranked = job.photos;
    std::stable_sort(ranking.ranked.begin(), ranking.ranked.end(),
        [](const Photo &a, const Photo &b) { return a.sharpness > b.sharpness; });
    for (qsizetype g = 0; g < job.groups.size(); ++g) {
        for (const QString &id : job.groups[g].photos)
            ranking.groups.insert(id, int(g)); // a later group overrides; the generated groups are disjoint
    }
    for (const auto &[id, choice] : job.decisions)
        ranking.manual.insert(id);
    for (const Photo &photo : job.photos) {
        const QList<Topic> topics = tags(job, photo);
        ranking.tags.insert(photo.path, topics);
        ranking.moments.insert(photo.path, WeddingMoments::confirmed(topics));
    }
    return ranking;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const std::optional<QString> jobFile = benchJobArgument(QStringLiteral("similarity"));
    if (!jobFile)
        return CommandLine::usageStatus;
    const std::optional<WeddingJob> read = readBenchJob(*jobFile);
    if (!read)
        return 1;
    const WeddingJob &job = *read;

    const QList<QString> ordered = orderedIDs(job);
    QHash<QString, Photo> photos;
    for (const Photo &photo : job.photos) {
        if (!photos.contains(photo.path))
            photos.insert(photo.path, photo);
    }
    QHash<QString, QUuid> grouped;
    for (const PhotoGroup &group : job.groups) {
        for (const QString &id : group.photos) {
            if (!grouped.contains(id))
                grouped.insert(id, group.id);
        }
    }
    const QList<QList<QString>> angleGroups = AngleSelection::groups(job, photos);
    QHash<QString, int> angles;
    for (qsizetype g = 0; g < angleGroups.size(); ++g) {
        for (const QString &id : angleGroups[g])
            angles.insert(id, int(g));
    }
    QHash<QString, QString> scene;
    const QList<CaptureScene> scenes = CaptureScenes::classify(job);
    for (qsizetype s = 0; s < scenes.size(); ++s) {
        for (const QString &id : scenes[s].photoIDs)
            scene.insert(id, QString::number(s));
    }
    const Ranking ranking = rankingOf(job);
    const std::map<QString, Proposal> plan = job.plan.value_or(std::map<QString, Proposal> {});
    QList<QString> review;
    for (const QString &id : ordered) {
        if (galleryStatus(job, id, plan) == GalleryStatus::review)
            review.append(id);
    }

    const auto links = [&] { return NeighborComparison::links(ordered, photos, grouped, angles, scene); };
    const auto repeated = [&] { return NeighborComparison::repeatedViews(ordered, photos); };
    const auto alternates = [&] {
        return CrossGroupFrames::alternates(
            ranking.ranked, ranking.groups, ranking.manual, ranking.moments, ranking.tags);
    };
    const auto sections = [&] { return ReviewCluster::sections(review, job, photos, plan); };

    qsizetype sink = 0;
    const double linksMs = bestMs([&] { return links().size(); }, sink);
    const double repeatedMs = bestMs([&] { return repeated().size(); }, sink);
    const double groupsMs = bestMs([&] { return AngleSelection::groups(job, photos).size(); }, sink);
    const double alternatesMs = bestMs([&] { return alternates().size(); }, sink);
    const double sectionsMs = bestMs([&] { return sections().size(); }, sink);
    std::printf("links\t%.2f ms\n", linksMs);
    std::printf("repeatedViews\t%.2f ms\n", repeatedMs);
    std::printf("groups\t%.2f ms\n", groupsMs);
    std::printf("alternates\t%.2f ms\n", alternatesMs);
    std::printf("sections\t%.2f ms\n", sectionsMs);
    std::printf("found\tlinks %lld, repeated views %lld, groups %lld, alternates %lld, clusters %lld of %lld "
                "photos to review\n",
        static_cast<long long>(links().size()), static_cast<long long>(repeated().size()),
        static_cast<long long>(angleGroups.size()), static_cast<long long>(alternates().size()),
        static_cast<long long>(sections().size()), static_cast<long long>(review.size()));
    return sink < 0 ? 1 : 0;
}
