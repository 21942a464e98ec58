/*
 * Turns the burst groups of a job into one proposal per known photo and files candidates for the
 * later delivery choice. scoreAndRank drives it: it refreshes the weights and adjustments in the
 * shared EngineState, then for a group filters the usable photos, scores them, ranks them, triages
 * them and picks a lead and perhaps a companion. The order matters, because ranking reads the
 * local scores and picking reads both the ranking and the triage. Results go back into the state
 * as proposals, issues, replacements and candidate lists. Manual decisions steer the pick and keep
 * a photo out of the candidate lists.
 */
#include "selection/GroupRanking.h"

#include "analysis/FrameEvidence.h"
#include "grouping/CaptureTimeLabel.h"
#include "grouping/SceneScores.h"
#include "model/EyeState.h"
#include "model/PhotoTraits.h"
#include "model/PlainTextOrder.h"
#include "model/Resemblance.h"
#include "model/SceneSelection.h"
#include "selection/EnginePhases.h"
#include "selection/FaultChecks.h"
#include "selection/GroupAlternates.h"
#include "selection/GroupTriage.h"
#include "selection/PhotoScore.h"
#include "selection/PreferenceWeights.h"
#include "selection/SceneSelectionChecks.h"
#include "selection/SubjectPreference.h"

#include <algorithm>

