/*
 * Checks the rules preset of each listed shooting type against a table. For every row a default
 * Rules object is built up to the expected preset and compared whole, so a preset that also
 * changes some other field fails too.
 */
#include "workspace/RulesPreset.h"

#include <gtest/gtest.h>

namespace {

TEST(RulesPreset, EveryTypeHasItsRow)
{
    constexpr QualityMode I = QualityMode::ignore, R = QualityMode::review, E = QualityMode::exclude;
    // Six of the eleven rows share these rules, so a change here moves the expectation for all
    // six.
    const QualityRules people { R, E, R, E };
    const struct {
        ShootingType type;
        std::optional<bool> inspectGroupFaces;
        int sameAngleLimit;
        std::optional<QualityRules> technical;
    } rows[] = {
        { ShootingType::wedding, true, 2, people },
        { ShootingType::weddingPortrait, false, 2, people },
        { ShootingType::portrait, false, 2, people },
        { ShootingType::family, true, 2, people },
        { ShootingType::child, false, 2, people },
        { ShootingType::event, true, 2, people },
        { ShootingType::commerce, std::nullopt, 2, std::nullopt },
        { ShootingType::animal, std::nullopt, 0, QualityRules { I, R, R, E } },
        { ShootingType::plant, std::nullopt, 2, std::nullopt },
        { ShootingType::landscape, std::nullopt, 1, QualityRules { I, E, R, E } },
        { ShootingType::general, std::nullopt, 2, std::nullopt },
    };
    for (const auto &row : rows) {
        // Everything but the type's own three settings is the default rules' with two switches on.
        Rules expected;
        expected.normalizeSceneScores = true;
        expected.useExplicitSwaps = true;
        // The empty optionals are assigned as well: for commerce the preset must hold no value
        // here.
        expected.inspectGroupFaces = row.inspectGroupFaces;
        expected.sameAngleLimit = row.sameAngleLimit;
        expected.technicalRules = row.technical;
        // Expectations do not stop the test, so the rows after a wrong one are still checked.
        EXPECT_EQ(rulesPreset(row.type), expected) << rawValue(row.type).toStdString();
        EXPECT_TRUE(rulesPreset(row.type).valid());
    }
}

} // namespace
