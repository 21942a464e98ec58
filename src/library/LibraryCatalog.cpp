/*
 * Turns the catalog into JSON and back; the two functions must agree on key names, since a
 * mismatched entry key makes the next read throw.
 */
#include "library/LibraryCatalog.h"

#include "model/Json.h"

namespace ProjectLibrary {

nlohmann::json toJson(const Catalog &catalog)
{
    nlohmann::json entries = nlohmann::json::array();
    for (const Entry &entry : catalog.entries)
        entries.push_back(
            { { "summary", toJson(entry.summary) }, { "generation", ::toJson(entry.generation) } });
    nlohmann::json out = { { "entries", std::move(entries) } };
    putOptional(out, "active", catalog.active);
    return out;
}

Catalog readCatalogDocument(const JsonIn &in)
{
    // Ids are taken as they stand; it is store that keeps them unique, by overwriting the entry
    // whose id matches.
    return Catalog {
        .active = in.getOptional<QUuid>("active"),
        .entries = in.at("entries").list([](const JsonIn &entry) {
            return Entry { .summary = readProjectSummary(entry.at("summary")),
                .generation = entry.get<QUuid>("generation") };
        }),
    };
}

} // namespace ProjectLibrary
