#pragma once

#include "delivery/XMPLabelPreset.h"
#include "model/FinderColor.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The XMP packet that carries a photo's star rating and colour label to Adobe Bridge and Lightroom
// Classic, for RAW sidecars and JPEG headers. Without existing XMP it builds a fresh packet; with one it
// changes only the properties it owns (xmp:Rating, xmp:Label, xmp:MetadataDate, xmp:ModifyDate) and
// keeps every other byte. The XML parser only inspects (XMPDescription.h); the text is edited at the
// positions found, never re-serialised, and each edit is parsed again to verify it. What can't be
// edited that way is refused with CullError "已有 XMP 的结构无法无损更新，请在修图软件中核对评级。";
// a body that is not well-formed passes on the parser's own error (ExportXMP::XMLParseError). Nothing
// partial is ever returned.
//
// Thread contract: pure and re-entrant; no file access.
namespace ExportXMP {

// The xpacket wrapper split off a packet: the begin instruction with the white space around it, the
// end instruction with the white space around it, and what lies between. A part not found is empty.
struct XPacket {
    QString prefix;
    QString body;
    QString suffix;
};

XPacket stripXPacket(const QString &text);

// One owned property: its local name in the xmp namespace and its value, unescaped.
struct Property {
    QString name;
    QString value;
};

// The update's timestamp for `now`: to the second, in Asia/Shanghai (+08:00), or in the system's zone
// when that zone is unknown ("2025-03-08T14:05:09+08:00").
QString timestamp(const QDateTime &now);

// The properties an update writes, in order: Rating (-1 as the reject, 1 to 5 as stars; 0, other values
// and none write none), Label (the colour's label under the preset, when it has one), then MetadataDate
// and ModifyDate, both `stamp`.
QList<Property> properties(std::optional<int> rating, std::optional<FinderColor> color,
    XMPLabelPreset labelPreset, const QString &stamp);

// The body with the property set on the description about the current resource: its attribute
// rewritten as name="value", else its one plain-text element's text replaced, else an attribute
// inserted at the end of the description's start tag (with a declaration of the "xmp" prefix when none
// is in scope). Throws the refusal or the parser's error.
QString withProperty(const QString &body, const Property &property);

// The complete new content for `data` (the existing packet or sidecar, or none for a fresh packet).
// Rating -1 is written as the reject "-1", 1 to 5 as stars; 0, other values and none leave any existing
// rating. The colour's label under the preset is written when it has one. Both dates are
// `timestamp(now)`.
QByteArray updated(const std::optional<QByteArray> &data, std::optional<int> rating,
    std::optional<FinderColor> color, XMPLabelPreset labelPreset,
    const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace ExportXMP
