#include "selection/WeddingSequences.h"

#include "grouping/PhotoLookup.h"
#include "model/PhotoTags.h"
#include "model/WeddingJob.h"
#include "model/WeddingMomentVocabulary.h"
#include "selection/Readable.h"
#include "selection/ShootingTimeline.h"

#include <array>
#include <iterator>

namespace {

// Votes of a photo whose tags confirm its moment, and of each of its moment hints.
constexpr int confirmedVotes = 2;
constexpr int hintVotes = 1;
// A moment needs this many votes to name a sequence.
constexpr int leastVotes = 2;

using Votes = std::array<int, std::size(EnumTable<WeddingMoment>::entries)>;

void vote(const WeddingJob &job, const Photo &photo, Votes &votes)
{
    const QList<WeddingMoment> confirmed = WeddingMoments::confirmed(tags(job, photo));
    // A confirmed ceremony alone is too broad to name a sequence: such a photo votes by its hints.
    if (!confirmed.isEmpty() && confirmed.front() != WeddingMoment::ceremony) {
        votes[std::size_t(confirmed.front())] += confirmedVotes;
        return;
    }
    for (const WeddingMoment hint : photo.momentHints.value_or(QList<WeddingMoment> {}))
        votes[std::size_t(hint)] += hintVotes;
}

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

QList<WeddingSequenceCoverage> weddingSequences(const WeddingJob &job)
{
    if (job.shootingType && *job.shootingType != ShootingType::wedding)
        return {};
    QList<Photo> readablePhotos;
    for (const Photo &photo : job.photos) {
        if (readable(photo))
            readablePhotos.append(photo);
    }
    const QHash<QString, const Photo *> byID = photoLookup(readablePhotos);

    QList<WeddingSequenceCoverage> result;
    for (const QList<QString> &sequence : SceneSelection::timeline(readablePhotos)) {
        const Photo *first = byID.value(sequence.front());
        if (sequence.size() < 2 || !first)
            continue;
        Votes votes {};
        for (const QString &id : sequence) {
            if (const Photo *photo = byID.value(id))
                vote(job, *photo, votes);
        }
        result.append({ .id = sequence.front(),
            .photos = sequence,
            .moment = winner(votes),
            .started = first->captured });
    }
    return result;
}
