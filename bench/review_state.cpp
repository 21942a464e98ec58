// Times applying a job to the workspace controller, in a temporary data root of its own (applying reads
// and writes no file; the controller only reads the empty project list when it starts).
//
//     review_state JOB.json
//
// Prints "<name>\t<ms> ms", each the median of repeated runs: "load" (the job opened as a new project,
// its relations built) and "reload" (the same job again after one more keep decision, its relations
// reused). A finished job without a plan gets the selection engine's proposal first, untimed.
// The gallery's queries after a load: "facets cold" (the first read, status all with a topic, a format
// and two stars), "facets cached" (each further read with the same filters) and "review list" (the
// review status's ids, first read).
//
// The review edits, each timed whole (the save they schedule is written later, outside the timing):
// "keep" (one photo kept), "undo" (that keep undone) and "anchor" (a moment anchor set or removed on a
// photo with a capture time: a fresh proposal and rebuilt relations).

#include "JobBench.h"
#include "model/FilePath.h"
#include "selection/Propose.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

constexpr int runs = 9;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A photo the job doesn't keep yet by the photographer's decision, or none.
std::optional<QString> undecidedPhoto(const WeddingJob &job)
{
    for (const Photo &photo : job.photos) {
        if (!job.decisions.contains(photo.path))
            return photo.path;
    }
    return std::nullopt;
}

int timeEdits(Desk &desk, const QString &decided)
{
    std::vector<double> keeps;
    std::vector<double> undos;
    for (int i = 0; i < runs; ++i) {
        keeps.push_back(onceMs([&] { desk.choices({ decided }, ManualChoice::keep); }));
        undos.push_back(onceMs([&] { desk.undoReviewEdit(); }));
    }
    if (!desk.recentEdits.isEmpty()) {
        std::fprintf(stderr, "an undo did not apply\n");
        return 1;
    }
    std::printf("keep\t%.1f ms\n", median(keeps));
    std::printf("undo\t%.1f ms\n", median(undos));

    const auto timed = std::find_if(desk.job()->photos.cbegin(), desk.job()->photos.cend(),
        [](const Photo &photo) { return photo.captured && !photo.error; });
    if (timed == desk.job()->photos.cend()) {
        std::fprintf(stderr, "no photo of the job has a capture time\n");
        return 1;
    }
    const Photo anchored = *timed;
    std::vector<double> anchors;
    for (int i = 0; i < runs; ++i) {
        const std::optional<WeddingMoment> moment
            = i % 2 == 0 ? std::optional(WeddingMoment::ceremony) : std::nullopt;
        anchors.push_back(onceMs([&] { desk.setAnchor(anchored, moment); }));
    }
    if (desk.recentEdits.size() != runs) {
        std::fprintf(stderr, "the anchors were refused: the job is not a wedding\n");
        return 1;
    }
    std::printf("anchor\t%.1f ms\n", median(anchors));
    return 0;
}

int run(const QString &jobPath)
{
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(root.errorString()));
        return 1;
    }
    qputenv("LUMARETH_WORKSPACE", root.path().toUtf8());

    std::optional<WeddingJob> job = readBenchJob(jobPath);
    if (!job)
        return 1;
    if (job->finished && !job->plan) {
        std::fprintf(stderr, "the job has no plan; proposing one with the selection engine\n");
        job->plan = Selection::propose(*job);
    }
    const std::optional<QString> decided = undecidedPhoto(*job);
    if (!decided) {
        std::fprintf(stderr, "every photo of the job is decided already\n");
        return 1;
    }
    WeddingJob edited = *job;
    edited.decisions[*decided] = ManualChoice::keep;

    DeskServices services = DeskServices::standard();
    services.save = [](const WeddingJob &) {};

    std::vector<double> loads;
    for (int i = 0; i < runs; ++i) {
        Desk desk(services);
        loads.push_back(onceMs([&] { desk.load(*job, true); }));
    }

    std::vector<double> reloads;
    Desk desk(services);
    desk.load(*job, true);
    const int rebuilds = desk.relationRebuilds;
    for (int i = 0; i < runs; ++i)
        reloads.push_back(onceMs([&] { desk.load(i % 2 == 0 ? edited : *job, false); }));
    if (desk.relationRebuilds != rebuilds) {
        std::fprintf(stderr, "a reload rebuilt the relations\n");
        return 1;
    }

    std::printf("load\t%.1f ms\n", median(loads));
    std::printf("reload\t%.1f ms\n", median(reloads));

    // The gallery filters a photographer narrows to: a topic of the project, its first photo's format,
    // two stars and more.
    const QList<Topic> recognized = desk.recognizedTopics();
    const Topic topic = recognized.isEmpty() ? Topic::untagged : recognized.first();
    const QString format = FilePath::extension(job->photos.first().path).toUpper();
    std::vector<double> colds;
    std::vector<double> cached;
    std::vector<double> reviews;
    constexpr int cachedReads = 1000;
    for (int i = 0; i < runs; ++i) {
        desk.load(*job, false);
        desk.setFilter(GalleryStatus::all);
        desk.setTopic(topic);
        desk.setFileFormatFilter(format);
        desk.setMinimumRating(2);
        colds.push_back(onceMs([&] { desk.facets(); }));
        cached.push_back(onceMs([&] {
            for (int read = 0; read < cachedReads; ++read)
                desk.facets();
        }) / cachedReads);
        desk.setFilter(GalleryStatus::review);
        reviews.push_back(onceMs([&] { desk.statusIDs(); }));
    }
    std::printf("facets cold\t%.2f ms\n", median(colds));
    std::printf("facets cached\t%.4f ms\n", median(cached));
    std::printf("review list\t%.2f ms\n", median(reviews));
    return timeEdits(desk, *decided);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const std::optional<QString> jobFile = benchJobArgument(QStringLiteral("review_state"));
    if (!jobFile)
        return CommandLine::usageStatus;
    return run(*jobFile);
}
