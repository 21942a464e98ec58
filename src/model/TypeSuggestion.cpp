/*
 * Converts a type suggestion to and from a two-key JSON object; both functions must use the same
 * key names.
 */
#include "model/TypeSuggestion.h"

#include "model/Json.h"

nlohmann::json toJson(const TypeSuggestion &suggestion)
{
    return { { "type", toJson(suggestion.type) }, { "reason", toJson(suggestion.reason) } };
}

TypeSuggestion readTypeSuggestion(const JsonIn &in)
{
    return TypeSuggestion { .type = in.get<ShootingType>("type"), .reason = in.get<QString>("reason") };
}
