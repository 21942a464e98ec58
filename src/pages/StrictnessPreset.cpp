/*
 * Holds the strictness presets as a fixed table and converts between a preset and the rules it
 * stands for. applyPreset writes a row into the rules, and currentPreset goes the other way by
 * comparing stored rules with each preset's row for the type. Lookup is by position, so the
 * table's order has to follow the enumerators of both StrictnessPreset and ShootingType.
 */
#include "pages/StrictnessPreset.h"

#include "model/ShootingTypeCapabilities.h"

namespace {

using enum QualityMode;
using enum ShootingType;
using P = StrictnessPreset;

// Eyes, focus, exposure, misfire; then the same-angle limit.
const StrictnessRow rows[] = {
    { P::loose, wedding, { review, review, review, review }, 3 },
    { P::loose, weddingPortrait, { review, review, review, review }, 3 },
    { P::loose, portrait, { review, review, review, review }, 3 },
    { P::loose, family, { review, review, review, review }, 3 },
    { P::loose, child, { review, review, review, review }, 3 },
    { P::loose, event, { review, review, review, review }, 3 },
    { P::loose, commerce, { ignore, review, review, review }, std::nullopt },
    { P::loose, animal, { ignore, review, review, review }, std::nullopt },
    { P::loose, plant, { ignore, review, review, review }, std::nullopt },
    { P::loose, landscape, { ignore, review, review, review }, 3 },
    { P::loose, general, { review, review, review, review }, 3 },

    { P::standard, wedding, { review, exclude, review, exclude }, 2 },
    { P::standard, weddingPortrait, { review, exclude, review, exclude }, 2 },
    { P::standard, portrait, { review, exclude, review, exclude }, 2 },
    { P::standard, family, { review, exclude, review, exclude }, 2 },
    { P::standard, child, { review, exclude, review, exclude }, 2 },
    { P::standard, event, { review, exclude, review, exclude }, 2 },
    { P::standard, commerce, { ignore, exclude, review, exclude }, std::nullopt },
    { P::standard, animal, { ignore, review, review, exclude }, std::nullopt },
    { P::standard, plant, { ignore, exclude, review, exclude }, std::nullopt },
    { P::standard, landscape, { ignore, exclude, review, exclude }, 1 },
    { P::standard, general, { review, exclude, review, exclude }, 2 },

    { P::strict, wedding, { exclude, exclude, exclude, exclude }, 1 },
    { P::strict, weddingPortrait, { exclude, exclude, exclude, exclude }, 1 },
    { P::strict, portrait, { exclude, exclude, exclude, exclude }, 1 },
    { P::strict, family, { exclude, exclude, exclude, exclude }, 1 },
    { P::strict, child, { exclude, exclude, exclude, exclude }, 1 },
    { P::strict, event, { exclude, exclude, exclude, exclude }, 1 },
    { P::strict, commerce, { ignore, exclude, exclude, exclude }, std::nullopt },
    { P::strict, animal, { ignore, exclude, exclude, exclude }, std::nullopt },
    { P::strict, plant, { ignore, exclude, exclude, exclude }, std::nullopt },
    { P::strict, landscape, { ignore, exclude, exclude, exclude }, 1 },
    { P::strict, general, { exclude, exclude, exclude, exclude }, 1 },
};

// Whether two sets of technical rules agree where the presets of the type differ.
bool sameDistinction(const QualityRules &a, const QualityRules &b, ShootingType type)
{
    // The modes compared must tell all three presets apart. For people, focus separates loose from
    // standard, and eyes and exposure separate standard from strict, so misfire can be left out.
    // For animal, loose and standard differ in misfire alone (review against exclude), so it has
    // to be compared there.
    if (supportsPeopleEyes(type))
        return a.eyes == b.eyes && a.focus == b.focus && a.exposure == b.exposure;
    return a.focus == b.focus && a.exposure == b.exposure && a.misfire == b.misfire;
}

} // namespace

const QList<StrictnessRow> &strictnessRows()
{
    static const QList<StrictnessRow> list(std::begin(rows), std::end(rows));
    return list;
}

const StrictnessRow &strictnessRow(StrictnessPreset preset, ShootingType type)
{
    const qsizetype types = allCases<ShootingType>().size();
    // Each preset is a block of one row per type. With eleven types, strict (2) begins at row 2 *
    // 11 = 22, and the type's value is added to that. A new shooting type therefore needs a row at
    // the same position in all three blocks, or later lookups return the wrong row or run past the
    // end.
    return rows[static_cast<qsizetype>(preset) * types + static_cast<qsizetype>(type)];
}

Rules applyPreset(Rules rules, StrictnessPreset preset, ShootingType type)
{
    const StrictnessRow &row = strictnessRow(preset, type);
    rules.technicalRules = row.technical;
    // A row without a limit keeps the caller's: strict for commerce leaves a limit of 3 at 3.
    if (row.sameAngleLimit)
        rules.sameAngleLimit = row.sameAngleLimit;
    return rules;
}

std::optional<StrictnessPreset> currentPreset(const Rules &rules, ShootingType type)
{
    if (!rules.technicalRules)
        return std::nullopt;
    for (StrictnessPreset preset : allCases<StrictnessPreset>()) {
        // Rules edited by hand may match no row, which gives no preset. Where eyes are compared,
        // changing misfire alone still reports the same preset.
        if (sameDistinction(*rules.technicalRules, strictnessRow(preset, type).technical, type))
            return preset;
    }
    return std::nullopt;
}
