/*
 * Looks a label up in a fixed table and lets the row it falls in decide which topics follow. The
 * table only groups labels that share a rule; the confidence limits and the conditions on faces
 * and shooting type sit in the switch. A new label for an existing rule therefore needs only a
 * table entry, while a new rule needs a row value, a table row and a case.
 */
#include "analysis/InspectLabelTopics.h"

#include <QStringList>

#include <algorithm>

namespace Intake {

namespace {

enum class Row { bride, groom, bridesmaid, ceremony, tableDetails, decor, audience, play, room, outdoors };

struct LabelRow {
    Row row;
    QStringList labels;
};

const QList<LabelRow> &rows()
{
    // Built on the first call and only read afterwards, so concurrent callers can share it.
    static const QList<LabelRow> table = {
        { Row::bride, { "bride" } },
        { Row::groom, { "groom" } },
        { Row::bridesmaid, { "bridesmaid" } },
        { Row::ceremony, { "ceremony" } },
        { Row::tableDetails, { "jewelry", "bouquet", "tableware", "wedding_cake" } },
        { Row::decor, { "flower_arrangement", "decoration" } },
        { Row::audience, { "audience", "spectator" } },
        { Row::play, { "playing", "playground" } },
        { Row::room,
            { "building", "interior_room", "dining_room", "living_room", "bedroom", "interior_shop" } },
        { Row::outdoors, { "forest", "garden", "park", "beach", "mountain", "lawn", "sky" } },
    };
    return table;
}

} // namespace

QList<Topic> labelTableTopics(const QString &label, float c, ShootingType type, const QList<Face> &faces)
{
    // The match is exact and case-sensitive, and the first row naming the label wins.
    const auto found = std::find_if(
        rows().begin(), rows().end(), [&](const LabelRow &r) { return r.labels.contains(label); });
    if (found == rows().end())
        return {};
    const bool noFaces = faces.isEmpty();
    QList<Topic> topics;
    switch (found->row) {
    case Row::bride:
        if (c >= 0.68f)
            topics << Topic::bride;
        break;
    case Row::groom:
        if (c >= 0.68f)
            topics << Topic::groom;
        break;
    case Row::bridesmaid:
        if (c >= 0.68f)
            topics << Topic::bridesmaid;
        break;
    case Row::ceremony:
        if (c >= 0.65f)
            topics << Topic::ceremony;
        break;
    case Row::tableDetails:
        if (c >= 0.4f && noFaces)
            topics << Topic::still << Topic::details << Topic::weddingDetails;
        break;
    case Row::decor:
        // The two limits are independent: without faces, 0.5 gives only decor and 0.6 gives decor
        // and still.
        if (c >= 0.48f)
            topics << Topic::decor;
        if (c >= 0.58f && noFaces)
            topics << Topic::still;
        break;
    case Row::audience:
        if (type == ShootingType::event && c >= 0.65f)
            topics << Topic::audience;
        break;
    case Row::play:
        if ((type == ShootingType::family || type == ShootingType::child) && !noFaces && c >= 0.65f)
            topics << Topic::play;
        break;
    // The tests below add up. An interior_room at 0.7 with a single face of height 0.1 gives
    // environment, indoor, venue and environmentalPortrait; with a face height of 0.2 the venue
    // drops out.
    case Row::room: {
        if (c >= 0.5f)
            topics << Topic::environment;
        if (label != QLatin1String("building") && c >= 0.58f)
            topics << Topic::indoor;
        const bool largeFace
            = std::any_of(faces.begin(), faces.end(), [](const Face &f) { return f.h >= 0.11; });
        if (c >= 0.68f && !largeFace)
            topics << Topic::venue;
        // The size test comes first, so front() is never called on an empty list.
        if (c >= 0.6f && faces.size() == 1 && faces.front().h >= 0.07 && faces.front().h <= 0.24)
            topics << Topic::environmentalPortrait;
        break;
    }
    case Row::outdoors:
        if (c >= 0.6f)
            topics << Topic::outdoor;
        break;
    }
    return topics;
}

} // namespace Intake
