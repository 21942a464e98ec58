#include "GroupingFixtures.h"

#include "grouping/CaptureScenes.h"
#include "grouping/SceneCues.h"
#include "model/WeddingJob.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

using namespace CaptureScenes;

// A palette split between the darkest neutral bin (share p) and the brightest warm bin (1 - p): two
// such palettes lie |p - q| apart, and a mean of them is the mix of the mean share.
Palette mix(double p)
{
    Palette palette {};
    palette[0] = p;
    palette[19] = 1.0 - p;
    return palette;
}

struct Shot {
    std::optional<double> time;
    std::optional<Setting> setting;
    std::optional<double> share; // the palette's mix, none for a photo without one
    QString folder = QStringLiteral("a");
};

// `count` shots from `time` on, one a second (or all undated).
std::vector<Shot> side(
    int count, std::optional<double> time, std::optional<Setting> setting, std::optional<double> share)
{
    std::vector<Shot> shots;
    for (int i = 0; i < count; ++i)
        shots.push_back({ time ? std::optional(*time + i) : std::nullopt, setting, share });
    return shots;
}

std::vector<Shot> operator+(std::vector<Shot> a, const std::vector<Shot> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The setting test at `boundary` over cues made of the shots, with the gap their times give.
bool changes(const std::vector<Shot> &shots, qsizetype boundary, qsizetype start = 0)
{
    std::deque<Photo> photos;
    std::vector<Cue> cues;
    for (const Shot &shot : shots) {
        photos.push_back(frame(shot.folder + QStringLiteral("/%1.jpg").arg(photos.size()), shot.time));
        cues.push_back(Cue { .photo = &photos.back(),
            .folder = shot.folder,
            .setting = shot.setting,
            .palette = shot.share ? std::optional(mix(*shot.share)) : std::nullopt });
    }
    const auto &before = shots[size_t(boundary - 1)].time;
    const auto &after = shots[size_t(boundary)].time;
    const std::optional<double> gap = before && after ? std::optional(*after - *before) : std::nullopt;
    return changesSetting(cues, boundary, start, gap);
}

constexpr auto in = Setting::inside;
constexpr auto out = Setting::outside;
constexpr std::optional<double> undated;

// Four frames up to t = 3, then four from 3 + gap on.
std::vector<Shot> boundaryAfter(
    double gap, std::optional<Setting> before, std::optional<Setting> after, double shareAfter)
{
    return side(4, 0.0, before, 1.0) + side(4, 3.0 + gap, after, shareAfter);
}

TEST(SceneSetting, AShortGapCutsOnlyWithAChangeOfSetting)
{
    EXPECT_FALSE(changes(boundaryAfter(5, in, in, 0.0), 4)); // palettes wholly apart, same setting
    EXPECT_FALSE(changes(boundaryAfter(5, std::nullopt, std::nullopt, 0.0), 4));
    EXPECT_TRUE(changes(boundaryAfter(5, in, out, 0.75), 4)); // 0.25 apart
    EXPECT_FALSE(changes(boundaryAfter(5, in, out, 0.85), 4)); // 0.15 apart
    EXPECT_FALSE(changes(boundaryAfter(5, in, out, 1.0), 4));

    // Fewer than four palettes on a side: the change of setting decides alone. Photos without one
    // (unreadable, nearly blank, no blocks) still count for the setting.
    std::vector<Shot> shots = boundaryAfter(5, in, out, 1.0);
    shots[1].share = shots[2].share = std::nullopt;
    EXPECT_TRUE(changes(shots, 4));
}

TEST(SceneSetting, EachSideNeedsFourFramesOfTheSceneTheFolderAndTheNext55Seconds)
{
    EXPECT_FALSE(changes(boundaryAfter(5, in, out, 0.0), 4, 1)); // the scene started at frame 1
    EXPECT_TRUE(changes(boundaryAfter(5, in, out, 0.0), 4, 0));

    std::vector<Shot> late = boundaryAfter(5, in, out, 0.0);
    late[7].time = *late[4].time + 55.0;
    EXPECT_TRUE(changes(late, 4));
    late[7].time = *late[4].time + 55.5;
    EXPECT_FALSE(changes(late, 4));

    std::vector<Shot> elsewhere = boundaryAfter(5, in, out, 0.0);
    elsewhere[6].folder = QStringLiteral("b");
    EXPECT_FALSE(changes(elsewhere, 4));
    EXPECT_FALSE(changes(boundaryAfter(5, in, out, 0.0) + side(1, 20.0, out, 0.0), 8)); // at the end

    std::vector<Shot> dating = side(4, undated, in, 1.0) + side(4, undated, out, 0.0);
    EXPECT_TRUE(changes(dating, 4));
    dating[6].time = 100.0;
    EXPECT_FALSE(changes(dating, 4));
}

TEST(SceneSetting, TheLongerThePauseTheSmallerTheChangeThatCuts)
{
    const struct {
        std::optional<double> gap;
        double distance;
        bool cuts;
    } cases[] = {
        { undated, 0.5, true },
        { undated, 0.45, false },
        { 27.9, 0.9, false }, // a short gap needs a change of setting
        { 28.0, 0.43, true },
        { 30.0, 0.43, true },
        { 30.0, 0.39, false },
        { 44.9, 0.39, false },
        { 45.0, 0.34, true },
        { 120.0, 0.34, true },
        { 120.0, 0.30, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap.value_or(-1) << ", distance " << c.distance);
        const std::vector<Shot> shots = c.gap
            ? boundaryAfter(*c.gap, in, in, 1.0 - c.distance)
            : side(4, undated, in, 1.0) + side(4, undated, in, 1.0 - c.distance);
        EXPECT_EQ(changes(shots, 4), c.cuts);
    }
}

TEST(SceneSetting, BothSidesMustHoldTogether)
{
    // Three of four frames before the boundary nearer their own mean: enough; two of four: not.
    std::vector<Shot> shots = side(4, undated, std::nullopt, 1.0) + side(4, undated, std::nullopt, 0.0);
    shots[2].share = 0.0;
    EXPECT_TRUE(changes(shots, 4));
    shots[3].share = 0.0;
    EXPECT_FALSE(changes(shots, 4));

    // Only the seven frames before the boundary are looked at: three older odd ones don't spoil it.
    const std::vector<Shot> long_ = side(3, undated, std::nullopt, 0.0) + side(7, undated, std::nullopt, 1.0)
        + side(4, undated, std::nullopt, 0.0);
    EXPECT_TRUE(changes(long_, 10));
}

TEST(SceneSetting, PredominantSettingNeedsThreeAndHalfAndNoneOfTheOther)
{
    const auto cues = [](int inside, int outside, int neither) {
        std::vector<Cue> result;
        result.insert(result.end(), size_t(inside), Cue { .setting = in });
        result.insert(result.end(), size_t(outside), Cue { .setting = out });
        result.insert(result.end(), size_t(neither), Cue {});
        return result;
    };
    EXPECT_EQ(predominantSetting(cues(3, 0, 3)), in);
    EXPECT_EQ(predominantSetting(cues(3, 0, 4)), std::nullopt);
    EXPECT_EQ(predominantSetting(cues(2, 0, 0)), std::nullopt);
    EXPECT_EQ(predominantSetting(cues(5, 1, 0)), std::nullopt);
    EXPECT_EQ(predominantSetting(cues(0, 4, 1)), out);
    EXPECT_EQ(predominantSetting(cues(0, 0, 7)), std::nullopt);
}

// Through the whole classification: frames tagged indoor and outdoor 5 s apart, their colours from
// their blocks.
TEST(SceneSetting, ClassifyCutsWhereSettingAndColoursChange)
{
    const auto shoot = [](Topic second, QList<int> secondBlocks) {
        WeddingJob job;
        for (int i = 0; i < 16; ++i) {
            Photo photo = frame(QStringLiteral("a/%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 5.0 * i);
            photo.topics = QList<Topic> { i < 8 ? Topic::indoor : second };
            photo.blocks = i < 8 ? uniformBlocks(200, 100, 50) : secondBlocks;
            job.photos.append(photo);
        }
        QList<qsizetype> sizes;
        for (const CaptureScene &scene : CaptureScenes::classify(job))
            sizes.append(scene.photoIDs.size());
        return sizes;
    };
    EXPECT_EQ(shoot(Topic::outdoor, uniformBlocks(60, 160, 60)), (QList<qsizetype> { 8, 8 }));
    EXPECT_EQ(shoot(Topic::outdoor, {}), (QList<qsizetype> { 8, 8 })); // no blocks: the setting alone
    EXPECT_EQ(shoot(Topic::indoor, uniformBlocks(60, 160, 60)), (QList<qsizetype> { 16 }));
    EXPECT_EQ(shoot(Topic::outdoor, uniformBlocks(200, 100, 50)), (QList<qsizetype> { 16 }));
}

} // namespace
