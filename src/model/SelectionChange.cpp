/*
 * Converts one selection change to and from JSON under matching keys; `reference` is the only
 * field that may be absent, so it alone goes through the optional helpers.
 */
#include "model/SelectionChange.h"

#include "model/Json.h"

nlohmann::json toJson(const SelectionChange &change)
{
    nlohmann::json out = {
        { "id", toJson(change.id) },
        { "before", toJson(change.before) },
        { "after", toJson(change.after) },
        { "reason", toJson(change.reason) },
    };
    putOptional(out, "reference", change.reference);
    return out;
}

SelectionChange readSelectionChange(const JsonIn &in)
{
    return SelectionChange {
        .id = in.get<QString>("id"),
        .before = in.get<QString>("before"),
        .after = in.get<QString>("after"),
        .reference = in.getOptional<QString>("reference"),
        .reason = in.get<QString>("reason"),
    };
}
