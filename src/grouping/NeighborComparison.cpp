/*
 * Relates photos that lie near each other or show the same view again, and merges overlapping
 * groups. Neighbouring frames are linked by walking a short window after each photo, while
 * repeated views are found through an index of fingerprint bands that fills as the walk proceeds.
 * Both searches run cheap tests first and leave the comparison of blocks or subjects to the few
 * pairs that remain. Clustering is separate: it treats groups as links and collects what they
 * connect, in the order of the walk.
 */
#include "grouping/NeighborComparison.h"

#include "model/FilePath.h"
#include "model/PhotoTraits.h"
#include "model/PlainTextOrder.h"
#include "model/Resemblance.h"
#include "model/SceneSelection.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype blockCount = 192;

// Links
constexpr double leastSharpness = 1.15;
constexpr double clippedBelow = 0.75;
constexpr double prominentHeight = 0.07;
constexpr double centralHeight = 0.045;
constexpr double centralLow = 0.1, centralHigh = 0.9;
// Counts places in the walk, not matches: a follower that does not qualify still uses up one of
// the twelve.
constexpr size_t followers = 12;
constexpr double linkSeconds = 2;
constexpr int linkBits = 22;

// Surround
constexpr qint64 greatestTotalDifference = 3072; // a mean of 16 levels over 192 values
constexpr double channelShiftLimit = 15;
constexpr double surroundDifference = 16;
constexpr double centreDifference = 17;
// Cell numbers on a grid of 8 per row: the two top rows, then the first and last cell of the next
// three.
constexpr std::array<qsizetype, 22> surroundCells { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
    23, 24, 31, 32, 39 };
constexpr std::array<qsizetype, 8> centreCells { 19, 20, 27, 28, 35, 36, 43, 44 };

// Repeated views
constexpr int leastBlockRange = 41;
constexpr qsizetype bandMemory = 32;
constexpr double repeatAspect = 0.035;
// Must stay below the number of fingerprint bands: three differing bits can touch at most three of
// the four, so one band is still equal and leads to the candidate.
constexpr int repeatBits = 3;
constexpr double latestRepeat = 180; // seconds
constexpr double earliestRepeat = 45; // seconds, from the same camera and folder
constexpr double repeatResemblance = 7;
constexpr double subjectShift = 0.06;
constexpr double subjectHeight = 0.05;

// Interpolates between the two nearest sorted values; `values` must not be empty. Eight values at
// 0.75 give position 5.25, a quarter of the way from the sixth value to the seventh.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const double pos = p * double(values.size() - 1);
    const auto lo = qsizetype(std::floor(pos));
    const auto hi = qsizetype(std::ceil(pos));
    return values[lo] + (pos - double(lo)) * (values[hi] - values[lo]);
}

// The surround (top rows and outer columns) and the centre of b agree with a's once each channel's
// median shift over the surround, up to 15 levels, is taken out.
bool sameSurround(const QList<int> &a, const QList<int> &b)
{
    std::array<qint64, blockCount> d {};
    qint64 total = 0;
    for (qsizetype i = 0; i < blockCount; ++i) {
        d[i] = qint64(b[i]) - a[i];
        total += std::llabs(d[i]);
    }
    // Taken before the brightness shift is removed, so a uniform change counts in full: 15 levels
    // everywhere sum to 2880 and go on, 17 levels sum to 3264 and fail here.
    if (total > greatestTotalDifference)
        return false;
    std::array<double, 3> shift {};
    for (qsizetype c = 0; c < 3; ++c) {
        std::vector<double> channel;
        for (const qsizetype k : surroundCells)
            channel.push_back(double(d[3 * k + c]));
        // The median keeps a few changed cells from posing as a change of exposure. A shift of 20
        // is clamped to 15, and the remaining 5 levels count as difference.
        shift[c] = std::clamp(percentile(std::move(channel), 0.5), -channelShiftLimit, channelShiftLimit);
    }
    const auto differences = [&](const auto &cells) {
        std::vector<double> values;
        for (const qsizetype k : cells) {
            double sum = 0;
            for (qsizetype c = 0; c < 3; ++c)
                sum += std::abs(double(d[3 * k + c]) - shift[c]);
            values.push_back(sum / 3);
        }
        return values;
    };
    // Of 22 cells the 0.8 percentile lies at position 16.8, so the four most different cells
    // cannot fail the test by themselves. In the centre, only the most different of the eight
    // cells is disregarded in this way.
    if (percentile(differences(surroundCells), 0.8) > surroundDifference)
        return false;
    return percentile(differences(centreCells), 0.75) <= centreDifference;
}

// A face that draws the eye: tall, or fairly tall and away from the frame's edges.
bool prominent(const Face &face)
{
    if (face.h >= prominentHeight)
        return true;
    const double cx = face.x + face.w / 2, cy = face.y + face.h / 2;
    return face.h >= centralHeight && cx > centralLow && cx < centralHigh && cy > centralLow
        && cy < centralHigh;
}