namespace Selection {

namespace {

const QString fragmentSeparator = QStringLiteral(" · ");

// An empty result means that no manual choice exists, which callers test directly as a bool.
std::optional<ManualChoice> decisionOf(const EngineState &state, const QString &id)
{
    const auto &decisions = state.workingJob.decisions;
    const auto it = decisions.find(id);
    return it == decisions.end() ? std::nullopt : std::optional(it->second);
}

// The group's photos in its order, each id once; the unreadable and misfired ones get their proposal
// here and the rest, the usable ones, are returned.
QList<Photo> usablePhotos(EngineState &state, const PhotoGroup &group)
{
    // Under `ignore` a misfired photo stays usable and competes in its group like the others.
    const QualityMode misfireMode = state.rules.quality().misfire;
    QList<Photo> usable;
    QSet<QString> seen;
    for (const QString &id : group.photos) {
        // An id without a record gets no proposal at all, and a repeated id is passed over so that
        // it cannot be ranked twice.
        const auto found = state.photosByID.constFind(id);
        if (found == state.photosByID.cend() || seen.contains(id))
            continue;
        seen.insert(id);
        const Photo &photo = *found;
        // A photo may sit in an earlier group too. Replacements noted there would otherwise stay
        // beside the proposal that this group is about to write.
        state.reviewReplacements.remove(id);
        // The error is tested before the misfire check, so an unreadable photo is reported as
        // technical even when misfires are ignored.
        if (photo.error) {
            state.proposals.insert_or_assign(
                id, Proposal { .state = ProposalState::technical, .reason = *photo.error });
            state.issuesByID.insert(id, { TechnicalIssue::unreadable });
            continue;
        }
        const std::optional<QString> misfire
            = misfireReason(photo, state.type, state.tagsByID.value(id), state.rules);
        if (misfire && misfireMode != QualityMode::ignore) {
            // `review` asks the photographer, and any other mode that gets here sets the frame
            // aside as an alternate.
            const ProposalState verdict
                = misfireMode == QualityMode::review ? ProposalState::review : ProposalState::alternate;
            state.proposals.insert_or_assign(id, Proposal { .state = verdict, .reason = *misfire });
            state.issuesByID.insert(id, { TechnicalIssue::misfire });
            continue;
        }
        usable.append(photo);
    }
    return usable;
}

// One priority reference or formal frame makes the whole group a people group. The four subject
// types in the switch are ruled out whatever their photos show, and an empty group gives false.
bool portraitGroup(const EngineState &state, const QList<Photo> &usable)
{
    switch (state.type) {
    case ShootingType::commerce:
    case ShootingType::animal:
    case ShootingType::plant:
    case ShootingType::landscape:
        return false;
    default:
        return std::ranges::any_of(usable, [&](const Photo &photo) {
            return state.priorityRefCount.contains(photo.path) || SceneSelection::formal(photo);
        });
    }
}

// Finds the lowest and highest detail that the group's local scores are measured against. Subject
// detail is used if all photos have it, else the whole group falls back to sharpness, so that the
// two measures are not mixed in one range. With details 20, none and 30 the loop stops after one
// value, 1 differs from 3, and the sharpness values are taken.
DetailRange detailRange(const QList<Photo> &usable)
{
    // The minmax call below requires at least one value.
    if (usable.isEmpty())
        return {};
    QList<double> values;
    for (const Photo &photo : usable) {
        const std::optional<double> detail = SceneSelection::subjectDetail(photo);
        if (!detail)
            break;
        values.append(*detail);
    }
    const bool subject = values.size() == usable.size();
    if (!subject) {
        values.clear();
        for (const Photo &photo : usable)
            values.append(photo.sharpness);
    }
    const auto [low, high] = std::ranges::minmax(values);
    return { .high = high, .low = low, .subjectDetail = subject };
}

// The usable photos best first: in a people group whose eyes count, the priority faces' eyes and then all
// subjects' eyes; then the local score; then the id in plain text order.
QList<Photo> ranked(const EngineState &state, const QList<Photo> &usable, bool portrait)
{
    // Sort keys worked out once per photo. The pointer refers into `usable`, which outlives the
    // sort, so whole photos are not moved around while sorting.
    struct Keyed {
        int priorityEyes = 0;
        int eyes = 0;
        double score = 0;
        const Photo *photo;
    };
    const bool eyesCount = portrait && state.rules.quality().eyes != QualityMode::ignore;
    QList<Keyed> keyed;
    for (const Photo &photo : usable) {
        Keyed key { .score = state.localScores.value(photo.path), .photo = &photo };
        // When eyes don't count both keys stay 0, so the comparison falls through to the score.
        if (eyesCount) {
            key.priorityEyes = priorityEyes(state, photo.path);
            key.eyes = SceneSelection::eyes(photo);
        }
        keyed.append(key);
    }
    // A later key matters only on a tie in the ones before it: a photo with priority eyes 1 and
    // score 10 goes before one with priority eyes -2 and score 90. The final comparison by id
    // keeps the order independent of how the group lists its photos.
    std::ranges::stable_sort(keyed, [](const Keyed &x, const Keyed &y) {
        if (x.priorityEyes != y.priorityEyes)
            return x.priorityEyes > y.priorityEyes;
        if (x.eyes != y.eyes)
            return x.eyes > y.eyes;
        if (x.score != y.score)
            return x.score > y.score;
        return plainTextLess(x.photo->path, y.photo->path);
    });
    QList<Photo> result;
    for (const Keyed &key : std::as_const(keyed))
        result.append(*key.photo);
    return result;
}

// True when the triage itself asks for a review or an exclusion. Plain notes don't count here,
// which is the difference between a clean photo and a quiet one in picks().
bool flagged(const TechnicalTriage &verdict)
{
    return verdict.requestedReview || verdict.evidenceNeedsReview || verdict.requestedExclusion;
}

// Both point into the ranked list handed to picks(), so that list must outlive them and stay
// unmodified. The companion is null when no other version qualifies.
struct Picks {
    const Photo *lead = nullptr;
    const Photo *companion = nullptr;
};

// The lead: the first manual keep, else the first quiet photo, else the first clean one, else the best.
// The companion: the first quiet photo of the other colour kind that shows the lead's frame.
Picks picks(const EngineState &state, const QList<Photo> &rankedPhotos, const GroupTriage &triage)
{
    // One pass in ranked order fills three fallbacks. Say A is flagged, B has a note and C has
    // none: B is clean, C is quiet, and C leads although it ranks last. A manual keep on A would
    // make A the lead instead.
    const Photo *keep = nullptr;
    const Photo *quiet = nullptr;
    const Photo *clean = nullptr;
    QList<const Photo *> quietPhotos;
    for (const Photo &photo : rankedPhotos) {
        const std::optional<ManualChoice> decision = decisionOf(state, photo.path);
        if (decision == ManualChoice::keep && !keep)
            keep = &photo;
        // Any manual decision, not just a keep, bars a photo from being quiet or clean, so a photo
        // decided against can lead only as the last resort.
        if (decision || needsCreativeReview(photo, state.rules) || flagged(triage.verdicts.value(photo.path)))
            continue;
        if (!clean)
            clean = &photo;
        // A photo without an entry is not taken as quiet; the entry has to exist and be empty.
        const auto notes = triage.reviewNotes.constFind(photo.path);
        if (notes != triage.reviewNotes.cend() && notes->isEmpty())
            quietPhotos.append(&photo);
    }
    if (!quietPhotos.isEmpty())
        quiet = quietPhotos.first();
    Picks result;
    // The last fallback needs a non-empty list, which scoreAndRank ensures by skipping groups
    // without usable photos.
    result.lead = keep ? keep : quiet ? quiet : clean ? clean : &rankedPhotos.first();
    if (!state.rules.bothVersions)
        return result;
    const Photo &lead = *result.lead;
    for (const Photo *photo : std::as_const(quietPhotos)) {
        // This also passes over the lead itself when it is among the quiet photos.
        if (photo->monochrome == lead.monochrome)
            continue;
        if (state.type == ShootingType::commerce && FrameEvidence::differsForCommerce(*photo, lead))
            continue;
        // A smaller value means a closer match and the bound is strict: 10.9 qualifies and 11 does
        // not. The first hit in ranked order is taken.
        if (resemblance(*photo, lead, false) < colourVersionBelow) {
            result.companion = photo;
            break;
        }
    }
    return result;
}

QString joined(QList<QString> fragments)
{
    return fragments.join(fragmentSeparator);
}

// A lead or a companion: delivered, with its priority people's eyes and a note on softness kept on
// purpose.
void keepPath(EngineState &state, const Photo &photo, bool lead, bool portrait, qsizetype usableCount)
{
    QList<QString> fragments;
    // The tests go from special to general. A companion is worded as such even in a people group,
    // and a people group's single photo gets the eye summary, not the distinct-frame reason.
    if (!lead)
        fragments.append(QStringLiteral("按设置保留同画面的另一版本"));
    else if (portrait)
        fragments.append(QStringLiteral("合影主选 · ") + SceneSelection::eyeSummary(photo));
    else if (usableCount == 1)
        fragments.append(distinctFrameReason(state.type, photo));
    else
        fragments.append(QStringLiteral("本组主选，可与相似帧对比"));
    const auto references = state.priorityRefCount.constFind(photo.path);
    if (references != state.priorityRefCount.cend()) {
        const QList<Face> faces = state.priorityFacesByID.value(photo.path);
        // Faces whose eyes are closed or unclear are both left out of the count, so the text
        // claims just the eyes that are confirmed open.
        const auto open = std::ranges::count_if(
            faces, [&](const Face &face) { return eyeState(face, photo) == Face::EyeState::open; });
        fragments.append(QStringLiteral("指定 %1 位重点人物，%2 位可确认睁眼").arg(*references).arg(open));
    }
    // A nearly blank frame is left out, as softness says nothing useful about it.
    if (blurred(photo) && state.rules.blur == CreativeMode::prefer && !nearlyBlank(photo))
        fragments.append(QStringLiteral("细节偏软，按本单创作偏好保留"));
    state.proposals.insert_or_assign(
        photo.path, Proposal { .state = ProposalState::keep, .reason = joined(fragments), .main = lead });
}

} // namespace

// The weight makes one closed face outweigh as many open ones as there are references. With 3
// references, two open and one closed face give 2 - 1 * 4 = -2, which ranks below a photo with no
// matched face at 0. Faces that are neither open nor closed add nothing.
int priorityEyes(const EngineState &state, const QString &id)
{
    const auto photo = state.photosByID.constFind(id);
    if (photo == state.photosByID.cend())
        return 0;
    int open = 0;
    int closed = 0;
    for (const Face &face : state.priorityFacesByID.value(id)) {
        const Face::EyeState eyes = eyeState(face, *photo);
        open += eyes == Face::EyeState::open;
        closed += eyes == Face::EyeState::closed;
    }
    const qsizetype references = state.priorityRefCount.value(id);
    return open - closed * int(references + 1);
}

// The wedding and event text puts the capture time in front when a label can be made, else the
// sentence stands alone. Types without a case of their own share the general wording.
QString distinctFrameReason(ShootingType type, const Photo &photo)
{
    switch (type) {
    case ShootingType::wedding:
    case ShootingType::event: {
        const QString alone = QStringLiteral("同组可比较的照片只有这一张");
        const std::optional<QString> time = CaptureTimeLabel::range(photo.captured, std::nullopt);
        return time ? *time + fragmentSeparator + alone : alone;
    }
    case ShootingType::commerce:
        return QStringLiteral("独立商品画面，请核对角度、规格或用途");
    case ShootingType::animal:
        return QStringLiteral("独立动物画面，便于复核动作与环境覆盖");
    case ShootingType::plant:
        return QStringLiteral("独立植物画面，便于复核花叶、微距与生境覆盖");
    case ShootingType::landscape:
        return QStringLiteral("独立风光/建筑构图，保留机位与光线变化");
    default:
        return QStringLiteral("独立画面，保留构图和主题变化");
    }
}

void scoreAndRank(EngineState &state)
{
    // Both results are put in the state before the group loop, whose scoring helpers are handed
    // that state.
    state.preferenceWeights = preferenceWeights(state.workingJob);
    state.sceneAdjustments
        = SceneScores::adjustments(state.workingJob, state.photosByID, state.tagsByID, state.pathTopicsByID);
    // Starts from an empty map so that proposals of an earlier run don't linger. Within the run a
    // later group overwrites what an earlier one proposed for the same photo.
    state.proposals.clear();
    state.issuesByID.clear();

    // A photo listed in two groups is proposed by each in turn; only the later one files its candidate.
    const QList<PhotoGroup> &groups = state.workingJob.groups;
    // Later groups overwrite earlier ones here. A photo in groups 1 and 4 ends with 4, so it is
    // open for candidacy at g == 4 and not at g == 1, which avoids filing it twice.
    QHash<QString, qsizetype> lastGroup;
    for (qsizetype g = 0; g < groups.size(); ++g)
        for (const QString &id : groups[g].photos)
            lastGroup.insert(id, g);

    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QList<Photo> usable = usablePhotos(state, groups[g]);
        const bool portrait = portraitGroup(state, usable);
        if (portrait)
            state.portraitGroups.insert(g);
        const DetailRange range = detailRange(usable);
        // The scores of the whole group must be stored before ranked() runs, since it reads a
        // missing score as 0 without complaint.
        for (const Photo &photo : usable)
            state.localScores.insert(photo.path, localScore(state, photo, range));
        if (usable.isEmpty())
            continue;
        const QList<Photo> rankedPhotos = ranked(state, usable, portrait);
        const GroupTriage triage = triageGroup(state, rankedPhotos, usable);
        const Picks pick = picks(state, rankedPhotos, triage);
        // The pick may be a photo that itself ends up under review below. It still serves as the
        // reference for the alternates.
        const GroupLead lead = groupLead(state, *pick.lead, g, portrait);

        for (const Photo &photo : rankedPhotos) {
            const QString &id = photo.path;
            // A manually decided photo gets a proposal like the others but enters no candidate
            // list.
            const bool open = !decisionOf(state, id) && lastGroup.value(id) == g;
            const TechnicalTriage verdict = triage.verdicts.value(id);
            const QList<QString> notes = triage.reviewNotes.value(id);
            const auto review = [&](ProposalState verdictState, const QString &first) {
                state.proposals.insert_or_assign(id,
                    Proposal { .state = verdictState, .reason = joined(QList<QString> { first } + notes) });
            };
            // The first matching branch decides. Exclusion comes before the reviews, and all of
            // these come before the lead test, so a manually kept lead with a technical flag is
            // still proposed for review.
            if (verdict.requestedExclusion) {
                review(ProposalState::alternate, QStringLiteral("按技术筛查排除"));
            } else if (needsCreativeReview(photo, state.rules)) {
                review(ProposalState::review, QStringLiteral("按本单要求复核特殊画面"));
            } else if (verdict.requestedReview) {
                review(ProposalState::review, QStringLiteral("按本单要求复核技术疑点"));
            } else if (verdict.evidenceNeedsReview) {
                review(ProposalState::review, QStringLiteral("建议放大复核"));
            } else if (!notes.isEmpty()) {
                // Here the triage raised no flag and just notes remain. Unlike the reviews above,
                // this branch records sharper replacements and can file the photo as a review
                // candidate.
                const QString reason = joined(notes);
                state.proposals.insert_or_assign(
                    id, Proposal { .state = ProposalState::review, .reason = reason });
                if (!verdict.replacements.isEmpty())
                    state.reviewReplacements.insert(id, verdict.replacements);
                if (open) {
                    // The score counts a quarter here, so a doubtful photo gains less from it than
                    // a lead. With a subject priority of 10 and a score of 40 this gives 20, where
                    // a lead would have 50 before its adjustment.
                    const double priority = subjectPriority(state.tagsByID.value(id), state.rules, state.type)
                        + 0.25 * score(state, photo);
                    state.reviewCandidates.append({ id, g, priority, true, reason });
                }
            } else if (&photo == pick.lead || &photo == pick.companion) {
                // Inside this branch the name means the flag and hides the outer GroupLead, which
                // the alternates use.
                const bool lead = &photo == pick.lead;
                keepPath(state, photo, lead, portrait, usable.size());
                if (open) {
                    const double priority = subjectPriority(state.tagsByID.value(id), state.rules, state.type)
                        + score(state, photo) + globalAdjustment(state, photo);
                    // The lead and the companion carry the same kind of priority and differ in the
                    // list they join.
                    QuotaCandidate candidate { id, g, priority, true,
                        QStringLiteral("有画面变化或符合特殊保留设置") };
                    (lead ? state.leadCandidates : state.companionCandidates).append(candidate);
                }
            } else {
                proposeAlternate(state, lead, photo, open);
            }
        }
    }
}

} // namespace Selection
