/*
 * Walks an XMP body once as a stream of tokens and returns a self-contained record of the one
 * description that can be edited. A depth counter and two flags tell where the reader stands; the
 * start tag fills in the attributes and namespaces, and later tokens add the child elements with
 * their text and end offsets. Lookups on the result then filter by namespace URI, so a property is
 * found under whatever prefix the body declares. Malformed XML and well-formed but unsuitable
 * structure end in different exceptions.
 */
#include "delivery/XMPDescription.h"

#include "model/CullError.h"

#include <QXmlStreamReader>

#include <optional>
#include <vector>

namespace ExportXMP {

namespace {

bool isRdf(const QXmlStreamReader &reader, const QString &name)
{
    return reader.name() == name && reader.namespaceUri() == rdfNamespace;
}

// The qualified name is compared too, so a Description in the RDF namespace under another prefix
// is passed over. A missing attribute reads as an empty value, which is why one test covers both
// absent and empty "rdf:about".
bool isCurrentResource(const QXmlStreamReader &reader)
{
    return reader.qualifiedName() == QStringLiteral("rdf:Description")
        && isRdf(reader, QStringLiteral("Description"))
        && reader.attributes().value(QStringLiteral("rdf:about")).isEmpty();
}

// The description as the reader stands on its start tag, with the declarations of the open elements
// (outermost first) in scope.
Description opened(const QXmlStreamReader &reader, const std::vector<QXmlStreamNamespaceDeclarations> &scopes)
{
    Description description;
    // Going from the outermost element inwards lets an inner declaration of the same prefix
    // replace the outer one, as XML scoping requires.
    for (const QXmlStreamNamespaceDeclarations &declarations : scopes) {
        for (const QXmlStreamNamespaceDeclaration &declaration : declarations)
            description.namespaces.insert(
                declaration.prefix().toString(), declaration.namespaceUri().toString());
    }
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        description.attributes.append({ attribute.qualifiedName().toString(),
            attribute.namespaceUri().toString(), attribute.name().toString(), attribute.value().toString() });
    }
    description.startTagEnd = reader.characterOffset();
    return description;
}

template <class Item> QList<Item> inXmp(const QList<Item> &items, const QString &name)
{
    QList<Item> found;
    for (const Item &item : items) {
        if (item.name == name && item.namespaceUri == xmpNamespace)
            found.append(item);
    }
    return found;
}

} // namespace

XMLParseError::XMLParseError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

void refuse()
{
    throw CullError(QStringLiteral("已有 XMP 的结构无法无损更新，请在修图软件中核对评级。"));
}

QList<Description::Attribute> Description::xmpAttributes(const QString &name) const
{
    return inXmp(attributes, name);
}

QList<Description::Element> Description::xmpElements(const QString &name) const
{
    return inXmp(elements, name);
}

std::optional<QString> Description::xmpValue(const QString &name) const
{
    const QList<Attribute> held = xmpAttributes(name);
    const QList<Element> written = xmpElements(name);
    // A property held both as an attribute and as an element gives 2 and yields no value, just
    // like one that is absent.
    if (held.size() + written.size() != 1)
        return std::nullopt;
    return held.isEmpty() ? written.first().text : held.first().value;
}

Description description(const QString &body)
{
    QXmlStreamReader reader(body);
    // Depths count from 1 at the root. The RDF element sits at depth 1 or 2, its descriptions one
    // deeper; declarations are kept only down to a description's depth.
    constexpr int deepestDescription = 3;
    // One entry for each open element down to depth 3. The push and the pop test the same depth,
    // and must keep doing so, or the stack would no longer match the open elements.
    std::vector<QXmlStreamNamespaceDeclarations> scopes;
    int depth = 0;
    int rdfCount = 0;
    int rdfDepth = 0; // depth of the RDF element, once seen
    bool insideFirstRdf = false;
    std::optional<Description> chosen;
    bool insideChosen = false;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth <= deepestDescription)
                scopes.push_back(reader.namespaceDeclarations());
            // Once the root itself is the RDF element, one at depth 2 is ordinary content and is
            // not counted. Under another root, each RDF child counts, and a second one leads to
            // the refusal at the end.
            if ((depth == 1 || (depth == 2 && rdfDepth != 1)) && isRdf(reader, QStringLiteral("RDF"))) {
                rdfDepth = depth;
                insideFirstRdf = ++rdfCount == 1;
            } else if (insideFirstRdf && !chosen && depth == rdfDepth + 1 && isCurrentResource(reader)) {
                chosen = opened(reader, scopes);
                insideChosen = true;
            } else if (insideChosen && depth == rdfDepth + 2) {
                // Text and end offset are placeholders here, filled in by the later character and
                // end tokens.
                chosen->elements.append({ reader.qualifiedName().toString(), reader.namespaceUri().toString(),
                    reader.name().toString(), QString(), 0 });
            }
            break;
        case QXmlStreamReader::Characters:
            // At this depth a direct child is still open, so last() exists and is that child.
            // Whitespace between the children sits one level higher and is dropped.
            if (insideChosen && depth >= rdfDepth + 2)
                chosen->elements.last().text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            // The depth is lowered only after these tests, so here it is still that of the element
            // being closed.
            if (insideChosen && depth == rdfDepth + 2)
                chosen->elements.last().end = reader.characterOffset();
            else if (insideChosen && depth == rdfDepth + 1)
                insideChosen = false;
            else if (depth == rdfDepth)
                insideFirstRdf = false;
            if (depth <= deepestDescription)
                scopes.pop_back();
            --depth;
            break;
        default:
            break;
        }
    }
    // Checked before the structure, because a parse error stops the loop early and leaves the
    // count and the chosen description incomplete.
    if (reader.hasError()) {
        throw XMLParseError(QStringLiteral("XMP 无法解析：%1（第 %2 行第 %3 列）")
                                .arg(reader.errorString())
                                .arg(reader.lineNumber())
                                .arg(reader.columnNumber()));
    }
    if (rdfCount != 1 || !chosen)
        refuse();
    return *chosen;
}

} // namespace ExportXMP
