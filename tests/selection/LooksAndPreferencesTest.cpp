/*
 * Runs two picking passes over small hand-built jobs and checks what each leaves in the engine
 * state. protectLooks writes a keep proposal with a reason for one photo per look folder, while
 * preferSubjects records its reasons in protectionReasons; both also add the photo to chosenIDs. A
 * test sets up job, rules and decisions on an EngineFixture first, then calls state() with a
 * target and a limit, then runs one pass on the result. The table-driven tests build a new fixture
 * for each row, so no row sees another's changes.
 */
#include "EngineFixtures.h"

#include "selection/LookPicks.h"
#include "selection/PreferencePicks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using Selection::EngineState;

// A portrait job of two looks, each with two candidates; the better one of each look ranks second.
EngineFixture twoLooks()
{
    EngineFixture fixture;
    fixture.job.shootingType = ShootingType::portrait;
    // The folders differ in depth, which lets the reason text show that only the last folder names
    // the look.
    fixture.job.lookFolders = QList<QString> { QStringLiteral("day/Look1"), QStringLiteral("Look2") };
    fixture.add(shot(QStringLiteral("day/Look1/a.jpg"), 0), 1.0);
    fixture.add(shot(QStringLiteral("day/Look1/b.jpg"), 1), 3.0);
    fixture.add(shot(QStringLiteral("Look2/c.jpg"), 2), 1.0);
    fixture.add(shot(QStringLiteral("Look2/d.jpg"), 3), 2.0);
    // This photo has the highest priority of the five, but Look20 is not a listed look; matching
    // by bare text prefix would let it take the place of d.jpg for Look2.
    fixture.add(shot(QStringLiteral("Look20/e.jpg"), 4), 9.0);
    return fixture;
}

// Keyed by photo id, so comparisons do not depend on the order of the proposals. On the way it
// also checks that each proposal is a keep with main unset.
std::map<QString, QString> reasons(const EngineState &state)
{
    std::map<QString, QString> found;
    for (const auto &[id, proposal] : state.proposals) {
        EXPECT_EQ(proposal.state, ProposalState::keep) << id.toStdString();
        EXPECT_FALSE(proposal.main);
        found.emplace(id, proposal.reason);
    }
    return found;
}

TEST(LookPicks, EachLookGetsItsBestCandidateNamedByItsLastFolder)
{
    EngineState state = twoLooks().state(10, 10);
    Selection::protectLooks(state);
    EXPECT_EQ(reasons(state),
        (std::map<QString, QString> {
            { QStringLiteral("day/Look1/b.jpg"), QStringLiteral("造型保底 · Look1") },
            { QStringLiteral("Look2/d.jpg"), QStringLiteral("造型保底 · Look2") } }));
    EXPECT_EQ(state.chosenIDs.size(), 2);
}

TEST(LookPicks, ConfirmedLooksTypesAndTheLimit)
{
    struct Case {
        const char *name;
        std::function<void(EngineFixture &)> change;
        qsizetype limit;
        QList<QString> picked;
    };
    const QString b = QStringLiteral("day/Look1/b.jpg");
    const QString d = QStringLiteral("Look2/d.jpg");
    // With no change and enough room the pass picks b and d. A row loses a pick when a decision
    // already covers the look or when the limit leaves no room: ten keeps against a limit of 10
    // give nothing, and a limit of 1 gives only b, because Look1 is listed first.
    const Case cases[] = {
        { "a confirmed readable photo covers its look",
            [](EngineFixture &f) {
                f.add(shot(QStringLiteral("day/Look1/k.jpg"), 5), std::nullopt);
                f.job.decisions[QStringLiteral("day/Look1/k.jpg")] = ManualChoice::keep;
            },
            10, { d } },
        { "a confirmed unreadable photo does not",
            [](EngineFixture &f) {
                Photo broken = shot(QStringLiteral("day/Look1/k.jpg"), 5);
                broken.error = QStringLiteral("无法读取");
                f.add(broken, std::nullopt);
                f.job.decisions[broken.path] = ManualChoice::keep;
            },
            10, { b, d } },
        { "a confirmed id without a record covers its look",
            [](EngineFixture &f) { f.job.decisions[QStringLiteral("Look2/gone.jpg")] = ManualChoice::keep; },
            10, { b } },
        { "a limit of 1: the first look in list order", [](EngineFixture &) {}, 1, { b } },
        { "a cap reached", [](EngineFixture &f) { f.addKeeps(10); }, 10, {} },
        { "a wedding runs no looks", [](EngineFixture &f) { f.job.shootingType.reset(); }, 10, {} },
        { "an empty list of looks", [](EngineFixture &f) { f.job.lookFolders = QList<QString> {}; }, 10, {} },
        { "no list of looks", [](EngineFixture &f) { f.job.lookFolders.reset(); }, 10, {} },
        { "looks that match no photo",
            [](EngineFixture &f) {
                // The parent folder "day" takes in day/Look1, so b.jpg is picked for it, while
                // "Look" is only a text prefix of Look2 and Look20 and gets nothing.
                f.job.lookFolders = QList<QString> { QStringLiteral("day"), QStringLiteral("Look") };
            },
            10, { QStringLiteral("day/Look1/b.jpg") } },
    };
    for (const Case &c : cases) {
        EngineFixture fixture = twoLooks();
        c.change(fixture);
        EngineState state = fixture.state(2, c.limit);
        Selection::protectLooks(state);
        QList<QString> picked;
        for (const auto &[id, proposal] : state.proposals)
            picked.append(id);
        // Both lists are sorted so that a row checks which photos were picked and not their order.
        // The expected list is copied because the row is const.
        QList<QString> expected = c.picked;
        std::ranges::sort(expected);
        std::ranges::sort(picked);
        EXPECT_EQ(picked, expected) << c.name;
    }
}

