#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>

class JsonIn;

// An ordered group of photos compared together: a burst or a set of similar frames. Its identity is
// `id`; other records key notes and limits by it. A new group gets a fresh random id.
struct PhotoGroup {
    QUuid id = QUuid::createUuid();
    QList<QString> photos; // photo ids, in their order in the group

    bool operator==(const PhotoGroup &) const = default;
};

nlohmann::json toJson(const PhotoGroup &group);
PhotoGroup readPhotoGroup(const JsonIn &in);
