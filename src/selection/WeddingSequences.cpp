/*
 * Splits the readable photos of a wedding job into shooting sequences and names each by the moment
 * its photos vote for. Both public overloads share sequencesOf and differ only in where a photo's
 * tags come from. Each sequence starts with an empty tally, which vote fills photo by photo and
 * winner reads once at the end.
 */
#include "selection/WeddingSequences.h"

#include "grouping/PhotoLookup.h"
#include "model/PhotoTags.h"
#include "model/WeddingJob.h"
#include "model/WeddingMomentVocabulary.h"
#include "selection/Readable.h"
#include "selection/ShootingTimeline.h"

#include <array>
#include <functional>
#include <iterator>

namespace {

// Votes of a photo whose tags confirm its moment, and of each of its moment hints.
constexpr int confirmedVotes = 2;
// A single hint can't name a sequence; two can.
constexpr int hintVotes = 1;
// A moment needs this many votes to name a sequence.
constexpr int leastVotes = 2;

using Votes = std::array<int, std::size(EnumTable<WeddingMoment>::entries)>;

// Only the first confirmed moment counts, and it silences the photo's hints. Enum values serve as
// indices, so they must stay below the number of table entries.
void vote(const QList<Topic> &tags, const Photo &photo, Votes &votes)
{
    const QList<WeddingMoment> confirmed = WeddingMoments::confirmed(tags);
    // A confirmed ceremony alone is too broad to name a sequence: such a photo votes by its hints.
    if (!confirmed.isEmpty() && confirmed.front() != WeddingMoment::ceremony) {
        votes[std::size_t(confirmed.front())] += confirmedVotes;
        return;
    }
    for (const WeddingMoment hint : photo.momentHints.value_or(QList<WeddingMoment> {}))
        votes[std::size_t(hint)] += hintVotes;
}

// Only a strictly higher count replaces the best so far, so a tie goes to the moment that comes
// first in identificationOrder. If none has two votes, the result is empty.
std::optional<WeddingMoment> winner(const Votes &votes)
{
    std::optional<WeddingMoment> best;
    int bestVotes = leastVotes - 1;
    for (const WeddingMoment moment : WeddingMoments::identificationOrder()) {
        if (votes[std::size_t(moment)] > bestVotes) {
            best = moment;
            bestVotes = votes[std::size_t(moment)];
        }
    }
    return best;
}

} // namespace

namespace {

QList<WeddingSequenceCoverage> sequencesOf(
    const WeddingJob &job, const std::function<QList<Topic>(const Photo &)> &tagsOf)
{
    // A job without a shooting type is treated as a wedding.
    if (job.shootingType && *job.shootingType != ShootingType::wedding)
        return {};
    QList<Photo> readablePhotos;
    for (const Photo &photo : job.photos) {
        if (readable(photo))
            readablePhotos.append(photo);
    }
    // The lookup hands out pointers, so the list is complete before this call and stays unchanged
    // afterwards.
    const QHash<QString, const Photo *> byID = photoLookup(readablePhotos);

    QList<WeddingSequenceCoverage> result;
    for (const QList<QString> &sequence : SceneSelection::timeline(readablePhotos)) {
        const Photo *first = byID.value(sequence.front());
        if (sequence.size() < 2 || !first)
            continue;
        Votes votes {};
        for (const QString &id : sequence) {
            if (const Photo *photo = byID.value(id))
                vote(tagsOf(*photo), *photo, votes);
        }
        // A sequence without a winning moment is kept, with its moment empty.
        result.append({ .id = sequence.front(),
            .photos = sequence,
            .moment = winner(votes),
            .started = first->captured });
    }
    return result;
}

} // namespace

QList<WeddingSequenceCoverage> weddingSequences(const WeddingJob &job)
{
    return sequencesOf(job, [&job](const Photo &photo) { return tags(job, photo); });
}

QList<WeddingSequenceCoverage> weddingSequences(
    const WeddingJob &job, const QHash<QString, QList<Topic>> &tagsByID)
{
    // A photo missing from the map has no tags and votes by its hints alone.
    return sequencesOf(job, [&tagsByID](const Photo &photo) { return tagsByID.value(photo.path); });
}
