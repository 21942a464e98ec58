/*
 * Splits the given ids into clusters that each carry one tier and one reason. verdictOf settles
 * both for a photo and hands over to eyeVerdict when eyes are the sole issue. sections walks the
 * ids in the order given and adds a photo to the latest cluster when tier and reason agree and
 * sameFrame accepts it against that cluster's first photo. Only the latest cluster is tried, so
 * the order of the ids shapes the clusters; they are sorted once the walk is over.
 */
#include "grouping/ReviewCluster.h"

#include "grouping/CrossGroupFrames.h"
#include "model/EyeState.h"
#include "model/FilePath.h"
#include "model/PhotoTags.h"
#include "model/PhotoTraits.h"
#include "model/PlainTextOrder.h"
#include "model/SceneSelection.h"
#include "model/SceneSelectionEyes.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double openMouth = 0.25;

const QString &flaggedReason()
{
    // Three cases of verdictOf share this text, so copies of one frame flagged for different
    // causes can still land in one cluster.
    static const QString text = QStringLiteral("指定或关键画面");
    return text;
}

struct Verdict {
    ReviewTier tier;
    QString reason;
};

// Every photo of a burst or similar group that holds a photo with a marked priority face.
QSet<QString> keyPhotos(const WeddingJob &job)
{
    QSet<QString> marked;
    for (const PriorityFaceReference &reference :
        job.priorityFaceReferences.value_or(QList<PriorityFaceReference> {}))
        marked.insert(reference.photoID);
    QSet<QString> keys;
    if (marked.isEmpty())
        return keys;
    for (const PhotoGroup &group : job.groups) {
        if (std::any_of(group.photos.begin(), group.photos.end(),
                [&](const QString &id) { return marked.contains(id); }))
            keys.unite(QSet<QString>(group.photos.begin(), group.photos.end()));
    }
    return keys;
}

// The issues' labels in the order of their stored texts, joined with "、".
QString issueLabels(QList<TechnicalIssue> issues)
{
    // unique removes only adjacent repeats, so the sort must come first. It also makes the text
    // independent of the stored order, which matters because sections compares reasons as strings.
    std::sort(issues.begin(), issues.end(),
        [](TechnicalIssue l, TechnicalIssue r) { return rawValue(l) < rawValue(r); });
    issues.erase(std::unique(issues.begin(), issues.end()), issues.end());
    QStringList labels;
    for (const TechnicalIssue issue : issues)
        labels.append(displayName(issue));
    return labels.join(QStringLiteral("、"));
}

Verdict eyeVerdict(const WeddingJob &job, const Photo &photo)
{
    if (SceneSelection::formal(photo))
        return { ReviewTier::important, QStringLiteral("合影眼睛状态") };
    const QList<Face> subjects = SceneSelection::subjects(photo);
    const auto closed = [&](const Face &face) { return eyeState(face, photo) == Face::EyeState::closed; };
    // The lenient verdict needs a lone subject with closed eyes, a known mouth opening and a
    // candid context. An opening of 0.25 qualifies; 0.2 or an absent value falls through to the
    // closed-eyes verdict below.
    if (subjects.size() == 1) {
        const Face &face = subjects.front();
        if (closed(face) && face.mouthOpening && *face.mouthOpening >= openMouth
            && SceneSelection::candidEyeContext(photo, tags(job, photo)))
            return { ReviewTier::later, QStringLiteral("抓拍时张嘴、眼窄，可对照邻帧") };
    }
    if (std::any_of(subjects.begin(), subjects.end(), closed))
        return { ReviewTier::important, QStringLiteral("主要人物疑似闭眼") };
    return { ReviewTier::compare, QStringLiteral("眼睛看不清或有遮挡") };
}