TEST(PreferencePicks, PreferredTopicsInTagOrder)
{
    Rules rules;
    EXPECT_TRUE(Selection::preferredTopics({ Topic::bride, Topic::doubleExposure }, rules).isEmpty());
    // The result follows the order of the tags passed in, so groom comes before bride here. Venue
    // has no entry and doubleExposure is set to fewer, so both drop out.
    rules.subjectPreferences = std::map<Topic, DetailMode> { { Topic::groom, DetailMode::more },
        { Topic::bride, DetailMode::more }, { Topic::doubleExposure, DetailMode::fewer } };
    EXPECT_EQ(Selection::preferredTopics(
                  { Topic::groom, Topic::venue, Topic::bride, Topic::doubleExposure }, rules),
        (QList<Topic> { Topic::groom, Topic::bride }));
    rules.doubleExposure = CreativeMode::prefer; // preferred whatever its own subject preference
    EXPECT_EQ(Selection::preferredTopics({ Topic::doubleExposure, Topic::bride }, rules),
        (QList<Topic> { Topic::doubleExposure, Topic::bride }));
}

// Target 30 with 21 photos kept by decision; six candidates, five of them showing the groom.
EngineFixture preferredGroom()
{
    EngineFixture fixture;
    fixture.addKeeps(21);
    // The best priority of the six, yet it must never be picked by this pass, since venue is not a
    // preferred topic.
    fixture.add(shot(QStringLiteral("p/other.jpg"), 0), 9.0, { Topic::venue });
    // Priorities run 5, 4, 3, 2, 1, so the best groom photos are g0, g1 and g2.
    for (int i = 0; i < 5; ++i)
        fixture.add(
            shot(QStringLiteral("p/g%1.jpg").arg(i), 10 * i), 5.0 - i, { Topic::bride, Topic::groom });
    fixture.job.rules.subjectPreferences = std::map<Topic, DetailMode> { { Topic::groom, DetailMode::more },
        { Topic::bride, DetailMode::more } };
    return fixture;
}

TEST(PreferencePicks, AThirdOfTheRoomGoesToPreferredSubjects)
{
    // Room 9, budget 21 + 3 = 24: the three best groom photos, each naming both subjects in tag order.
    const QString both = QStringLiteral("按本单要求优先保留 · 新娘、新郎");
    EngineState state = preferredGroom().state(30, 40);
    Selection::preferSubjects(state);
    EXPECT_EQ(state.protectionReasons,
        (QHash<QString, QString> { { QStringLiteral("p/g0.jpg"), both }, { QStringLiteral("p/g1.jpg"), both },
            { QStringLiteral("p/g2.jpg"), both } }));

    // A photo chosen earlier is refused and keeps its reason (and counts: room 8, budget 22 + 3).
    state = preferredGroom().state(30, 40);
    // The reason and the chosen id are set together, as the pass itself leaves them for a pick. A
    // third of the room of 8 is 2.67 and three photos are still added, so the fraction is not cut
    // off.
    state.protectionReasons.insert(QStringLiteral("p/g0.jpg"), QStringLiteral("环节保底 · 仪式"));
    state.chosenIDs.insert(QStringLiteral("p/g0.jpg"));
    Selection::preferSubjects(state);
    EXPECT_EQ(state.protectionReasons,
        (QHash<QString, QString> { { QStringLiteral("p/g0.jpg"), QStringLiteral("环节保底 · 仪式") },
            { QStringLiteral("p/g1.jpg"), both }, { QStringLiteral("p/g2.jpg"), both },
            { QStringLiteral("p/g3.jpg"), both } }));
}

TEST(PreferencePicks, RunsOnlyWhenSomethingIsPreferredAndThereIsRoom)
{
    struct Case {
        const char *name;
        std::function<void(EngineFixture &)> change;
        qsizetype target;
        qsizetype chosen;
    };
    // With 21 keeps, a target of 30 leaves room 9 and three picks, a target of 21 leaves none, and
    // a target of 22 leaves room 1, where a third would be less than one photo but one is still
    // picked.
    const Case cases[] = {
        { "more of two subjects", [](EngineFixture &) {}, 30, 3 },
        { "fewer and normal only",
            [](EngineFixture &f) {
                f.job.rules.subjectPreferences
                    = std::map<Topic, DetailMode> { { Topic::groom, DetailMode::fewer },
                          { Topic::bride, DetailMode::normal } };
            },
            30, 0 },
        { "double exposures preferred",
            [](EngineFixture &f) {
                f.job.rules.subjectPreferences.reset();
                f.job.rules.doubleExposure = CreativeMode::prefer;
                // This replaces the whole topic list of g4, so it is the one photo with a
                // preferred topic, and one pick results although the budget would allow three. The
                // map must already be set when it is dereferenced.
                f.job.manualTopics->insert_or_assign(
                    QStringLiteral("p/g4.jpg"), QList { Topic::doubleExposure });
            },
            30, 1 },
        { "delivered count at the target", [](EngineFixture &) {}, 21, 0 },
        { "room 1: one more", [](EngineFixture &) {}, 22, 1 },
    };
    for (const Case &c : cases) {
        EngineFixture fixture = preferredGroom();
        c.change(fixture);
        // The limit of 40 stays above every target, so the room is the target less the 21 keeps.
        EngineState state = fixture.state(c.target, 40);
        Selection::preferSubjects(state);
        EXPECT_EQ(state.chosenIDs.size(), c.chosen) << c.name;
        EXPECT_EQ(state.protectionReasons.size(), c.chosen) << c.name;
    }
}

} // namespace
