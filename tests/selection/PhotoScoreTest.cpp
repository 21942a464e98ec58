/*
 * Pins down the numbers that rank photos: the base score, the bonus for detail within a group, the
 * adjustment from preference weights and scenes, and the priority and preference drawn from
 * subject tags, along with the test for creative review. Scored joins an engine state to one photo
 * whose base score is a plain 12, and a case changes one or both before scoring. Expected values
 * are mostly written as sums, so each shows the base and the bonus or fault that a rule adds to
 * it.
 */
#include "SelectionFixtures.h"

#include "selection/PhotoScore.h"
#include "selection/SubjectPreference.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Kind = HighlightTreatment::Kind;
using Selection::EngineState;
using T = Topic;

// The state's tables are keyed by this path. An entry for highlights, tags, candid eyes or scene
// adjustments reaches the photo only because both use the same string.
const QString path = QStringLiteral("day/IMG_0001.jpg");

// A faceless colour frame of sharpness 20 with nothing wrong with it, in a wedding run under default rules.
struct Scored {
    EngineState state;
    Photo photo = photoWith({}, path);

    // A sharpness of 20 lies above the cap, so the untouched photo scores 12 and every other term
    // shows up as a difference from that.
    Scored() { photo.sharpness = 20; }
    double score() const { return Selection::score(state, photo); }
};

QualityRules withFocus(QualityMode mode)
{
    return { .focus = mode };
}

QualityRules withExposure(QualityMode mode)
{
    return { .exposure = mode };
}

// Together with flashFired this band takes 26 off the score under default rules, and nothing once
// exposure is ignored.
ExposureBand flashBand()
{
    return ExposureBand {
        .axis = ExposureBand::Axis::rows, .cut = 40, .coverage = 0.9, .dark = 20, .contrast = 50
    };
}

struct ScoreCase {
    const char *name;
    std::function<void(Scored &)> change;
    double expected;
};

