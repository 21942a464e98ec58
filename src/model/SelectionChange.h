#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class JsonIn;

// One photo whose delivery status moved into or out of the kept photos when the last rescreen replaced
// the selection. `before` and `after` are gallery status texts ("已保留", "已排除", "待复核").
struct SelectionChange {
    QString id; // the photo id
    QString before;
    QString after;
    std::optional<QString> reference; // the new proposal's comparison reference, when it names one
    QString reason; // the new proposal's reason; empty when the new plan has no proposal for the photo

    bool operator==(const SelectionChange &) const = default;
};

nlohmann::json toJson(const SelectionChange &change);
SelectionChange readSelectionChange(const JsonIn &in);