// Photos with a prominent face are left out of linking altogether. The check of the block count is
// what allows sameSurround to read 192 values.
bool linkable(const Photo &photo)
{
    return !photo.error && photo.captured && !photo.camera.isEmpty() && photo.blocks.size() == blockCount
        && photo.sharpness >= leastSharpness && photo.clipped < clippedBelow
        && std::none_of(photo.faces.begin(), photo.faces.end(), prominent);
}

// The order matters: the block count is checked before the extremes are dereferenced, and the
// positive size is needed for the aspect ratio later. Photos with nearly even blocks are kept out
// since they would resemble one another whatever they show.
bool indexable(const Photo &photo)
{
    if (photo.error || nearlyBlank(photo) || photo.blocks.size() != blockCount)
        return false;
    if (photo.width < 1 || photo.height < 1)
        return false;
    const auto [lowest, highest] = std::minmax_element(photo.blocks.begin(), photo.blocks.end());
    return qint64(*highest) - *lowest >= leastBlockRange;
}

bool sameTimeRule(const Photo &p, const Photo &c)
{
    // Without both times nothing limits the distance, so only identical fingerprints will do.
    if (!p.captured || !c.captured)
        return p.fingerprint == c.fingerprint;
    const double dt = std::abs(*p.captured - *c.captured);
    if (dt > latestRepeat)
        return false;
    if (p.camera != c.camera)
        return true;
    // Within one camera and folder, frames up to 45 s apart are not taken as a return to the view:
    // 30 s fails, 60 s passes. In another folder 30 s passes too.
    return dt > earliestRepeat || FilePath::folder(p.path) != FilePath::folder(c.path);
}

// Compares faces by their position in the lists, so both lists must come in a comparable order.
// Two empty lists agree, and the negated tests refuse NaN.
bool sameSubjects(const QList<Face> &sp, const QList<Face> &sc)
{
    if (sp.size() != sc.size())
        return false;
    for (qsizetype i = 0; i < sp.size(); ++i) {
        if (!(std::hypot(sp[i].x - sc[i].x, sp[i].y - sc[i].y) < subjectShift))
            return false;
        if (!(std::abs(sp[i].h - sc[i].h) < subjectHeight))
            return false;
    }
    return true;
}

// Both ids have an entry and the two are equal.
template <class Value> bool sameEntry(const QHash<QString, Value> &map, const QString &a, const QString &b)
{
    const auto left = map.constFind(a);
    const auto right = map.constFind(b);
    return left != map.constEnd() && right != map.constEnd() && *left == *right;
}

} // namespace

QList<NeighborComparison::Pair> NeighborComparison::links(const QList<QString> &ordered,
    const QHash<QString, Photo> &photos, const QHash<QString, QUuid> &grouped,
    const QHash<QString, int> &angles, const QHash<QString, QString> &scene)
{
    // The pointers lead into `photos`, which must stay unchanged while they are in use.
    std::vector<const Photo *> walk;
    walk.reserve(ordered.size());
    for (const QString &id : ordered) {
        if (const auto found = photos.constFind(id); found != photos.constEnd())
            walk.push_back(&*found);
    }
    std::vector<bool> qualifies(walk.size());
    for (size_t i = 0; i < walk.size(); ++i)
        qualifies[i] = linkable(*walk[i]);

    QList<Pair> pairs;
    for (size_t j = 0; j < walk.size(); ++j) {
        const Photo &a = *walk[j];
        if (!qualifies[j] || !scene.contains(a.path))
            continue;
        const QString folder = FilePath::folder(a.path);
        for (size_t k = j + 1; k < std::min(walk.size(), j + 1 + followers); ++k) {
            const Photo &b = *walk[k];
            // Ending the window here relies on `ordered` being in capture order. An undated photo
            // ends it too.
            if (!b.captured || *b.captured - *a.captured > linkSeconds)
                break;
            if (!qualifies[k] || !sameEntry(scene, a.path, b.path))
                continue;
            if (a.camera != b.camera || a.width != b.width || a.height != b.height
                || a.monochrome != b.monochrome)
                continue;
            // An id without an entry never counts as together with another, so two ungrouped
            // photos can still be linked.
            if (sameEntry(grouped, a.path, b.path) || sameEntry(angles, a.path, b.path))
                continue; // together already
            if (std::popcount(a.fingerprint ^ b.fingerprint) > linkBits)
                continue;
            if (FilePath::folder(b.path) != folder || !sameSurround(a.blocks, b.blocks))
                continue;
            pairs.append({ a.path, b.path });
        }
    }
    return pairs;
}