TEST(PhotoScore, SharpnessCappedPlusPreferencesLessFaults)
{
    // A sharpness of 1 works twice: it adds 1 in place of 12, and it marks the photo as blurred,
    // which costs another 6. Tagging the photo as a double exposure removes that cost.
    const auto blur = [](Scored &s) { s.photo.sharpness = 1; };
    const auto band = [](Scored &s) {
        s.photo.technical = TechnicalEvidence { .band = flashBand(), .flashFired = true };
    };
    const auto smear = [](Scored &s) { s.photo.technical = TechnicalEvidence { .smear = true }; };
    // Heavy clipping costs 10 unless exposure is ignored or the photo is treated as high key;
    // preferring high key then adds 9 on top.
    const auto clipped = [](Scored &s) { s.photo.clipped = 0.95; };
    const auto highKey = [](Scored &s) { s.state.highlightByID.insert(path, Kind::highKey); };
    // Sets the job type as well, because animal detail does not count otherwise: the wedding row
    // gives the photo a detail of 30 and still scores 12. Missing detail adds nothing, while a
    // clipped edge costs 1.8.
    const auto animal = [](Scored &s, std::optional<double> detail, std::optional<bool> edge) {
        s.state.type = ShootingType::animal;
        s.photo.animals
            = QList { AnimalSubject { .w = 0.3, .h = 0.3, .detail = detail, .clippedEdge = edge } };
    };
    // Costs 2 by default. Landscape jobs, an entry in candidEyeIDs and ignored eyes each lift that
    // cost on their own.
    const auto closedEyes = [](Scored &s) { s.photo.faces = { closedFace(0.3, 0.4, 0.2, 0.3) }; };
    const auto tagged = [](Scored &s, QList<Topic> tags) { s.state.tagsByID.insert(path, tags); };
    // Many rows capture the helper lambdas above by reference, so the list must not outlive this
    // function.
    const QList<ScoreCase> cases = {
        { "sharpness capped at 12", [](Scored &) {}, 12 },
        { "sharpness below the cap", [](Scored &s) { s.photo.sharpness = 7.5; }, 7.5 },
        { "blurred, blur standard", blur, 1 - 6 },
        { "blurred, blur preferred",
            [&](Scored &s) {
                blur(s);
                // Preferring blur turns the fault of 6 into a bonus of 11, which brings this photo
                // to 12, level with a sharp one.
                s.state.rules.blur = CreativeMode::prefer;
            },
            1 + 11 },
        { "blurred, focus ignored",
            [&](Scored &s) {
                blur(s);
                s.state.rules.technicalRules = withFocus(QualityMode::ignore);
            },
            1 },
        { "blurred double exposure",
            [&](Scored &s) {
                blur(s);
                tagged(s, { T::doubleExposure });
            },
            1 },
        { "blurred double exposure preferred",
            [&](Scored &s) {
                blur(s);
                tagged(s, { T::doubleExposure });
                s.state.rules.doubleExposure = CreativeMode::prefer;
            },
            1 + 9 },
        { "meaningful band", band, 12 - 26 },
        { "band, exposure ignored",
            [&](Scored &s) {
                band(s);
                s.state.rules.technicalRules = withExposure(QualityMode::ignore);
            },
            12 },
        { "smear", smear, 12 - 15 },
        { "smear named as panning",
            [&](Scored &s) {
                smear(s);
                // The file name alone marks the smear as intended and lifts the 15 point fault.
                // Changing the path is harmless here because this row uses no table keyed by it.
                s.photo.path = QStringLiteral("day/摇拍_01.jpg");
            },
            12 },
        { "smear, blur preferred",
            [&](Scored &s) {
                smear(s);
                s.state.rules.blur = CreativeMode::prefer;
            },
            12 },
        { "smear, focus ignored",
            [&](Scored &s) {
                smear(s);
                s.state.rules.technicalRules = withFocus(QualityMode::ignore);
            },
            12 },
        { "heavily clipped", clipped, 12 - 10 },
        { "heavily clipped, exposure ignored",
            [&](Scored &s) {
                clipped(s);
                s.state.rules.technicalRules = withExposure(QualityMode::ignore);
            },
            12 },
        { "high key at clipped 0.95",
            [&](Scored &s) {
                clipped(s);
                highKey(s);
            },
            12 },
        { "high key preferred",
            [&](Scored &s) {
                clipped(s);
                highKey(s);
                s.state.rules.highKey = CreativeMode::prefer;
            },
            12 + 9 },
        { "animal of detail 90, edge clear", [&](Scored &s) { animal(s, 90, false); }, 12 + 7.5 },
        { "animal without detail, clipped edge", [&](Scored &s) { animal(s, std::nullopt, true); },
            12 - 1.8 },
        { "animal detail 30 on a wedding",
            [&](Scored &s) {
                s.photo.animals = QList { AnimalSubject { .w = 0.3, .h = 0.3, .detail = 30 } };
            },
            12 },
        { "closed subject eyes", closedEyes, 12 - 2 },
        { "closed eyes on a landscape",
            [&](Scored &s) {
                closedEyes(s);
                s.state.type = ShootingType::landscape;
            },
            12 },
        { "closed eyes read as candid",
            [&](Scored &s) {
                closedEyes(s);
                s.state.candidEyeIDs.insert(path);
            },
            12 },
        { "closed eyes, eyes ignored",
            [&](Scored &s) {
                closedEyes(s);
                s.state.rules.technicalRules = QualityRules { .eyes = QualityMode::ignore };
            },
            12 },
        { "black and white preferred",
            [](Scored &s) {
                s.photo.monochrome = true;
                s.state.rules.bw = CreativeMode::prefer;
            },
            12 + 9 },
        { "subject preferred more and fewer",
            [&](Scored &s) {
                tagged(s, { T::bride, T::groom });
                // The tag set to more decides when another is set to fewer, giving +9 and not the
                // sum of both; the next row shows that fewer alone costs 10.
                s.state.rules.subjectPreferences
                    = std::map<Topic, DetailMode> { { T::bride, DetailMode::fewer },
                          { T::groom, DetailMode::more } };
            },
            12 + 9 },
        { "subject preferred fewer",
            [&](Scored &s) {
                tagged(s, { T::bride });
                s.state.rules.subjectPreferences
                    = std::map<Topic, DetailMode> { { T::bride, DetailMode::fewer } };
            },
            12 - 10 },
    };
    for (const ScoreCase &c : cases) {
        // A new state and photo for each row keep its changes from adding up.
        Scored s;
        c.change(s);
        EXPECT_DOUBLE_EQ(s.score(), c.expected) << c.name;
    }
}

