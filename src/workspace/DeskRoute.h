#pragma once

#include "model/ShootingType.h"

#include <QUuid>

#include <optional>

// The window's page: the start page, the project library (all projects, or those of one shooting type),
// or one project (its setup page before the scan, its review page after). Two routes are equal when they
// have the same case and equal payloads; the constructors keep the other case's payload empty, so the
// field-by-field equality is exactly that.
//
// Thread contract: a plain value.
struct DeskRoute {
    enum class Kind { home, library, project };

    Kind kind = Kind::home;
    std::optional<ShootingType> libraryType; // only for `library`: the type shown, none for all projects
    QUuid project; // only for `project`: the open project's id

    static DeskRoute home() { return {}; }
    static DeskRoute library(std::optional<ShootingType> type = std::nullopt)
    {
        return { Kind::library, type, QUuid() };
    }
    static DeskRoute projectPage(const QUuid &id) { return { Kind::project, std::nullopt, id }; }

    bool isProject() const { return kind == Kind::project; }

    bool operator==(const DeskRoute &) const = default;
};
