#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>

class JsonIn;

// One person of a portrait job, suggested from face feature prints or made by the photographer.
// All four keys are written and all four are required when read.
struct PeopleGroup {
    QUuid id = QUuid::createUuid();
    QString name; // "人物建议 " and the group's number for suggested groups
    QList<QString> photos; // photo ids of the members
    bool confirmed = false; // true once the photographer has changed the group

    bool operator==(const PeopleGroup &) const = default;
};

nlohmann::json toJson(const PeopleGroup &group);
PeopleGroup readPeopleGroup(const JsonIn &in);
