#pragma once

#include "model/WeddingMoment.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

class JsonIn;

// The photographer's mark that, for one camera, a wedding moment begins at a photo: from that capture
// time on, the camera's photos belong to the moment. `time` is the photo's capture time in seconds since
// 2001-01-01 UTC, compared exactly. All four keys are required when read.
struct MomentAnchor {
    QString id; // the photo id of the photo the anchor was set on
    double time = 0;
    QString camera; // that photo's camera text, possibly empty
    WeddingMoment moment = WeddingMoment::preparation;

    bool operator==(const MomentAnchor &) const = default;
};

nlohmann::json toJson(const MomentAnchor &anchor);
MomentAnchor readMomentAnchor(const JsonIn &in);
