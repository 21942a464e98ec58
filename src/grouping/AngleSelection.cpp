/*
 * Walks the job's photos in capture order and gathers frames of the same composition into groups.
 * Open groups are kept per source, and a frame tries the most recently used one first; it joins
 * where both the group's first and its latest photo match, or else opens a new group. Matching
 * runs from cheap tests of format and resemblance to the faces and, for the undecided cases, the
 * edge of the picture. The two public functions differ only in where a photo's tags come from.
 */
#include "grouping/AngleSelection.h"

#include "grouping/BlockShift.h"
#include "model/CaptureOrder.h"
#include "model/FilePath.h"
#include "model/PhotoTags.h"
#include "model/PhotoTraits.h"
#include "model/Resemblance.h"
#include "model/SceneSelection.h"
#include "model/WeddingMomentVocabulary.h"

#include <QHashFunctions>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype blockCount = 192;
constexpr double cameraWindow = 45; // seconds
constexpr double anonymousWindow = 7; // seconds, without a camera text

// Same angle
constexpr double aspectDifference = 0.045;
// Resemblance is used as a distance, so smaller means more alike; the bit limits count differing
// fingerprint bits.
constexpr double facelessResemblance = 9;
constexpr int facelessBits = 13;
constexpr double farResemblance = 34;
constexpr int farBits = 33;
constexpr double farBitsResemblance = 10;
constexpr double mouthDifference = 0.12;
constexpr double centreShiftX = 0.1;
constexpr double centreShiftY = 0.11;
constexpr double heightRatio = 1.3;
constexpr double leastHeight = 0.01;
constexpr int appearanceBits = 38;
constexpr double soloYaw = 0.52;
constexpr double groupYaw = 0.9;
constexpr double closeResemblance = 17;
constexpr int closeBits = 25;
constexpr double nearResemblance = 10;

// Background
constexpr qint64 backgroundShiftLimit = 28;
constexpr qint64 agreeingDistance = 60;

// The key of the open groups: frames that differ in any of these fields are never compared with
// each other.
struct AngleSource {
    QString modelAndSerial;
    std::optional<QUuid> manualGroup;
    QString folder;

    bool operator==(const AngleSource &) const = default;
};

size_t qHash(const AngleSource &source, size_t seed = 0) noexcept
{
    // The flag keeps a photo without a manual group apart from one whose group id is null, in line
    // with the equality above.
    return qHashMulti(seed, source.modelAndSerial, source.manualGroup.has_value(),
        source.manualGroup.value_or(QUuid()), source.folder);
}

// Points into the caller's photo table, which must stay unchanged during the walk. The anchor
// stays the first photo, while `latest` moves on with each frame that joins.
struct Group {
    const Photo *anchor;
    const Photo *latest;
    std::optional<WeddingMoment> moment;
    QList<QString> ids;
};

// The 40 edge cells of the 8 x 8 grid (the two top rows, then the two outer columns on each side of
// rows 2 to 7), as offsets of their red values.
const std::array<qsizetype, 40> &edgeOffsets()
{
    static const std::array<qsizetype, 40> offsets = [] {
        std::array<qsizetype, 40> table {};
        qsizetype n = 0;
        for (qsizetype k = 0; k < 64; ++k) {
            const qsizetype row = k / 8, column = k % 8;
            // Two full rows give 16 cells and the other six rows give 4 each, 40 in all, which
            // fills the table exactly. A change to this test needs a new array size.
            if (row < 2 || column < 2 || column > 5)
                table[n++] = 3 * k;
        }
        return table;
    }();
    return offsets;
}

// At least 24 of the 40 edge cells agree once a uniform brightness change of up to 28 levels is
// taken out.
bool backgroundMatches(const QList<int> &a, const QList<int> &b)
{
    // The offsets reach up to value 191, so both lists must hold 192 values; usable() has ensured
    // that for every photo that gets here.
    const auto &offsets = edgeOffsets();
    const qint64 shift = BlockShift::reference(a, b, offsets, backgroundShiftLimit);
    qsizetype agreeing = 0;
    for (const qsizetype o : offsets) {
        if (BlockShift::cellDistance(a, b, o, shift) <= agreeingDistance)
            ++agreeing;
    }
    // Three fifths in whole numbers: 24 agreeing cells give 120 >= 120 and pass, 23 give 115 and
    // fail.
    return 5 * agreeing >= 3 * qsizetype(offsets.size());
}

