#include "model/ReviewEvidence.h"

#include "model/EyeState.h"
#include "model/FilePath.h"
#include "model/PhotoTraits.h"
#include "model/PlainTextOrder.h"
#include "model/PriorityFaceReference.h"
#include "model/Resemblance.h"
#include "model/SceneSelection.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr double widestShare = 0.58; // of the widest face's width, for a face to be looked at
constexpr double leastFaceWidth = 0.04;
constexpr double relatedWindow = 20; // seconds, inclusive
constexpr double otherWindow = 4; // seconds, inclusive
constexpr double greatestResemblance = 16; // for photos outside the related ones, inclusive
constexpr int faceNotFound = 8;
constexpr int eyesNotOpen = 4;
constexpr int notKept = 2;
constexpr int notRelated = 1;
constexpr qsizetype queueLength = 12;

// The reason's markers around the positions of the faces to check, and the separator between them.
const QString positionsStart = QStringLiteral("请核对画面从左数第");
const QString positionsEnd = QStringLiteral("位的眼睛");
const QString positionSeparator = QStringLiteral("、");

// A photo admitted to the comparison queue: lower ranks first, then nearer in time, then by id.
struct Entry {
    const QString *id;
    int rank;
    double distance; // seconds, +infinity when either photo has no capture date
};

// The first of `faces` that is one of `priority`, else none.
std::optional<Face> firstPriority(const QList<Face> &faces, const QList<Face> &priority)
{
    for (const Face &face : faces) {
        if (priority.contains(face))
            return face;
    }
    return std::nullopt;
}

// The positions the reason names, counted from 1 at the left, in the order written. A piece that is not
// a whole decimal number, or one too large for an integer, is skipped.
QList<long long> namedPositions(const QString &reason)
{
    const qsizetype start = reason.indexOf(positionsStart);
    if (start < 0)
        return {};
    const qsizetype from = start + positionsStart.size();
    const qsizetype end = reason.indexOf(positionsEnd, from);
    if (end < 0)
        return {};
    QList<long long> positions;
    for (const QString &piece : reason.mid(from, end - from).split(positionSeparator, Qt::SkipEmptyParts)) {
        const QByteArray digits = piece.toUtf8();
        long long position = 0;
        const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), position);
        if (error == std::errc {} && last == digits.data() + digits.size())
            positions.append(position);
    }
    return positions;
}

// The faces the reason names that would read as closed by their own measurements but get no verdict in
// the photo (too small at preview size, or an unclear refined verdict), in the order named.
QList<Face> namedFaces(const Photo &photo, const QString &reason)
{
    QList<Face> fromLeft = photo.faces;
    std::stable_sort(fromLeft.begin(), fromLeft.end(),
        [](const Face &a, const Face &b) { return a.x + 0.5 * a.w < b.x + 0.5 * b.w; });
    QList<Face> named;
    for (const long long position : namedPositions(reason)) {
        if (position < 1 || position > fromLeft.size())
            continue;
        const Face &face = fromLeft[qsizetype(position - 1)];
        // Its own verdict `closed` already means: not covered, not turned or tilted, hinted and shut.
        if (eyeState(face) == Face::EyeState::closed && eyeState(face, photo) == Face::EyeState::unclear)
            named.append(face);
    }
    return named;
}

} // namespace

std::optional<Face> ReviewEvidence::suspectFace(
    const Photo &photo, const std::optional<Proposal> &proposal, const QList<Face> &priority)
{
    if (!proposal || !proposal->technicalIssues || !proposal->technicalIssues->contains(TechnicalIssue::eyes))
        return std::nullopt;

    double widest = 0;
    for (const Face &face : photo.faces)
        widest = std::max(widest, face.w);
    const double threshold = std::max(widestShare * widest, leastFaceWidth);
    QList<Face> suspects;
    for (const Face &face : photo.faces) {
        if (face.w < threshold && !priority.contains(face))
            continue;
        if (eyeState(face, photo) == Face::EyeState::closed || face.eyeObstruction.value_or(false))
            suspects.append(face);
    }
    if (!suspects.isEmpty()) {
        if (std::optional<Face> wanted = firstPriority(suspects, priority))
            return wanted;
        const auto widestSuspect = std::max_element(suspects.begin(), suspects.end(),
            [](const Face &a, const Face &b) { return a.w < b.w; }); // the first of equal widths
        return *widestSuspect;
    }

    const QList<Face> named = namedFaces(photo, proposal->reason);
    if (named.isEmpty())
        return std::nullopt;
    if (std::optional<Face> wanted = firstPriority(named, priority))
        return wanted;
    return named.first();
}

QList<QString> ReviewEvidence::candidates(const Photo &photo, const std::optional<Face> &eye,
    const QSet<QString> &related, const QHash<QString, Photo> &photos,
    const QHash<QString, GalleryStatus> &statuses)
{
    std::optional<PriorityFaceReference> reference;
    if (eye)
        reference = PriorityFaceReference { .photoID = photo.path, .face = *eye };
    const QString folder = FilePath::folder(photo.path);
    const std::optional<FrameDirection> direction = frameDirection(photo);

    QList<Entry> entries;
    for (auto each = photos.cbegin(); each != photos.cend(); ++each) {
        const QString &id = each.key();
        const Photo &candidate = each.value();
        if (id == photo.path || candidate.error || candidate.camera != photo.camera
            || FilePath::folder(candidate.path) != folder || frameDirection(candidate) != direction)
            continue;
        const bool isRelated = related.contains(id);
        const bool dated = photo.captured && candidate.captured;
        const double distance = dated ? std::abs(*candidate.captured - *photo.captured)
                                      : std::numeric_limits<double>::infinity();
        if (dated ? distance > (isRelated ? relatedWindow : otherWindow) : !isRelated)
            continue;

        std::optional<qsizetype> located;
        if (reference)
            located = SceneSelection::priorityFaceIndex(*reference, candidate);
        if (!isRelated
            && (!located || photo.camera.isEmpty()
                || Selection::resemblance(photo, candidate, true) > greatestResemblance))
            continue;

        int rank = 0;
        if (located)
            rank += eyeState(candidate.faces[*located], candidate) == Face::EyeState::open ? 0 : eyesNotOpen;
        else if (eye)
            rank += faceNotFound;
        if (statuses.value(id, GalleryStatus::exclude) != GalleryStatus::keep)
            rank += notKept;
        if (!isRelated)
            rank += notRelated;
        entries.append(Entry { &id, rank, distance });
    }

    const auto better = [](const Entry &a, const Entry &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return plainTextLess(*a.id, *b.id);
    };
    const qsizetype length = std::min(entries.size(), queueLength);
    std::partial_sort(entries.begin(), entries.begin() + length, entries.end(), better);
    QList<QString> queue;
    queue.reserve(length);
    for (qsizetype i = 0; i < length; ++i)
        queue.append(*entries[i].id);
    return queue;
}
