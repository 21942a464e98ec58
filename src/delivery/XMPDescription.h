#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// Inspection of an XMP body (the packet without its xpacket wrapper) for the lossless writer: the
// parser reads the text and reports what the writer needs to edit it; it never produces text.
//
// The parser (QXmlStreamReader) never loads an entity or an external document: undeclared entities are
// parse errors, and callers refuse document type declarations before parsing. It keeps no tree, so
// deep nesting costs heap, not stack.
//
// Thread contract: pure functions, safe from any thread.
namespace ExportXMP {

inline const QString xmpNamespace = QStringLiteral("http://ns.adobe.com/xap/1.0/");
inline const QString rdfNamespace = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");

// The XML parser's own complaint about a body that is not well-formed, with its position.
class XMLParseError : public std::runtime_error {
public:
    explicit XMLParseError(const QString &message);

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// Throws the one refusal of every structure the writer can't update losslessly: CullError
// "已有 XMP 的结构无法无损更新，请在修图软件中核对评级。".
[[noreturn]] void refuse();

// The `rdf:Description` about the current resource, as far as the writer looks at it.
struct Description {
    struct Attribute {
        QString qualifiedName; // as written, e.g. "xap:Rating"
        QString namespaceUri;
        QString name; // local name
        QString value; // as the parser reads it, entities resolved
    };
    // A direct child element.
    struct Element {
        QString qualifiedName;
        QString namespaceUri;
        QString name;
        QString text; // all text inside it, nested elements' text included
        qsizetype end = 0; // offset in the body just past its end tag
    };

    QList<Attribute> attributes;
    QList<Element> elements;
    QHash<QString, QString> namespaces; // prefix -> URI declared on it or on an ancestor
    qsizetype startTagEnd = 0; // offset in the body just past its start tag

    // The attributes and child elements with this local name in the xmp namespace.
    QList<Attribute> xmpAttributes(const QString &name) const;
    QList<Element> xmpElements(const QString &name) const;
    // The value held for the property in the xmp namespace, when it is held exactly once (as an
    // attribute or as an element's text).
    std::optional<QString> xmpValue(const QString &name) const;
};

// Finds the description to edit: under the one `rdf:RDF` element (the root itself, or one of the
// root's children), the first child element written exactly "rdf:Description" whose "rdf:about" is
// absent or empty. Throws XMLParseError when the body is not well-formed, and the writer's refusal
// (CullError) when there is not exactly one RDF element or no such description.
Description description(const QString &body);

} // namespace ExportXMP