bool sameSubject(const Face &fa, const Face &fb, double yawLimit)
{
    // Mouth opening and appearance count only when both faces have them; a missing value rules
    // nothing out.
    if (fa.mouthOpening && fb.mouthOpening && std::abs(*fa.mouthOpening - *fb.mouthOpening) > mouthDifference)
        return false;
    // Written as a negated "less than", here and in the next two tests, so that a NaN is refused.
    if (!(std::abs((fa.x + fa.w / 2) - (fb.x + fb.w / 2)) < centreShiftX))
        return false;
    if (!(std::abs((fa.y + fa.h / 2) - (fb.y + fb.h / 2)) < centreShiftY))
        return false;
    // Heights of 0.20 and 0.25 give 1.25 and pass; 0.20 and 0.27 give 1.35 and fail. The floor
    // avoids a division by zero and keeps tiny faces from producing huge ratios.
    if (!(std::max(fa.h, fb.h) / std::max(std::min(fa.h, fb.h), leastHeight) < heightRatio))
        return false;
    if (fa.appearance && fb.appearance && std::popcount(*fa.appearance ^ *fb.appearance) >= appearanceBits)
        return false;
    // A missing yaw counts as 0, so it is still compared with the other face's yaw.
    return std::abs(fa.yaw.value_or(0) - fb.yaw.value_or(0)) < yawLimit;
}

// Whether b shows the same angle as a, the group's photo.
bool matches(const Photo &a, const Photo &b)
{
    if (a.monochrome != b.monochrome)
        return false;
    if (!(std::abs(aspect(a) - aspect(b)) < aspectDifference))
        return false;
    const double r = Selection::resemblance(a, b, true);
    // Every branch below needs r < 34; the face lists are read only after this cheap test.
    if (!(r < farResemblance))
        return false;
    const int d = std::popcount(a.fingerprint ^ b.fingerprint);
    const QList<Face> sa = SceneSelection::subjects(a);
    const QList<Face> sb = SceneSelection::subjects(b);
    // Without subjects in either photo, both must also agree on whether any faces were found at
    // all, and the limits are much tighter.
    if (sa.isEmpty())
        return sb.isEmpty() && a.faces.isEmpty() == b.faces.isEmpty() && r < facelessResemblance
            && d < facelessBits;
    if (sb.isEmpty() || sa.size() != sb.size())
        return false;
    // Very different fingerprints are tolerated only when the resemblance is close, below 10.
    if (d >= farBits && r >= farBitsResemblance)
        return false;
    const double yawLimit = sa.size() == 1 ? soloYaw : groupYaw;
    // Faces are paired by their place in the two lists, and one pair that differs is enough to
    // refuse.
    for (qsizetype i = 0; i < sa.size(); ++i) {
        if (!sameSubject(sa[i], sb[i], yawLimit))
            return false;
    }
    // r = 12 with d = 20 passes here, and so does r = 9 with d = 30; r = 12 with d = 30 is left to
    // the background test.
    if (r < closeResemblance && (d < closeBits || r < nearResemblance))
        return true;
    // Testing one camera text is enough, since both photos come from the same source and so have
    // the same text.
    return !a.camera.isEmpty() && backgroundMatches(a.blocks, b.blocks);
}

// groupsOf() reads the capture time without checking it again, and the background test relies on
// the block count.
bool usable(const Photo &photo)
{
    return photo.captured && !photo.error && !nearlyBlank(photo) && photo.blocks.size() == blockCount;
}

} // namespace

