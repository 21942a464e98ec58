/*
 * Starts from a default-constructed `Rules`, sets what all types share, then lets the switch
 * override or add the per-type values. Whatever is not assigned here keeps the default of `Rules`.
 */
#include "workspace/RulesPreset.h"

namespace {

// Eyes, focus, exposure, misfire.
constexpr QualityRules people { QualityMode::review, QualityMode::exclude, QualityMode::review,
    QualityMode::exclude };

} // namespace

Rules rulesPreset(ShootingType type)
{
    Rules rules;
    rules.normalizeSceneScores = true;
    rules.useExplicitSwaps = true;
    // Holds for every type whose case leaves it alone; animal replaces it with 0 and landscape
    // with 1.
    rules.sameAngleLimit = 2;
    // Without a default label the compiler can warn when a new shooting type has no case; such a
    // type would get the shared values only.
    switch (type) {
    case ShootingType::wedding:
    case ShootingType::family:
    case ShootingType::event:
        rules.inspectGroupFaces = true;
        rules.technicalRules = people;
        break;
    case ShootingType::weddingPortrait:
    case ShootingType::portrait:
    case ShootingType::child:
        rules.inspectGroupFaces = false;
        rules.technicalRules = people;
        break;
    case ShootingType::animal:
        rules.sameAngleLimit = 0;
        rules.technicalRules = QualityRules { QualityMode::ignore, QualityMode::review, QualityMode::review,
            QualityMode::exclude };
        break;
    case ShootingType::landscape:
        rules.sameAngleLimit = 1;
        rules.technicalRules = QualityRules { QualityMode::ignore, QualityMode::exclude, QualityMode::review,
            QualityMode::exclude };
        break;
    // These keep the shared values alone: `inspectGroupFaces` and `technicalRules` stay as `Rules`
    // initialises them.
    case ShootingType::commerce:
    case ShootingType::plant:
    case ShootingType::general:
        break;
    }
    return rules;
}