QList<NeighborComparison::Pair> NeighborComparison::repeatedViews(
    const QList<QString> &ordered, const QHash<QString, Photo> &photos)
{
    // The photos that take part, in walk order; the others are neither compared nor indexed.
    std::vector<const Photo *> walk;
    for (const QString &id : ordered) {
        const auto found = photos.constFind(id);
        if (found != photos.constEnd() && indexable(*found))
            walk.push_back(&*found);
    }
    // Candidates are tried in plain text order of their ids: rank every id once rather than compare
    // texts anew for each photo.
    std::vector<qsizetype> byText(walk.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::stable_sort(byText.begin(), byText.end(),
        [&](qsizetype l, qsizetype r) { return plainTextLess(walk[l]->path, walk[r]->path); });
    // The inverse of byText, from walk position to text position: for ids c, a, b byText is 1, 2,
    // 0 and rank is 2, 0, 1.
    std::vector<qsizetype> rank(walk.size());
    for (size_t i = 0; i < byText.size(); ++i)
        rank[byText[i]] = qsizetype(i);

    QHash<int, std::vector<qsizetype>> bands; // key -> the latest photos with that band, oldest first
    QList<Pair> pairs;
    for (size_t i = 0; i < walk.size(); ++i) {
        const Photo &p = *walk[i];
        std::array<int, 4> keys {};
        // The band number is part of the key, so equal bits in different bands do not meet: bits 5
        // in band 2 give 131077, in band 0 just 5.
        for (int band = 0; band < 4; ++band)
            keys[band] = band * 65536 + int((p.fingerprint >> (16 * band)) & 0xFFFF);

        std::vector<qsizetype> candidates;
        for (const int key : keys) {
            if (const auto found = bands.constFind(key); found != bands.constEnd())
                candidates.insert(candidates.end(), found->begin(), found->end());
        }
        std::sort(candidates.begin(), candidates.end(),
            [&](qsizetype l, qsizetype r) { return rank[l] < rank[r]; });
        // A photo that shares several bands was collected several times. Ranks are unique, so the
        // sort has put its copies side by side, as unique needs.
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

        const double aspect = double(p.width) / p.height;
        std::optional<QList<Face>> subjects; // read on the first candidate that gets that far
        for (const qsizetype candidate : candidates) {
            const Photo &c = *walk[candidate];
            if (c.path == p.path)
                continue; // a path listed twice is not a view of itself
            if (!(std::abs(aspect - double(c.width) / std::max(c.height, 1)) < repeatAspect))
                continue;
            if (p.monochrome != c.monochrome || std::popcount(p.fingerprint ^ c.fingerprint) > repeatBits)
                continue;
            if (!sameTimeRule(p, c))
                continue;
            if (!subjects)
                subjects = SceneSelection::subjects(p);
            if (!sameSubjects(*subjects, SceneSelection::subjects(c)))
                continue;
            if (!(Selection::resemblance(p, c, true) <= repeatResemblance))
                continue;
            // Earlier photo of the walk first. The search stops at the first match in text order,
            // so a photo is paired with at most one predecessor.
            pairs.append({ c.path, p.path });
            break;
        }

        // Indexed only after the search, so a photo does not find itself. Photos that were matched
        // are indexed as well and can be matched by later ones; the 33rd entry of a band pushes
        // out its oldest.
        for (const int key : keys) {
            std::vector<qsizetype> &band = bands[key];
            band.push_back(qsizetype(i));
            if (band.size() > size_t(bandMemory))
                band.erase(band.begin());
        }
    }
    return pairs;
}

QList<QList<QString>> NeighborComparison::clusters(
    const QList<QList<QString>> &groups, const QList<QString> &ordered)
{
    // Linking each member to its group's first is enough to connect the group. A group of one
    // creates no link and therefore no cluster.
    QHash<QString, QList<QString>> linked;
    for (const QList<QString> &group : groups) {
        for (qsizetype i = 1; i < group.size(); ++i) {
            linked[group.front()].append(group[i]);
            linked[group[i]].append(group.front());
        }
    }

    QHash<QString, qsizetype> clusterOf;
    QList<QList<QString>> result;
    for (const QString &id : ordered) {
        if (!linked.contains(id))
            continue;
        if (const auto known = clusterOf.constFind(id); known != clusterOf.constEnd()) {
            result[*known].append(id);
            continue;
        }
        // The whole connected set gets this number now, but members join the list only when the
        // walk reaches them, which keeps it in walk order. Groups a, b and b, c with the walk c,
        // a, b give one cluster c, a, b. Ids outside `ordered` still connect others without being
        // listed.
        const qsizetype number = result.size();
        QList<QString> stack { id };
        clusterOf.insert(id, number);
        while (!stack.isEmpty()) {
            const QString next = stack.takeLast();
            for (const QString &neighbour : linked.value(next)) {
                if (!clusterOf.contains(neighbour)) {
                    // Numbered when pushed, not when taken off the stack, so that no id is pushed
                    // twice and cycles end.
                    clusterOf.insert(neighbour, number);
                    stack.append(neighbour);
                }
            }
        }
        result.append({ id });
    }
    return result;
}
