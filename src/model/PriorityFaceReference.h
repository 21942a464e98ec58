#pragma once

#include "model/Face.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

class JsonIn;

// The photographer's mark that a face belongs to a priority person: the photo it was marked on and a
// full copy of the face record as it was then. Equal when the photo ids and the faces are equal.
struct PriorityFaceReference {
    QString photoID;
    Face face;

    bool operator==(const PriorityFaceReference &) const = default;
};

nlohmann::json toJson(const PriorityFaceReference &reference);
PriorityFaceReference readPriorityFaceReference(const JsonIn &in);
