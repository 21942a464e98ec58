/*
 * Hashes an AnimalSubject and carries it to and from JSON. The writer and the reader share the
 * same eight keys, so a new field has to be added to both or it is lost on a round trip, while the
 * defaulted equality picks it up by itself.
 */
#include "model/AnimalSubject.h"

#include "model/Json.h"

#include <QHashFunctions>

size_t qHash(const AnimalSubject &subject, size_t seed) noexcept
{
    // Absent optionals hash apart from every present value through the leading flag.
    return qHashMulti(seed, subject.kind, subject.x, subject.y, subject.w, subject.h, subject.confidence,
        subject.detail.has_value(), subject.detail.value_or(0), subject.clippedEdge.has_value(),
        subject.clippedEdge.value_or(false));
}

nlohmann::json toJson(const AnimalSubject &subject)
{
    nlohmann::json out = {
        { "kind", toJson(subject.kind) },
        { "x", subject.x },
        { "y", subject.y },
        { "w", subject.w },
        { "h", subject.h },
        { "confidence", subject.confidence },
    };
    putOptional(out, "detail", subject.detail);
    putOptional(out, "clippedEdge", subject.clippedEdge);
    return out;
}

AnimalSubject readAnimalSubject(const JsonIn &in)
{
    // Designated initialisers must follow the declaration order of the struct, so reordering its
    // fields means reordering these lines.
    return AnimalSubject {
        .kind = in.get<QString>("kind"),
        .x = in.get<double>("x"),
        .y = in.get<double>("y"),
        .w = in.get<double>("w"),
        .h = in.get<double>("h"),
        .confidence = in.get<double>("confidence"),
        .detail = in.getOptional<double>("detail"),
        .clippedEdge = in.getOptional<bool>("clippedEdge"),
    };
}
