#pragma once

#include "library/ProjectSummary.h"

#include <QList>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class JsonIn;

// The content of "project-library.json": the projects in library order and the one opened last. Private
// to the library; nothing outside it reads the catalog.
namespace ProjectLibrary {

// One project: its row and the generation that names its current job file.
struct Entry {
    ProjectSummary summary;
    QUuid generation;

    bool operator==(const Entry &) const = default;
};

struct Catalog {
    std::optional<QUuid> active; // the project opened last
    QList<Entry> entries; // a project keeps its place once it has one; ids are unique

    bool operator==(const Catalog &) const = default;
};

// {"active": UUID (left out when none), "entries": [{"summary": {...}, "generation": UUID}, ...]}
nlohmann::json toJson(const Catalog &catalog);
// "entries" and each entry's two keys are required; unknown keys are ignored.
Catalog readCatalogDocument(const JsonIn &in);

} // namespace ProjectLibrary
