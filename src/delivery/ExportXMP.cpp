#include "delivery/ExportXMP.h"

#include "delivery/XMPDescription.h"

#include <QList>
#include <QRegularExpression>
#include <QTimeZone>

namespace ExportXMP {

namespace {

const QString packetBegin = QStringLiteral("<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n");
const QString packetEnd = QStringLiteral("\n<?xpacket end=\"w\"?>\n");

QRegularExpression pattern(const QString &text)
{
    return QRegularExpression(text, QRegularExpression::UseUnicodePropertiesOption);
}

// The first match of the description's start tag; quoted attribute values may hold ">". The
// repetitions are possessive: each alternative can match in one way only, so the matches are those of
// the plain form, and a long tag neither backtracks nor runs the matcher out of stack.
const QRegularExpression &startTagPattern()
{
    static const QRegularExpression tag
        = pattern(QStringLiteral("<rdf:Description(?=[\\s/>])(?:[^>\"']++|\"[^\"]*+\"|'[^']*+')*+>"));
    return tag;
}

// An XML declaration with the white space after it.
const QRegularExpression &declarationPattern()
{
    static const QRegularExpression declaration = pattern(QStringLiteral("^<\\?xml\\s.*?\\?>\\s*"));
    return declaration;
}

QString escaped(const QString &value)
{
    QString text = value;
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'"', QStringLiteral("&quot;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    return text;
}

// Lines 2 to 9 of a fresh packet; the rating and label are inserted like any missing property.
QString startingBody(const QString &stamp)
{
    return QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Sorvani 2.2\">\n"
                          " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                          "  <rdf:Description rdf:about=\"\"\n"
                          "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                          "    xmp:MetadataDate=\"%1\"\n"
                          "    xmp:ModifyDate=\"%1\"/>\n"
                          " </rdf:RDF>\n"
                          "</x:xmpmeta>")
        .arg(stamp);
}

// The tag with the attribute written `name` set to the value. Quoted values are stepped over whole,
// so a name that appears inside another attribute's value is never taken for the attribute.
QString withAttribute(const QString &tag, const QString &name, const QString &value)
{
    const QRegularExpression attribute = pattern(QStringLiteral("\"[^\"]*\"|'[^']*'|((?<=\\s)")
        + QRegularExpression::escape(name) + QStringLiteral("\\s*=\\s*(?:\"[^\"]*\"|'[^']*'))"));
    QRegularExpressionMatchIterator matches = attribute.globalMatch(tag);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.hasCaptured(1)) {
            QString edited = tag;
            return edited.replace(
                match.capturedStart(1), match.capturedLength(1), name + QStringLiteral("=\"") + value + u'"');
        }
    }
    refuse();
}

// The body with the one plain-text element `element` holding the value.
QString withElement(const QString &body, const Description::Element &element, const QString &value)
{
    const QString name = QRegularExpression::escape(element.qualifiedName);
    const QRegularExpression plain = pattern(u'<' + name + QStringLiteral("\\s*>[^<]*</") + name + u'>');
    QRegularExpressionMatchIterator matches = plain.globalMatch(body);
    if (!matches.hasNext())
        refuse();
    const QRegularExpressionMatch match = matches.next();
    // The one match must be the description's own element, not a copy in a comment or elsewhere.
    if (matches.hasNext() || match.capturedEnd() != element.end)
        refuse();
    QString edited = body;
    return edited.replace(match.capturedStart(), match.capturedLength(),
        u'<' + element.qualifiedName + u'>' + value + QStringLiteral("</") + element.qualifiedName + u'>');
}

QString withInsertion(
    const QString &tag, const Description &description, const QString &name, const QString &value)
{
    QString insertion;
    const auto bound = description.namespaces.constFind(QStringLiteral("xmp"));
    if (bound == description.namespaces.constEnd())
        insertion = QStringLiteral(" xmlns:xmp=\"") + xmpNamespace + u'"';
    else if (*bound != xmpNamespace)
        refuse();
    insertion += QStringLiteral(" xmp:") + name + QStringLiteral("=\"") + value + u'"';
    QString edited = tag;
    return edited.insert(tag.size() - (tag.endsWith(QStringLiteral("/>")) ? 2 : 1), insertion);
}

// A body with its description as last parsed: each edit's verification parse serves the next edit.
struct Parsed {
    QString body;
    Description description;
};

