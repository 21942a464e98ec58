/*
 * Converts a swap to a JSON object and back; writer and reader share two key names, which must
 * change together.
 */
#include "model/ExplicitSwap.h"

#include "model/Json.h"

nlohmann::json toJson(const ExplicitSwap &swap)
{
    return { { "chosen", toJson(swap.chosen) }, { "other", toJson(swap.other) } };
}

ExplicitSwap readExplicitSwap(const JsonIn &in)
{
    return ExplicitSwap { .chosen = in.get<QString>("chosen"), .other = in.get<QString>("other") };
}
