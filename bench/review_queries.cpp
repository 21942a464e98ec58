// Times the review-side queries over a whole wedding job: the moment coverage, the section shortfalls
// and the fill candidates (for the whole job and for one moment) under the job's stored plan, and one
// comparison queue of a photo under review. Reads a job document (for example one written by
// `make-bench-job --shoot`, target make_bench_job) and prints, tab-separated, the wall-clock time of one
// call, the best of five after one untimed call, with the size of its result:
//
//     review_queries <job.json>
//     momentCoverage	12.3 ms	6 moments
//
// A job without section minimums is given 40 per section, so that the shortfalls are computed. The
// queue is asked for the first photo in capture order whose proposal doubts its eyes, following its
// suspect face (or its widest face when none is suspect), with the photos of its groups as related.
// Exits 0 after timing, 1 with the error text when the document can't be read, 2 on a usage error.

#include "JobBench.h"

#include "model/CaptureOrder.h"
#include "model/PhotoStatus.h"
#include "model/ReviewEvidence.h"
#include "selection/FillCandidates.h"
#include "selection/MomentCoverage.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The first photo in capture order whose proposal names the eyes issue, or none.
const Photo *doubtedEyes(const WeddingJob &job, const QHash<QString, Photo> &photos)
{
    for (const QString &id : orderedIDs(job)) {
        const auto proposal = job.plan->find(id);
        const auto photo = photos.constFind(id);
        if (proposal != job.plan->end() && photo != photos.cend() && proposal->second.technicalIssues
            && proposal->second.technicalIssues->contains(TechnicalIssue::eyes))
            return &photo.value();
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const std::optional<QString> jobFile = benchJobArgument(QStringLiteral("review_queries"));
    if (!jobFile)
        return CommandLine::usageStatus;
    std::optional<WeddingJob> read = readBenchJob(*jobFile);
    if (!read)
        return 1;
    WeddingJob &job = *read;
    if (!job.plan)
        job.plan.emplace();
    if (!job.rules.sectionMinimums || job.rules.sectionMinimums->empty()) {
        job.rules.sectionMinimums.emplace();
        for (WeddingSection section : allCases<WeddingSection>())
            job.rules.sectionMinimums->emplace(section, 40);
    }
    const std::map<QString, Proposal> &plan = *job.plan;

    qsizetype sink = 0;
    qsizetype size = 0;
    const auto report = [&](const char *name, const char *unit, auto pass) {
        const double ms = bestMs(
            [&] {
                size = pass();
                return size;
            },
            sink);
        std::printf("%s\t%.2f ms\t%lld %s\n", name, ms, static_cast<long long>(size), unit);
    };
    report("momentCoverage", "moments", [&] { return momentCoverage(job, plan).size(); });
    report("sectionShortfalls", "texts", [&] { return sectionShortfalls(job, plan).size(); });
    report("fillCandidates", "photos", [&] { return fillCandidates(job, std::nullopt, plan).size(); });
    report("fillCandidates(仪式)", "photos",
        [&] { return fillCandidates(job, WeddingMoment::ceremony, plan).size(); });

    // What the workspace collects before asking for a queue: the photos by id, their statuses and the
    // photos that share a group with the one under review.
    QHash<QString, Photo> photos;
    QHash<QString, GalleryStatus> statuses;
    for (const Photo &photo : job.photos) {
        photos.insert(photo.path, photo);
        statuses.insert(photo.path, galleryStatus(job, photo, plan));
    }
    const Photo *reviewed = doubtedEyes(job, photos);
    if (!reviewed) {
        std::printf("candidates\tno photo under review for its eyes\n");
        return sink < 0 ? 1 : 0;
    }
    QSet<QString> related;
    for (const PhotoGroup &group : job.groups) {
        if (group.photos.contains(reviewed->path))
            related.unite(QSet<QString>(group.photos.begin(), group.photos.end()));
    }
    std::optional<Face> eye = ReviewEvidence::suspectFace(*reviewed, plan.at(reviewed->path), {});
    if (!eye && !reviewed->faces.isEmpty())
        eye = *std::max_element(reviewed->faces.begin(), reviewed->faces.end(),
            [](const Face &a, const Face &b) { return a.w < b.w; });
    report("candidates", "photos",
        [&] { return ReviewEvidence::candidates(*reviewed, eye, related, photos, statuses).size(); });
    return sink < 0 ? 1 : 0;
}