Parsed applied(const Parsed &current, const Property &property)
{
    const QString &body = current.body;
    const Description &description = current.description;
    const QString value = escaped(property.value);
    const QRegularExpressionMatch tag = startTagPattern().match(body);
    // The edit goes into the first start tag of the text; it must be the description found by the
    // parser, or a value equal to the new one would let another resource's tag change unnoticed.
    if (!tag.hasMatch() || tag.capturedEnd() != description.startTagEnd)
        refuse();

    const QList<Description::Attribute> attributes = description.xmpAttributes(property.name);
    const QList<Description::Element> elements = description.xmpElements(property.name);
    if (attributes.size() + elements.size() > 1)
        refuse();
    QString edited = body;
    if (!attributes.isEmpty()) {
        edited.replace(tag.capturedStart(), tag.capturedLength(),
            withAttribute(tag.captured(), attributes.first().qualifiedName, value));
    } else if (!elements.isEmpty()) {
        edited = withElement(body, elements.first(), value);
    } else {
        edited.replace(tag.capturedStart(), tag.capturedLength(),
            withInsertion(tag.captured(), description, property.name, value));
    }

    Parsed result { edited, ExportXMP::description(edited) };
    if (result.description.xmpValue(property.name) != property.value)
        refuse();
    return result;
}

} // namespace

QString timestamp(const QDateTime &now)
{
    const QTimeZone shanghai(QByteArrayLiteral("Asia/Shanghai"));
    const QDateTime local = shanghai.isValid() ? now.toTimeZone(shanghai) : now.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + (offset < 0 ? u'-' : u'+')
        + QStringLiteral("%1:%2")
              .arg(minutes / 60, 2, 10, QLatin1Char('0'))
              .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QList<Property> properties(
    std::optional<int> rating, std::optional<FinderColor> color, XMPLabelPreset preset, const QString &stamp)
{
    QList<Property> list;
    if (rating && (*rating == -1 || (*rating >= 1 && *rating <= 5)))
        list.append({ QStringLiteral("Rating"), QString::number(*rating) });
    if (color) {
        const std::optional<QString> label = XMPLabelPresets::label(preset, *color);
        if (label && !label->isEmpty())
            list.append({ QStringLiteral("Label"), *label });
    }
    list.append({ QStringLiteral("MetadataDate"), stamp });
    list.append({ QStringLiteral("ModifyDate"), stamp });
    return list;
}

XPacket stripXPacket(const QString &text)
{
    static const QRegularExpression begin = pattern(QStringLiteral("^\\s*<\\?xpacket\\s+begin=.*?\\?>\\s*"));
    static const QRegularExpression end = pattern(QStringLiteral("\\s*<\\?xpacket\\s+end=.*?\\?>\\s*$"));
    XPacket packet;
    QString rest = text;
    const QRegularExpressionMatch prefix = begin.match(rest);
    if (prefix.hasMatch()) {
        packet.prefix = prefix.captured();
        rest.remove(prefix.capturedStart(), prefix.capturedLength());
    }
    const QRegularExpressionMatch suffix = end.match(rest);
    if (suffix.hasMatch()) {
        packet.suffix = suffix.captured();
        rest.remove(suffix.capturedStart(), suffix.capturedLength());
    }
    packet.body = rest;
    return packet;
}

QString withProperty(const QString &body, const Property &property)
{
    return applied({ body, description(body) }, property).body;
}

QByteArray updated(const std::optional<QByteArray> &data, std::optional<int> rating,
    std::optional<FinderColor> color, XMPLabelPreset labelPreset, const QDateTime &now)
{
    const QString stamp = timestamp(now);
    XPacket packet;
    if (!data) {
        packet.body = startingBody(stamp);
    } else {
        if (!data->isValidUtf8())
            refuse();
        const QString text = QString::fromUtf8(*data);
        // Refused before any parsing, so no declared entity is ever expanded or fetched.
        if (text.contains(QStringLiteral("<!DOCTYPE"), Qt::CaseInsensitive))
            refuse();
        packet = stripXPacket(text);
    }

    Parsed current { packet.body, description(packet.body) };
    for (const Property &property : properties(rating, color, labelPreset, stamp))
        current = applied(current, property);
    QString body = current.body.trimmed();

    QString prefix = packet.prefix;
    if (prefix.isEmpty()) {
        // An XML declaration must open the document, so a new wrapper goes after it.
        const QRegularExpressionMatch declaration = declarationPattern().match(body);
        prefix = declaration.captured() + packetBegin;
        body.remove(0, declaration.capturedLength());
    }
    const QString suffix = packet.suffix.isEmpty() ? packetEnd : packet.suffix;
    return (prefix + body + suffix).toUtf8();
}

} // namespace ExportXMP
