#include "EngineFixtures.h"

#include "selection/WeddingCoverageProtection.h"

#include <gtest/gtest.h>

namespace {

using Selection::EngineState;
using Selection::protectWeddingCoverage;

constexpr double at140307 = 14 * 3600 + 3 * 60 + 7; // 14:03:07 on the first day

// A face of a line-up that reads open-eyed on a 6000-pixel frame when `open`.
Face standing(double x, bool open)
{
    Face face { .x = x, .y = 0.4, .w = 0.07, .h = 0.05, .yaw = 0.1 };
    if (open)
        face.eyeOpenness = 0.3;
    return face;
}

// A frame of six people in a row: a group portrait.
Photo lineUpFrame(const QString &path, double time, bool open = false)
{
    Photo photo = shot(path, time);
    for (int i = 0; i < 6; ++i)
        photo.faces.append(standing(0.05 + 0.15 * i, open));
    return photo;
}

// The entries of `reasons` whose text starts with `prefix`.
QHash<QString, QString> startingWith(const QHash<QString, QString> &reasons, const QString &prefix)
{
    QHash<QString, QString> found;
    for (auto it = reasons.cbegin(); it != reasons.cend(); ++it)
        if (it->startsWith(prefix))
            found.insert(it.key(), *it);
    return found;
}

TEST(WeddingCoverageProtection, SpreadIndicesTakeTheMiddleOfEqualSlices)
{
    struct Case {
        qsizetype count, picks;
        QList<qsizetype> indices;
    };
    const Case cases[] = {
        { 5, 2, { 1, 3 } },
        { 3, 3, { 0, 1, 2 } },
        { 1, 1, { 0 } },
        { 10, 3, { 1, 5, 8 } },
        { 5, 0, {} },
        { 3, 4, {} },
        { 0, 0, {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Selection::spreadIndices(c.count, c.picks), c.indices) << c.count << " " << c.picks;
}

// Two line-ups of six frames a minute apart, three manual keeps elsewhere; target 10.
EngineFixture twoLineUps()
{
    EngineFixture fixture;
    for (int i = 0; i < 6; ++i)
        fixture.add(lineUpFrame(QStringLiteral("g/A%1.jpg").arg(i), at140307 + i, i == 2), 6.0 - i);
    for (int i = 0; i < 6; ++i)
        fixture.add(lineUpFrame(QStringLiteral("g/B%1.jpg").arg(i), at140307 + 60 + i), 6.0 - i);
    fixture.addKeeps(3);
    return fixture;
}

TEST(WeddingCoverageProtection, GateOnTypeAndWeddingMinimum)
{
    struct Case {
        const char *name;
        std::optional<ShootingType> type;
        std::optional<int> weddingMinimum;
        bool runs;
    };
    const Case cases[] = {
        { "no type", std::nullopt, std::nullopt, true },
        { "wedding, minimum 1", ShootingType::wedding, 1, true },
        { "wedding, minimum 0", ShootingType::wedding, 0, false },
        { "portrait", ShootingType::portrait, std::nullopt, false },
        { "event", ShootingType::event, 2, false },
    };
    for (const Case &c : cases) {
        EngineFixture fixture = twoLineUps();
        fixture.job.shootingType = c.type;
        fixture.job.rules.weddingMinimum = c.weddingMinimum;
        EngineState state = fixture.state(10, 10);
        protectWeddingCoverage(state);
        EXPECT_EQ(state.lineUps.size(), c.runs ? 2 : 0) << c.name;
        EXPECT_EQ(!state.weddingSequences.isEmpty(), c.runs) << c.name;
        EXPECT_EQ(!state.protectionReasons.isEmpty(), c.runs) << c.name;
        EXPECT_EQ(!state.chosenIDs.isEmpty(), c.runs) << c.name;
    }
}

TEST(WeddingCoverageProtection, ALineUpGetsItsBestEyesWithinTheLineUpBudget)
{
    // Target 10 with 3 delivered: the ceiling is 8 and the line-up budget min(3 + 1, 8) = 4, so only the
    // first line-up gets a representative, the frame with open eyes although two rank higher.
    EngineState state = twoLineUps().state(10, 10);
    protectWeddingCoverage(state);
    const QHash<QString, QString> lineUps = startingWith(state.protectionReasons, QStringLiteral("合影代表"));
    EXPECT_EQ(lineUps,
        (QHash<QString, QString> {
            { QStringLiteral("g/A2.jpg"), QStringLiteral("合影代表 · 14:03:07–14:03:12 · 共 6 张") } }));

    // With a limit of 3 the ceiling is the delivered count: nothing before the small formal line-ups;
    // with a target of 0 nothing at all.
    for (const auto &[target, limit] : { std::pair<qsizetype, qsizetype> { 10, 3 }, { 0, 10 }, { 0, 0 } }) {
        state = twoLineUps().state(target, limit);
        protectWeddingCoverage(state);
        EXPECT_TRUE(state.protectionReasons.isEmpty()) << target << " " << limit;
        EXPECT_TRUE(state.chosenIDs.isEmpty()) << target << " " << limit;
    }
}

TEST(WeddingCoverageProtection, ACoveredLineUpIsLeftAlone)
{
    EngineFixture fixture = twoLineUps();
    fixture.job.decisions[QStringLiteral("g/A5.jpg")] = ManualChoice::keep;
    fixture.leads.removeIf([](const auto &c) { return c.id == QStringLiteral("g/A5.jpg"); });
    EngineState state = fixture.state(10, 10);
    protectWeddingCoverage(state);
    const QHash<QString, QString> lineUps = startingWith(state.protectionReasons, QStringLiteral("合影代表"));
    ASSERT_EQ(lineUps.size(), 1);
    EXPECT_TRUE(lineUps.begin().key().startsWith(QStringLiteral("g/B")));
    EXPECT_EQ(*lineUps.begin(), QStringLiteral("合影代表 · 14:04:07–14:04:12 · 共 6 张"));
}

// Three frames of the tea, then, after a pause, three frames without a moment.
EngineFixture teaSequence()
{
    EngineFixture fixture;
    fixture.add(shot(QStringLiteral("tea/a.jpg"), at140307), 1.0, { Topic::tea });
    fixture.add(shot(QStringLiteral("tea/b.jpg"), at140307 + 1), 5.0);
    fixture.add(shot(QStringLiteral("tea/c.jpg"), at140307 + 2), 2.0, { Topic::tea });
    fixture.add(shot(QStringLiteral("tea/d.jpg"), at140307 + 600, 180), 1.0);
    fixture.add(shot(QStringLiteral("tea/e.jpg"), at140307 + 601, 180), 1.0);
    return fixture;
}

TEST(WeddingCoverageProtection, AMomentSequenceGetsAPhotoOfItsMoment)
{
    EngineState state = teaSequence().state(10, 10);
    protectWeddingCoverage(state);
    ASSERT_EQ(state.weddingSequences.size(), 2);
    EXPECT_EQ(startingWith(state.protectionReasons, QStringLiteral("核对")),
        (QHash<QString, QString> {
            { QStringLiteral("tea/c.jpg"), QStringLiteral("核对敬茶片段 · 14:03:07–14:03:09 · 共 3 张") } }));

    // A covered photo of the tea already represents it; the sequence without moment is never protected.
    EngineFixture fixture = teaSequence();
    fixture.job.decisions[QStringLiteral("tea/a.jpg")] = ManualChoice::keep;
    fixture.leads.removeFirst();
    state = fixture.state(10, 10);
    protectWeddingCoverage(state);
    EXPECT_TRUE(startingWith(state.protectionReasons, QStringLiteral("核对")).isEmpty());
}

TEST(WeddingCoverageProtection, ScenesNeedTwoPhotosAndAWantedOne)
{
    // Scenes far apart: one photo alone; two photos whose one candidate is unwanted; two wanted photos.
    EngineFixture fixture;
    fixture.add(shot(QStringLiteral("s/alone.jpg"), 1000));
    fixture.add(shot(QStringLiteral("s/u1.jpg"), 2000), std::nullopt);
    fixture.add(shot(QStringLiteral("s/u2.jpg"), 2001), std::nullopt);
    fixture.add(shot(QStringLiteral("s/w1.jpg"), 3000), 1.0);
    fixture.add(shot(QStringLiteral("s/w2.jpg"), 3001), 2.0);
    EngineState state = fixture.state(20, 20);
    state.alternateCandidates = { { .id = QStringLiteral("s/u1.jpg"), .group = 1, .priority = 9 } };
    Selection::buildCandidatePool(state);
    protectWeddingCoverage(state);
    EXPECT_EQ(startingWith(state.protectionReasons, QStringLiteral("场景代表")),
        (QHash<QString, QString> {
            { QStringLiteral("s/w2.jpg"), QStringLiteral("场景代表 · 00:50:00–00:50:01 · 共 2 张") } }));
    // The lone photo is a shooting passage of its own.
    EXPECT_EQ(state.protectionReasons.value(QStringLiteral("s/alone.jpg")),
        QStringLiteral("拍摄片段代表 · 00:16:40 · 共 1 张"));
    EXPECT_FALSE(state.chosenIDs.contains(QStringLiteral("s/u1.jpg")));
}

// A ceremony burst of three frames between two frames framed otherwise, the burst's frames alternates that
// only the fill would offer: no step but the ceremony compositions wants them.
EngineState ceremonyBurst(qsizetype target)
{
    EngineFixture fixture;
    fixture.job.rules.quantity = QuantityMode::target;
    fixture.job.rules.fillWithSimilar = true;
    const auto person = [](const QString &path, double time, int step) {
        Photo photo = shot(path, time);
        photo.faces = { Face { .x = 0.4, .y = 0.4, .w = 0.1, .h = 0.15 } };
        for (qsizetype i = 0; i < photo.blocks.size(); ++i)
            photo.blocks[i] = 100 + (i < 96 ? -step : step);
        return photo;
    };
    const QList<Topic> ceremony { Topic::ceremony, Topic::solo };
    fixture.add(person(QStringLiteral("c/before.jpg"), 70, 40), std::nullopt, ceremony);
    for (int i = 0; i < 3; ++i)
        fixture.add(person(QStringLiteral("c/b%1.jpg").arg(i), 100 + 0.5 * i, 0), std::nullopt, ceremony);
    fixture.add(person(QStringLiteral("c/after.jpg"), 121, 40), std::nullopt, ceremony);
    EngineState state = fixture.state(target, target);
    for (int i = 0; i < 3; ++i)
        state.alternateCandidates.append(
            { .id = QStringLiteral("c/b%1.jpg").arg(i), .group = i + 1, .priority = i == 1 ? 2.0 : 1.0 });
    Selection::buildCandidatePool(state);
    return state;
}

TEST(WeddingCoverageProtection, CeremonyCompositionsFromATargetOf25)
{
    EngineState state = ceremonyBurst(25);
    protectWeddingCoverage(state);
    EXPECT_EQ(state.protectionReasons,
        (QHash<QString, QString> { { QStringLiteral("c/b1.jpg"),
            QStringLiteral("仪式连拍前后构图不同 · 00:01:40–00:01:41 · 共 3 张") } }));

    state = ceremonyBurst(24);
    protectWeddingCoverage(state);
    EXPECT_TRUE(state.protectionReasons.isEmpty());
}

} // namespace