TEST(PhotoScore, LocalBonusFollowsTheGroupsSpreadOfDetail)
{
    Scored s;
    // Subtracting the base score leaves only the part that comes from the group, whatever the
    // sharpness adds by itself.
    const auto bonus = [&](double sharpness, const Selection::DetailRange &range) {
        s.photo.sharpness = sharpness;
        return Selection::localScore(s.state, s.photo, range) - Selection::score(s.state, s.photo);
    };
    // A spread of 1 between the best and the worst photo earns nothing, not even for the best one.
    EXPECT_EQ(bonus(10, { .high = 11, .low = 10 }), 0);
    EXPECT_EQ(bonus(11, { .high = 11, .low = 10 }), 0);
    EXPECT_DOUBLE_EQ(bonus(2, { .high = 8, .low = 2 }), 0);
    // Halfway through the range from 2 to 8 gives half of the full 4 points: (5 - 2) / 6 * 4 = 2.
    EXPECT_DOUBLE_EQ(bonus(5, { .high = 8, .low = 2 }), 2);
    EXPECT_DOUBLE_EQ(bonus(8, { .high = 8, .low = 2 }), 4);

    // Subject detail: 30 to 60 spread over 12; a photo without it counts as the lowest.
    Face face = faceAt(0.4, 0.4, 0.2, 0.3);
    // In a range of subject detail the face's 45 is what counts, (45 - 30) / 30 * 12 = 6, and the
    // sharpness of 3 plays no part.
    face.detail = 45;
    s.photo.faces = { face };
    EXPECT_DOUBLE_EQ(bonus(3, { .high = 60, .low = 30, .subjectDetail = true }), 6);
    // Without a face there is no subject detail, and even a sharpness of 90 does not make up for
    // it.
    s.photo.faces.clear();
    EXPECT_DOUBLE_EQ(bonus(90, { .high = 60, .low = 30, .subjectDetail = true }), 0);

    s.state.rules.blur = CreativeMode::prefer;
    EXPECT_EQ(bonus(8, { .high = 8, .low = 2 }), 0);
    // Blur goes back to standard so that the last check rests on the ignored focus alone; either
    // rule by itself removes the bonus.
    s.state.rules.blur = CreativeMode::standard;
    s.state.rules.technicalRules = withFocus(QualityMode::ignore);
    EXPECT_EQ(bonus(8, { .high = 8, .low = 2 }), 0);
}

TEST(PhotoScore, GlobalAdjustmentIsThePreferenceDotFeaturesPlusTheSceneAdjustment)
{
    Scored s;
    s.photo.sharpness = 8; // features 0.2, 0.5, 1
    s.photo.faces = { faceAt(0.4, 0.4, 0.2, 0.5) };
    s.photo.monochrome = true;
    // Without weights or a scene adjustment for this photo the result is exactly 0.
    EXPECT_EQ(Selection::globalAdjustment(s.state, s.photo), 0);
    // Each weight multiplies the feature in the same place: 0.5 * 0.2 + 0.3 * 0.5 - 1 * 1 = -0.75,
    // and the scene adjustment of 2 brings it to 1.25.
    s.state.preferenceWeights = std::array { 0.5, 0.3, -1.0 };
    s.state.sceneAdjustments.insert(path, 2);
    // An adjustment stored for another photo must not leak into this one.
    s.state.sceneAdjustments.insert(QStringLiteral("other.jpg"), 40);
    EXPECT_DOUBLE_EQ(Selection::globalAdjustment(s.state, s.photo), 0.1 + 0.15 - 1 + 2);
}

