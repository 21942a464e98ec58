#pragma once

#include "model/ShootingType.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

class JsonIn;

// The shooting type suggested for a project at import, with the sentence shown beside the suggestion.
// Both keys are required when read.
struct TypeSuggestion {
    ShootingType type = ShootingType::general;
    QString reason;

    bool operator==(const TypeSuggestion &) const = default;
};

nlohmann::json toJson(const TypeSuggestion &suggestion);
TypeSuggestion readTypeSuggestion(const JsonIn &in);
