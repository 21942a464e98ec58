/*
 * Collects a photo's topics in a bit set through a fixed series of steps, then reads them out in
 * `Topics::tags()` order, which removes duplicates on the way. The manual list or the scanned and
 * path-named topics go in first. Decor is then split, wedding moments are settled, and the
 * still-life override and `pet` come last because they act on whatever the earlier steps left. The
 * overload without `PathTopics` parses the path itself and hands over to the other one.
 */
#include "model/PhotoTags.h"

#include "model/EffectiveRules.h"
#include "model/ShootingTypeThemes.h"
#include "model/ShootingTypeTopics.h"
#include "model/WeddingJob.h"
#include "model/WeddingMomentVocabulary.h"

#include <algorithm>
#include <bitset>
#include <iterator>

namespace {

// A set of topics, one bit per case.
class TopicSet {
public:
    bool has(Topic topic) const { return m_bits.test(std::size_t(topic)); }
    void add(Topic topic) { m_bits.set(std::size_t(topic)); }
    void remove(Topic topic) { m_bits.reset(std::size_t(topic)); }
    template <class Topics> void add(const Topics &topics)
    {
        for (const Topic topic : topics)
            add(topic);
    }

private:
    // Sized by the number of table entries, so the `Topic` values must run from 0 without gaps;
    // `std::bitset` throws for a position past its end.
    std::bitset<std::size(EnumTable<Topic>::entries)> m_bits;
};

bool hasManualEntry(const WeddingJob &job, const Photo &photo)
{
    return job.manualTopics && job.manualTopics->contains(photo.path);
}

// What takes the place of a plain decor tag: decor with people or empty decor, or nothing when a large
// face makes the photo a portrait (or, without a manual entry, when vision could not tell).
std::optional<Topic> decorKind(const Photo &photo, bool manual)
{
    const bool largeFace
        = std::any_of(photo.faces.begin(), photo.faces.end(), [](const Face &face) { return face.h > 0.18; });
    if (largeFace) {
        if (!manual)
            return std::nullopt;
        // An unset `decorHasPeople` is not equal to false, so with a large face only a stored
        // false gives empty decor.
        return photo.decorHasPeople == false ? Topic::decorEmpty : Topic::decorPeople;
    }
    // Without a stored answer, a single detected face is enough to count as people.
    if (photo.decorHasPeople.value_or(!photo.faces.isEmpty()))
        return Topic::decorPeople;
    if (!manual && photo.visionFailed)
        return std::nullopt;
    return Topic::decorEmpty;
}

// The moment of the latest anchor of the photo's camera at or before its capture time.
std::optional<WeddingMoment> anchoredMoment(const WeddingJob &job, const Photo &photo)
{
    if (!photo.captured || !job.momentAnchors)
        return std::nullopt;
    const QList<MomentAnchor> &anchors = *job.momentAnchors;
    // The backward walk stops at the first match, which is the latest anchor only while the list
    // is in ascending time order. With anchors at 10 and 20, a photo taken at 15 passes over 20
    // and takes the moment set at 10.
    for (auto anchor = anchors.rbegin(); anchor != anchors.rend(); ++anchor) {
        if (anchor->camera == photo.camera && anchor->time <= *photo.captured)
            return anchor->moment;
    }
    return std::nullopt;
}

void addWeddingMoments(TopicSet &set, const WeddingJob &job, const Photo &photo, const PathTopics &named)
{
    set.add(named.moment);
    // An anchor outranks names and scan: every moment topic already in the set goes before the
    // anchored one is added.
    if (const std::optional<WeddingMoment> anchored = anchoredMoment(job, photo)) {
        for (const WeddingMoment moment : allCases<WeddingMoment>())
            set.remove(momentTopic(moment));
        set.add(momentTopic(*anchored));
    }
    // Comes after the anchor step so that an anchored ceremony is converted too. After failed
    // vision an empty face list proves nothing, so the ceremony stays.
    if (photo.faces.isEmpty() && !photo.visionFailed && set.has(Topic::ceremony)) {
        set.remove(Topic::ceremony);
        set.add(Topic::weddingDetails);
    }
}

// The photographer's say on whether the photo is a still life, when there is one.
std::optional<bool> stillOverride(const WeddingJob &job, const Photo &photo)
{
    if (!job.stillOverrides)
        return std::nullopt;
    const auto found = job.stillOverrides->find(photo.path);
    if (found == job.stillOverrides->end())
        return std::nullopt;
    return found->second;
}

} // namespace

std::optional<Topic> peopleTopic(qsizetype faceCount)
{
    if (faceCount <= 0)
        return std::nullopt;
    return faceCount == 1 ? Topic::solo : (faceCount == 2 ? Topic::couple : Topic::group);
}

QList<Topic> tags(const WeddingJob &job, const Photo &photo)
{
    // Only what this photo's tags read of its path.
    PathTopics named;
    // With a manual entry `named` stays empty, since the overload below doesn't read it in that
    // case.
    if (!hasManualEntry(job, photo)) {
        const ShootingType shootingType = type(job);
        named.subjects = namedSubjects(shootingType, photo.path);
        if (shootingType == ShootingType::wedding)
            named.moment = WeddingMoments::namedTopics(photo.path);
    }
    return tags(job, photo, named);
}

QList<Topic> tags(const WeddingJob &job, const Photo &photo, const PathTopics &named)
{
    const bool manual = hasManualEntry(job, photo);
    const ShootingType shootingType = type(job);
    TopicSet set;
    if (manual) {
        set.add(job.manualTopics->at(photo.path));
    } else {
        if (photo.topics)
            set.add(*photo.topics);
        set.add(named.subjects);
    }

    if (set.has(Topic::decor)) {
        set.remove(Topic::decor);
        if (const std::optional<Topic> kind = decorKind(photo, manual))
            set.add(*kind);
    }

    if (!manual && shootingType == ShootingType::wedding)
        addWeddingMoments(set, job, photo, named);

    // A stored topic list, even an empty one, turns the face count off.
    if (!manual && !photo.topics) {
        if (const std::optional<Topic> people = peopleTopic(photo.faces.size()))
            set.add(*people);
    }

    // An override decides alone: a stored false removes `still` even from a manual list and keeps
    // `stillHint` from being looked at.
    if (const std::optional<bool> still = stillOverride(job, photo)) {
        if (*still)
            set.add(Topic::still);
        else
            set.remove(Topic::still);
    } else if (!manual && photo.stillHint) {
        set.add(Topic::still);
    }

    if (set.has(Topic::dog) || set.has(Topic::cat))
        set.add(Topic::pet);

    QList<Topic> result;
    for (const Topic topic : Topics::tags()) {
        if (set.has(topic))
            result.append(topic);
    }
    return result;
}