TEST(SubjectPriority, WeddingOrderThenTheTypesPrioritiesThenStillLife)
{
    const auto rulesWith = [](std::optional<DetailMode> emptyScenes, DetailMode details) {
        Rules rules;
        // Each rule is varied while the other stays neutral: the decorEmpty and weddingDetails
        // rows move with emptyScenes, and the still rows with details, from 2 for more down to -2
        // for fewer.
        rules.emptyScenes = emptyScenes;
        rules.details = details;
        return rules;
    };
    const Rules plain;
    // The same tag can weigh differently by job type: bride gives 0 in a general job because the
    // wedding order does not apply there. No tags give 0, and adding headshot to a still life on a
    // portrait job lifts the result from -2 to 3.
    const struct {
        QList<Topic> tags;
        Rules rules;
        ShootingType type;
        double expected;
    } cases[] = {
        { { T::bride, T::elder }, plain, ShootingType::wedding, 4 },
        { { T::groom, T::action }, plain, ShootingType::wedding, 5 },
        { { T::ceremony }, plain, ShootingType::wedding, 5 },
        { { T::groom }, plain, ShootingType::wedding, 2 },
        { { T::venue }, plain, ShootingType::wedding, 2 },
        { { T::decorEmpty }, rulesWith(DetailMode::fewer, DetailMode::normal), ShootingType::wedding, -3 },
        { { T::weddingDetails }, rulesWith(DetailMode::more, DetailMode::normal), ShootingType::wedding, 5 },
        { { T::still }, rulesWith(std::nullopt, DetailMode::more), ShootingType::wedding, 2 },
        { { T::still }, plain, ShootingType::wedding, 0 },
        { { T::still, T::outdoor }, rulesWith(std::nullopt, DetailMode::fewer), ShootingType::portrait, -2 },
        { { T::still, T::headshot }, rulesWith(std::nullopt, DetailMode::fewer), ShootingType::portrait, 3 },
        { { T::bride }, plain, ShootingType::general, 0 },
        { {}, plain, ShootingType::wedding, 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Selection::subjectPriority(c.tags, c.rules, c.type), c.expected)
            << rawValue(c.type).toStdString() << " " << c.tags.size();
}

TEST(SubjectPreference, MoreWinsAndDecorationFallsBackOnPlainDecoration)
{
    Rules rules;
    EXPECT_EQ(Selection::subjectPreference({ T::bride }, rules), DetailMode::normal);
    rules.subjectPreferences = std::map<Topic, DetailMode> { { T::bride, DetailMode::fewer },
        { T::groom, DetailMode::more }, { T::decor, DetailMode::fewer }, { T::elder, DetailMode::normal } };
    EXPECT_EQ(Selection::subjectPreference({ T::bride, T::groom }, rules), DetailMode::more);
    // Fewer wins over normal even though the normal tag comes first, so the order of the tags does
    // not matter here.
    EXPECT_EQ(Selection::subjectPreference({ T::elder, T::bride }, rules), DetailMode::fewer);
    // decorPeople and decorEmpty have no entry of their own and take the one for decor.
    EXPECT_EQ(Selection::subjectPreference({ T::decorPeople }, rules), DetailMode::fewer);
    EXPECT_EQ(Selection::subjectPreference({ T::decorEmpty }, rules), DetailMode::fewer);
    EXPECT_EQ(Selection::subjectPreference({ T::elder, T::venue }, rules), DetailMode::normal);
    // An entry of its own wins over the fallback even when it only says normal.
    rules.subjectPreferences->insert_or_assign(T::decorPeople, DetailMode::normal);
    EXPECT_EQ(Selection::subjectPreference({ T::decorPeople }, rules), DetailMode::normal);
}

TEST(NeedsCreativeReview, BlackAndWhiteFirstThenBlurOrShake)
{
    Rules rules;
    Photo photo = photoWith();
    photo.monochrome = true;
    // A black and white photo needs no review by itself; the rule must ask for it.
    EXPECT_FALSE(Selection::needsCreativeReview(photo, rules));
    rules.bw = CreativeMode::review;
    EXPECT_TRUE(Selection::needsCreativeReview(photo, rules));

    // The black and white rule stays on review from here on, so turning the flag off is what lets
    // the blur rule be tested alone.
    photo.monochrome = false;
    photo.technical = TechnicalEvidence { .smear = true };
    EXPECT_FALSE(Selection::needsCreativeReview(photo, rules));
    rules.blur = CreativeMode::review;
    EXPECT_TRUE(Selection::needsCreativeReview(photo, rules));
    // With the smear gone the photo passes, and the low sharpness set next is enough to call for
    // review again. Either sign suffices once blur is set to review.
    photo.technical.reset();
    EXPECT_FALSE(Selection::needsCreativeReview(photo, rules));
    photo.sharpness = 1;
    EXPECT_TRUE(Selection::needsCreativeReview(photo, rules));
}

} // namespace
