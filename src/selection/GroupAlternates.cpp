/*
 * Turns the photos a group did not choose as its lead into alternates. The lead is packed with the
 * tags that match the shoot's priorities, and each other photo is then compared with it. Every
 * such photo gets an alternate proposal in the shared state; only those that pass the later tests
 * are also appended as candidates for the delivery budget. The tags, scores and highlight classes
 * must already be in the state, since they are read and not computed here.
 */
#include "selection/GroupAlternates.h"

#include "analysis/FrameEvidence.h"
#include "model/PhotoTraits.h"
#include "model/Resemblance.h"
#include "selection/PhotoScore.h"
#include "selection/PortraitTests.h"
#include "selection/SceneSelectionChecks.h"
#include "selection/SubjectPreference.h"

#include <algorithm>
#include <cstdlib>

namespace Selection {

namespace {

constexpr qsizetype blockValues = 192;
constexpr int cellsPerRow = 8;
// A window holds 4 cells of 3 channels, so 192 is an average change of 16 per value; a single cell
// that changes by 64 in each channel reaches it alone.
constexpr int localChangeFrom = 192; // summed channel differences over a 2 x 2 window of cells
constexpr double commerceDistinctFrom = 5.5;
constexpr double distinctFrom = 7.5;
constexpr double specialBonus = 12;
constexpr double namedBonus = 8;

// Some 2 x 2 window of neighbouring cells changed by 192 or more, summed over its channels: a product
// or plant frame whose detail moved in one place even though the whole frame hardly did.
bool localChange(const Photo &a, const Photo &b)
{
    // Without two complete signatures no change can be shown, so the answer is no; the check also
    // keeps the indexing below in range.
    if (a.blocks.size() != blockValues || b.blocks.size() != blockValues)
        return false;
    std::array<qint64, cellsPerRow * cellsPerRow> cells {};
    for (qsizetype i = 0; i < blockValues; ++i)
        cells[i / 3] += std::abs(qint64(a.blocks[i]) - b.blocks[i]);
    // Stops one short in each direction so that the window stays inside the grid; the windows
    // overlap, so a change lying across a cell border is still summed together.
    for (int row = 0; row + 1 < cellsPerRow; ++row) {
        for (int column = 0; column + 1 < cellsPerRow; ++column) {
            const int at = row * cellsPerRow + column;
            if (cells[at] + cells[at + 1] + cells[at + cellsPerRow] + cells[at + cellsPerRow + 1]
                >= localChangeFrom)
                return true;
        }
    }
    return false;
}

// The override of the group, else the formal-group limit, allows two portraits or more.
bool allowsSeveralPortraits(const EngineState &state, qsizetype group)
{
    const auto &overrides = state.workingJob.groupPortraitOverrides;
    if (overrides) {
        // An override wins even when it is stricter: an override of 1 gives false though the
        // general limit may be 3. The group index must be valid for the job's groups.
        const auto it = overrides->find(state.workingJob.groups.at(group).id);
        if (it != overrides->end())
            return it->second >= 2;
    }
    return state.rules.formalGroupLimit.value_or(0) >= 2;
}

// A creative kind of frame the rules ask to keep more of.
bool special(const EngineState &state, const Photo &photo, const QList<Topic> &tags)
{
    const Rules &rules = state.rules;
    return (tags.contains(Topic::still) && rules.details == DetailMode::more)
        || (photo.monochrome && rules.bw == CreativeMode::prefer)
        || (blurred(photo) && rules.blur == CreativeMode::prefer)
        || (tags.contains(Topic::doubleExposure) && rules.doubleExposure == CreativeMode::prefer)
        || (state.highlightByID.value(photo.path) == HighlightTreatment::Kind::highKey
            && rules.highKey == CreativeMode::prefer);
}

} // namespace

GroupLead groupLead(const EngineState &state, const Photo &lead, qsizetype group, bool portrait)
{
    GroupLead result { lead, group, portrait, {} };
    for (Topic tag : state.tagsByID.value(lead.path))
        if (state.priorities.contains(tag))
            result.themes.append(tag);
    return result;
}

void proposeAlternate(EngineState &state, const GroupLead &lead, const Photo &photo, bool open)
{
    const Photo &reference = lead.photo;
    const bool monoDiff = photo.monochrome != reference.monochrome;
    // Colour is left out when only one of the two is monochrome; otherwise the missing colour
    // alone would push them apart and hide a matching colour version.
    const double d = resemblance(photo, reference, !monoDiff);
    const bool commerce = state.type == ShootingType::commerce;
    const bool namedDiff = commerce && FrameEvidence::differsForCommerce(photo, reference);
    const bool colourVersion = monoDiff && d < colourVersionBelow && !namedDiff;
    const QString reason = colourVersion ? QStringLiteral("相近画面的色彩版本")
        : namedDiff ? QStringLiteral("与本组主选存在已命名角度或子目录差异")
                    : QStringLiteral("同组相似帧，可换为主选");
    // Written before any early return, so a photo that never becomes a candidate still has a
    // proposal, and an earlier proposal for it is replaced.
    state.proposals.insert_or_assign(
        photo.path, Proposal { .state = ProposalState::alternate, .reason = reason });
    if (!open || colourVersion)
        return;

    const QList<Topic> tags = state.tagsByID.value(photo.path);
    const bool changed = (commerce || state.type == ShootingType::plant) && localChange(photo, reference);
    // True as soon as the photo lacks one of the lead's themes; a lead without themes can't cause
    // a difference.
    const bool themeDiff = state.type != ShootingType::wedding
        && std::ranges::any_of(lead.themes, [&](Topic theme) { return !tags.contains(theme); });
    // A distance of 6 is distinct on a commerce shoot, where 5.5 is enough, but not elsewhere,
    // where it takes 7.5 or a local change.
    bool distinct
        = commerce ? namedDiff || changed || d >= commerceDistinctFrom : d >= distinctFrom || changed;
    distinct = distinct || themeDiff;

    bool portrait = false;
    bool multi = false;
    bool portraitTested = false;
    if (lead.portrait) {
        portrait = SceneSelection::distinctPortrait(photo, reference);
        multi = allowsSeveralPortraits(state, lead.group);
        portraitTested = true;
    } else if (photo.faces.size() == 1 && reference.faces.size() == 1 && !commerce) {
        portrait = SceneSelection::distinctPortrait(photo, reference);
        portraitTested = true;
    }
    // A failed portrait test ends it even for a distinct frame, unless the group allows several
    // portraits or the rules permit similar fillers. Pairs that were never tested pass through.
    if (portraitTested && !portrait && !multi && !state.rules.fillWithSimilar.value_or(false))
        return;

    const bool isSpecial = special(state, photo, tags);
    const bool fewer = (tags.contains(Topic::still) && state.rules.details == DetailMode::fewer)
        || subjectPreference(tags, state.rules) == DetailMode::fewer;
    // A subject the rules want less of is dropped here, unless a named or theme difference shows
    // that it adds something.
    if (fewer && !namedDiff && !themeDiff)
        return;
    QString keepReason = namedDiff ? QStringLiteral("命名角度或商品子目录不同，保留可用备选")
        : themeDiff                ? QStringLiteral("本组主题不同，保留可用备选")
        : changed                  ? QStringLiteral("局部细节有变化，保留可用备选")
                                   : QStringLiteral("有画面变化或符合特殊保留设置");
    // Replaces whatever reason was picked above, since the portrait count is what keeps the photo
    // in this case.
    if (multi)
        keepReason = QStringLiteral("按同组合影张数保留 · ") + SceneSelection::eyeSummary(photo);

    const double ls = state.localScores.value(photo.path);
    // With distance 8 and local score 40 the base is 8 + 10 = 18, a special frame makes it 30, and
    // a named or theme difference 38, before the global adjustment. When several portraits are
    // allowed the base is the full score of 40, so quality outweighs difference.
    const double priority = (multi ? ls : d + 0.25 * ls) + (isSpecial ? specialBonus : 0)
        + (namedDiff || themeDiff ? namedBonus : 0) + globalAdjustment(state, photo);
    // A photo that meets none of the four conditions is still appended, but as not wanted; it can
    // then compete only as a filler.
    state.alternateCandidates.append(
        { photo.path, lead.group, priority, portrait || distinct || isSpecial || multi, keepReason });
}

} // namespace Selection
