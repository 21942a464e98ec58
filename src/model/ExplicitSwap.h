#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

class JsonIn;

// The photographer's choice of one photo over another: `chosen` was put in where `other` was kept.
// Both keys are required when read.
struct ExplicitSwap {
    QString chosen; // photo id
    QString other; // photo id

    bool operator==(const ExplicitSwap &) const = default;
};

nlohmann::json toJson(const ExplicitSwap &swap);
ExplicitSwap readExplicitSwap(const JsonIn &in);