Verdict verdictOf(const QString &id, const Photo &photo, const WeddingJob &job, const QSet<QString> &keys,
    const Proposal *proposal)
{
    // The first match wins from here down: a manual review choice comes before key photos, the
    // proposal's reason and the issues.
    const auto decision = job.decisions.find(id);
    if (decision != job.decisions.end() && decision->second == ManualChoice::review)
        return { ReviewTier::important, flaggedReason() };
    if (keys.contains(id))
        return { ReviewTier::important, flaggedReason() };
    if (proposal && proposal->reason.startsWith(QStringLiteral("优先复核")))
        return { ReviewTier::important, flaggedReason() };
    const QList<TechnicalIssue> issues
        = proposal ? proposal->technicalIssues.value_or(QList<TechnicalIssue> {}) : QList<TechnicalIssue> {};
    // all_of is true for an empty list, so a photo with neither issues nor an error passes on to
    // the last return.
    const bool onlyEyes = std::all_of(
        issues.begin(), issues.end(), [](TechnicalIssue issue) { return issue == TechnicalIssue::eyes; });
    if (photo.error || !onlyEyes)
        return { ReviewTier::important, issueLabels(issues) };
    if (!issues.isEmpty())
        return eyeVerdict(job, photo);
    return { ReviewTier::compare, proposal ? proposal->reason : QStringLiteral("人工核对") };
}

// Whether `photo` is a copy of the cluster's anchor frame: same camera body, folder and frame direction,
// both dated, and equivalent at their distance in time.
bool sameFrame(const Photo &anchor, const Photo &photo)
{
    if (!anchor.captured || !photo.captured)
        return false;
    // Two empty camera texts would compare equal, so an empty one is refused first.
    if (anchor.camera.isEmpty() || anchor.camera != photo.camera)
        return false;
    if (FilePath::folder(anchor.path) != FilePath::folder(photo.path))
        return false;
    if (frameDirection(anchor) != frameDirection(photo))
        return false;
    return CrossGroupFrames::equivalent(anchor, photo, std::abs(*anchor.captured - *photo.captured));
}

} // namespace

QList<ReviewCluster> ReviewCluster::sections(const QList<QString> &ids, const WeddingJob &job,
    const QHash<QString, Photo> &photos, const std::map<QString, Proposal> &proposals)
{
    const QSet<QString> keys = keyPhotos(job);
    QList<ReviewCluster> clusters;
    // Points into `photos`, which must stay unchanged during the call. Entry i belongs to cluster
    // i, so both lists have to grow together.
    QList<const Photo *> anchors; // the anchor photo of each cluster, by index

    for (const QString &id : ids) {
        const auto found = photos.constFind(id);
        if (found == photos.constEnd())
            continue;
        const Photo &photo = *found;
        const auto proposal = proposals.find(id);
        const Verdict verdict
            = verdictOf(id, photo, job, keys, proposal == proposals.end() ? nullptr : &proposal->second);

        // Comparing with the anchor instead of the latest member stops slow drift from chaining:
        // if B matches A, and C matches B but not A, C starts a new cluster.
        if (!clusters.isEmpty() && clusters.back().tier == verdict.tier
            && clusters.back().reason == verdict.reason && sameFrame(*anchors.back(), photo)) {
            clusters.back().photos.append(id);
            continue;
        }
        clusters.append(
            { verdict.tier, verdict.reason.isEmpty() ? QStringLiteral("技术疑点") : verdict.reason, { id } });
        anchors.append(&photo);
    }

    // Indexes are sorted in place of the clusters, so each cluster keeps its link to its anchor
    // while the comparisons run.
    QList<qsizetype> order(clusters.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype l, qsizetype r) {
        if (clusters[l].tier != clusters[r].tier)
            return rawValue(clusters[l].tier) > rawValue(clusters[r].tier);
        const std::optional<double> &tl = anchors[l]->captured;
        const std::optional<double> &tr = anchors[r]->captured;
        if (tl != tr)
            return tl && (!tr || *tl < *tr); // undated anchors last
        return plainTextLess(clusters[l].photos.front(), clusters[r].photos.front());
    });
    QList<ReviewCluster> sorted;
    sorted.reserve(clusters.size());
    // Each index occurs once, so no cluster is moved from twice, and the comparisons that read the
    // clusters are over.
    for (const qsizetype i : order)
        sorted.append(std::move(clusters[i]));
    return sorted;
}
