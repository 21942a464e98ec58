#pragma once

#include "model/RuleModes.h"
#include "model/Topic.h"
#include "model/WeddingMoment.h"
#include "model/WeddingSection.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>

class JsonIn;

// Where each kind of technical fault sends a photo; one mode per TechnicalIssue except `unreadable`.
struct QualityRules {
    QualityMode eyes = QualityMode::automatic; // closed or blinking eyes
    QualityMode focus = QualityMode::automatic; // missed focus and camera shake
    QualityMode exposure = QualityMode::automatic; // blown highlights and crushed shadows
    QualityMode misfire = QualityMode::automatic; // empty or accidental frames

    bool operator==(const QualityRules &) const = default;
};

// The photographer's selection rules of one job, as set: every consumer works on the effective rules
// (these after the note is interpreted). Eight fields always have a value; the optional ones are absent
// until the photographer sets them, and each reader applies its own fallback. The record neither clamps
// nor rejects a value: `valid` reports what is out of range.
//
// Equality covers all 26 fields; maps compare by content, and an empty map differs from an absent one.
struct Rules {
    QuantityMode quantity = QuantityMode::unlimited;
    int count = 600; // the target, the lower bound of a range or the cap
    int upper = 650; // the upper bound of a range
    CreativeMode blur = CreativeMode::standard;
    CreativeMode bw = CreativeMode::standard;
    bool bothVersions = false; // deliver colour and black-and-white versions of a frame together
    DetailMode details = DetailMode::normal;
    QString note;

    std::optional<bool> usesNote; // absent counts as yes
    std::optional<int> burstLimit;
    std::optional<bool> fillWithSimilar;
    std::optional<bool> normalizeSceneScores;
    std::optional<bool> useExplicitSwaps;
    std::optional<int> concurrentReads;
    std::optional<bool> inspectGroupFaces;
    std::optional<int> sameAngleLimit;
    std::optional<int> formalGroupLimit;
    std::optional<int> weddingMinimum;
    std::optional<std::map<WeddingMoment, int>> momentMinimums;
    std::optional<std::map<Topic, int>> topicMinimums;
    std::optional<std::map<WeddingSection, int>> sectionMinimums;
    std::optional<QualityRules> technicalRules;
    std::optional<DetailMode> emptyScenes;
    std::optional<std::map<Topic, DetailMode>> subjectPreferences;
    std::optional<CreativeMode> doubleExposure;
    std::optional<CreativeMode> highKey;

    // Whether the limits and minimums are in range and the quantity is complete enough to run a
    // selection. Carries no message: each caller words its own refusal.
    bool valid() const;
    // How `kept` photos compare with the quantity ("比目标多 12 张"), or nothing when they fit.
    std::optional<QString> countNotice(int kept) const;
    // The short label of the quantity: "不限", "目标 600 张", "500–650 张" or "最多 300 张".
    QString quantityLabel() const;

    // The defaults behind the optional fields.
    QualityRules quality() const;
    int maxPerAngle() const;
    int minimum(WeddingMoment moment) const;
    int minimumPerMoment() const;

    bool operator==(const Rules &) const = default;
};

nlohmann::json toJson(const QualityRules &rules);
QualityRules readQualityRules(const JsonIn &in);

nlohmann::json toJson(const Rules &rules);
Rules readRules(const JsonIn &in);
