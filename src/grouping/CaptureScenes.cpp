#include "grouping/CaptureScenes.h"

#include "grouping/PhotoLookup.h"
#include "grouping/SceneCues.h"
#include "model/CaptureOrder.h"
#include "model/EffectiveRules.h"
#include "model/FilePath.h"
#include "model/PhotoNames.h"
#include "model/PhotoTags.h"
#include "model/WeddingJob.h"
#include "model/WeddingMomentVocabulary.h"

#include <QStringView>

#include <functional>
#include <set>
#include <vector>

namespace {

using namespace CaptureScenes;

// Pauses longer than this always part two scenes.
constexpr double longestPause = 150.0;

// Folder names that photographers give to one camera's frames, lower case, tested in this order.
constexpr QStringView cameraFolderPrefixes[] = {
    u"机位",
    u"相机",
    u"camera",
    u"canon",
    u"sony",
    u"nikon",
    u"fujifilm",
    u"leica",
    u"panasonic",
};

// The moment a wedding photo's own names (`pathMoment`, the moment topics its path names) and the
// photographer's topics give it; the photo's recognised topics do not count.
std::optional<WeddingMoment> namedMoment(
    const WeddingJob &job, const Photo &photo, const std::set<Topic> &pathMoment)
{
    QList<Topic> topics;
    if (job.manualTopics) {
        if (const auto manual = job.manualTopics->find(photo.path); manual != job.manualTopics->end())
            topics = manual->second;
    }
    for (const Topic topic : pathMoment)
        topics.append(topic);
    return WeddingMoments::fromTags(topics);
}

std::optional<Setting> setting(const QList<Topic> &topics)
{
    const bool indoor = topics.contains(Topic::indoor);
    const bool outdoor = topics.contains(Topic::outdoor);
    if (indoor == outdoor)
        return std::nullopt;
    return indoor ? Setting::inside : Setting::outside;
}

// What a cue reads of a photo's topics: its tags and the moment topics its path names.
struct CueTopics {
    std::function<QList<Topic>(const Photo &)> tags;
    std::function<std::set<Topic>(const Photo &)> pathMoment;
};

Cue cue(const WeddingJob &job, const Photo &photo, bool weddingMoments, const CueTopics &topics)
{
    return Cue {
        .photo = &photo,
        .folder = sceneFolder(photo),
        .look = look(job, photo.path),
        .moment = weddingMoments ? namedMoment(job, photo, topics.pathMoment(photo)) : std::nullopt,
        .setting = setting(topics.tags(photo)),
        .palette = palette(photo),
    };
}

CaptureScene scene(std::span<const Cue> cues)
{
    CaptureScene result;
    if (cues.empty())
        return result;
    result.photoIDs.reserve(qsizetype(cues.size()));
    for (const Cue &cue : cues)
        result.photoIDs.append(cue.photo->path);
    result.started = cues.front().photo->captured;
    result.ended = cues.back().photo->captured;
    return result;
}

} // namespace

namespace CaptureScenes {

QString sceneFolder(const Photo &photo)
{
    const QString folder = FilePath::folder(photo.path);
    if (!photo.captured)
        return folder;
    const QString name = FilePath::lastComponent(folder).toLower();
    for (const QStringView prefix : cameraFolderPrefixes) {
        if (name.startsWith(prefix))
            return FilePath::folder(folder);
    }
    return folder;
}

} // namespace CaptureScenes

namespace {

using namespace CaptureScenes;

QList<CaptureScene> scenesOf(const WeddingJob &job, const CueTopics &topics)
{
    // Taking each photo out of the lookup as it is used keeps a path that a stored document lists twice
    // from entering the scenes twice.
    QHash<QString, const Photo *> lookup = photoLookup(job.photos);
    const bool weddingMoments = type(job) == ShootingType::wedding;
    std::vector<Cue> cues;
    cues.reserve(size_t(job.photos.size()));
    for (const QString &id : orderedIDs(job)) {
        if (const Photo *photo = lookup.take(id))
            cues.push_back(cue(job, *photo, weddingMoments, topics));
    }

    QList<CaptureScene> scenes;
    if (cues.empty())
        return scenes;
    const std::span<const Cue> all(cues);
    qsizetype start = 0;
    std::optional<WeddingMoment> moment = cues.front().moment;
    for (qsizetype i = 1; i < qsizetype(cues.size()); ++i) {
        const Cue &previous = cues[size_t(i - 1)];
        const Cue &current = cues[size_t(i)];
        const std::optional<double> &before = previous.photo->captured;
        const std::optional<double> &after = current.photo->captured;
        const std::optional<double> gap = before && after ? std::optional(*after - *before) : std::nullopt;
        // The cheap tests first: the palette comparison runs only where nothing else decides.
        const bool cut = previous.folder != current.folder || before.has_value() != after.has_value()
            || (moment && current.moment && *moment != *current.moment) || previous.look != current.look
            || (gap && *gap > longestPause) || changesSetting(all, i, start, gap);
        if (cut) {
            scenes.append(scene(all.subspan(start, i - start)));
            start = i;
            moment = current.moment;
        } else if (!moment) {
            moment = current.moment; // a scene's moment is the first one met in it
        }
    }
    scenes.append(scene(all.subspan(start)));
    return scenes;
}

} // namespace

namespace CaptureScenes {

QList<CaptureScene> classify(const WeddingJob &job)
{
    return scenesOf(job,
        { [&job](const Photo &photo) { return tags(job, photo); },
            [](const Photo &photo) { return WeddingMoments::namedTopics(photo.path); } });
}

QList<CaptureScene> classify(const WeddingJob &job, const QHash<QString, QList<Topic>> &tagsByID,
    const QHash<QString, PathTopics> &pathTopicsByID)
{
    return scenesOf(job,
        { [&tagsByID](const Photo &photo) { return tagsByID.value(photo.path); },
            [&pathTopicsByID](const Photo &photo) { return pathTopicsByID.value(photo.path).moment; } });
}

} // namespace CaptureScenes