namespace {

QList<QList<QString>> groupsOf(const WeddingJob &in, const QHash<QString, Photo> &byID,
    const std::function<QList<Topic>(const Photo &)> &tagsOf)
{
    QHash<QString, QUuid> manualGroups;
    if (in.manualGroupEdits.value_or(false)) {
        for (const PhotoGroup &group : in.groups) {
            for (const QString &id : group.photos)
                manualGroups.insert(id, group.id); // a later group overrides an earlier one
        }
    }

    // Moments count only in weddings; a photo's first record in the job gives its tags.
    const bool wedding = !in.shootingType || *in.shootingType == ShootingType::wedding;
    QHash<QString, qsizetype> firstRecord;
    if (wedding) {
        for (qsizetype i = in.photos.size() - 1; i >= 0; --i)
            firstRecord.insert(in.photos[i].path, i); // walked backwards, the first record is inserted last
    }
    // Outside weddings the table is empty, so every photo comes back without a moment and the
    // moment test below never separates anything.
    const auto momentOf = [&](const QString &id) -> std::optional<WeddingMoment> {
        const auto record = firstRecord.constFind(id);
        if (record == firstRecord.constEnd())
            return std::nullopt;
        const QList<WeddingMoment> confirmed = WeddingMoments::confirmed(tagsOf(in.photos[*record]));
        return confirmed.isEmpty() ? std::nullopt : std::optional(confirmed.front());
    };

    // The sources refer to groups by index, because a growing vector may move its elements.
    std::vector<Group> opened;
    QHash<AngleSource, QList<qsizetype>> open; // per source, the most recently used last
    QSet<QString> walked;
    for (const QString &id : orderedIDs(in)) {
        const auto found = byID.constFind(id);
        if (found == byID.constEnd() || !usable(*found))
            continue;
        if (walked.contains(id))
            continue; // a path listed twice is one photo
        walked.insert(id);
        const Photo &photo = *found;
        const std::optional<QUuid> manualGroup
            = manualGroups.contains(id) ? std::optional(manualGroups.value(id)) : std::nullopt;
        const AngleSource source { photo.camera, manualGroup, FilePath::folder(id) };
        const std::optional<WeddingMoment> moment = momentOf(id);
        const double window = photo.camera.isEmpty() ? anonymousWindow : cameraWindow;

        QList<qsizetype> &sourceGroups = open[source];
        QList<qsizetype> candidates;
        // The gap is measured from the latest photo, so frames at 0, 40 and 80 seconds can share a
        // group. Groups left out here are dropped for good when the list is replaced below; later
        // frames would only be further away.
        for (const qsizetype g : sourceGroups) {
            if (*photo.captured - *opened[g].latest->captured <= window)
                candidates.append(g);
        }
        std::optional<qsizetype> taken;
        for (auto g = candidates.crbegin(); g != candidates.crend() && !taken; ++g) {
            const Group &group = opened[*g];
            // Only two known, different moments keep a frame out. A group without a moment takes
            // the first one a joining frame brings.
            if (group.moment && moment && *group.moment != *moment)
                continue;
            if (matches(*group.anchor, photo) && matches(*group.latest, photo))
                taken = *g;
        }
        if (taken) {
            Group &group = opened[*taken];
            group.latest = &photo;
            if (!group.moment)
                group.moment = moment;
            group.ids.append(id);
            // Moved to the end, so that the next frame of this source tries this group first.
            candidates.removeOne(*taken);
            candidates.append(*taken);
        } else {
            opened.push_back({ &photo, &photo, moment, { id } });
            candidates.append(qsizetype(opened.size()) - 1);
        }
        sourceGroups = std::move(candidates);
    }

    QList<QList<QString>> result;
    for (Group &group : opened) {
        // Photos that found no partner are dropped here.
        if (group.ids.size() >= 2)
            result.append(std::move(group.ids));
    }
    return result;
}

} // namespace

QList<QList<QString>> AngleSelection::groups(const WeddingJob &in, const QHash<QString, Photo> &byID)
{
    return groupsOf(in, byID, [&in](const Photo &photo) { return tags(in, photo); });
}

// A path absent from `tagsByID` yields an empty tag list.
QList<QList<QString>> AngleSelection::groups(
    const WeddingJob &in, const QHash<QString, Photo> &byID, const QHash<QString, QList<Topic>> &tagsByID)
{
    return groupsOf(in, byID, [&tagsByID](const Photo &photo) { return tagsByID.value(photo.path); });
}
