/*
 * Runs the XMP update on literal packets and compares the result byte for byte, then has Exiv2
 * read most of the successful results as an independent check. The helpers at the top fix the
 * clock, the packet wrapper and the expected timestamp, so that every expected text is fully
 * determined; tables of cases then go through update(), which forwards to ExportXMP::updated.
 * Successful updates may change only rating, label and the two dates, while packets that are
 * well-formed but ambiguous must raise CullError and malformed ones XMLParseError. The last tests
 * call the lower-level property edit and wrapper split directly, and push very large and very deep
 * input through the whole update.
 */
#include "delivery/ExportXMP.h"
#include "delivery/XMPDescription.h"

#include "model/CullError.h"

#include <QDateTime>
#include <QTimeZone>

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The same instant as the stamp below: 06:05:09 UTC is 14:05:09 at +08:00. An update that wrote
// the UTC time, or dropped the offset, would fail every comparison that includes a date.
const QDateTime clock(QDate(2025, 3, 8), QTime(6, 5, 9), Qt::UTC);
const QByteArray stamp = "2025-03-08T14:05:09+08:00";
// The three escaped bytes are the UTF-8 form of the byte order mark U+FEFF. The line break at the
// end belongs to the wrapper, as does the one that starts packetEnd, so a body is placed between
// the two without line breaks of its own.
const QByteArray packetBegin = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
const QByteArray packetEnd = "\n<?xpacket end=\"w\"?>\n";
// Compared in full, so each refused structure must give exactly this message, whatever the reason
// for refusing it.
const std::string refusal = "已有 XMP 的结构无法无损更新，请在修图软件中核对评级。";

// The text with every "@T" replaced by the test's timestamp.
QByteArray dated(QByteArray text)
{
    // The parameter is a copy, so replacing in place leaves the caller's text alone. Text without
    // "@T" comes back unchanged.
    return text.replace("@T", stamp);
}

// Calls the function under test with the fixed clock. Without data a new packet is made, with data
// the given one is edited; a rating or color left out means that no new value is supplied for it,
// and the two dates are written all the same.
QByteArray update(const std::optional<QByteArray> &data, std::optional<int> rating = std::nullopt,
    std::optional<FinderColor> color = std::nullopt, XMPLabelPreset preset = XMPLabelPreset::bridgeCN)
{
    return ExportXMP::updated(data, rating, color, preset, clock);
}

// What an independent XMP reader finds in the packet: property key -> value.
std::map<std::string, std::string> readBack(const QByteArray &packet)
{
    Exiv2::XmpData data;
    // Decoding returns 0 on success. This is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value; after a failure the map simply holds whatever was decoded,
    // and the packet is printed with the message.
    EXPECT_EQ(Exiv2::XmpParser::decode(data, packet.toStdString()), 0) << packet.toStdString();
    std::map<std::string, std::string> values;
    // Keys come in Exiv2's own spelling, such as Xmp.xmp.Rating, whatever prefix the packet itself
    // uses. A key met twice keeps its last value.
    for (const Exiv2::Xmpdatum &datum : data)
        values[datum.key()] = datum.toString();
    return values;
}

// Checks the four owned properties through Exiv2. A nullopt means that the property must be
// absent, which is a different result from being present but empty. Both dates are always compared
// with the stamp, so this fits only packets that have gone through update().
void expectReadBack(const QByteArray &packet, const std::optional<std::string> &rating,
    const std::optional<std::string> &label)
{
    const auto values = readBack(packet);
    const auto valueOf = [&](const char *key) -> std::optional<std::string> {
        // A lookup that cannot insert, so a missing key stays distinguishable as nullopt.
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    };
    EXPECT_EQ(valueOf("Xmp.xmp.Rating"), rating) << packet.toStdString();
    EXPECT_EQ(valueOf("Xmp.xmp.Label"), label) << packet.toStdString();
    EXPECT_EQ(valueOf("Xmp.xmp.MetadataDate"), stamp.toStdString());
    EXPECT_EQ(valueOf("Xmp.xmp.ModifyDate"), stamp.toStdString());
}

// The start tag of a fresh packet's description with these attributes at its end.
QByteArray freshPacket(const QByteArray &tail)
{
    // Builds the whole expected packet, wrapper included. The tail goes directly behind the
    // closing quote of ModifyDate, so each attribute in it has to bring its own leading space, as
    // in " xmp:Rating=\"3\"". The tail is added after the dates are filled in, so an "@T" inside
    // it would stay as it is.
    return packetBegin
        + dated("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Sorvani 2.2\">\n"
                " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                "  <rdf:Description rdf:about=\"\"\n"
                "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                "    xmp:MetadataDate=\"@T\"\n"
                "    xmp:ModifyDate=\"@T\"")
        + tail
        + "/>\n"
          " </rdf:RDF>\n"
          "</x:xmpmeta>"
        + packetEnd;
}

// Turns the outcome of a call into one string, so that a single comparison covers the error's type
// and its message. The expected type gives its bare what(), another standard exception gives the
// same text behind "other error: ", and a normal return gives "no error". Neither of the last two
// can equal an expected message by accident.
template <class Error> std::string failureOf(const std::function<void()> &call)
{
    try {
        // The handler for Error has to stay ahead of the general one: handlers are tried in order,
        // and an Error derived from std::exception would otherwise be reported as the wrong type.
        call();
    } catch (const Error &error) {
        return error.what();
    } catch (const std::exception &error) {
        return std::string("other error: ") + error.what();
    }
    return "no error";
}

} // namespace

// Spells the packet out in full instead of using packetBegin, packetEnd and freshPacket. A mistake
// in those shared pieces would go unnoticed in the tests that build their expectation from them,
// but shows up here.
TEST(ExportXMP, NewPacketByteForByte)
{
    const QByteArray expected
        = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Sorvani 2.2\">\n"
          " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
          "  <rdf:Description rdf:about=\"\"\n"
          "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
          "    xmp:MetadataDate=\"2025-03-08T14:05:09+08:00\"\n"
          "    xmp:ModifyDate=\"2025-03-08T14:05:09+08:00\" xmp:Rating=\"5\" xmp:Label=\"选择\"/>\n"
          " </rdf:RDF>\n"
          "</x:xmpmeta>\n"
          "<?xpacket end=\"w\"?>\n";
    const QByteArray packet = update(std::nullopt, 5, FinderColor::red, XMPLabelPreset::bridgeCN);
    EXPECT_EQ(packet.toStdString(), expected.toStdString());
    // One line break after the begin instruction, eight in the XMP element including the one
    // behind its end tag, and one after the end instruction make 10.
    EXPECT_EQ(packet.count('\n'), 10);
    expectReadBack(packet, "5", "选择");
}

// Covers which values reach a new packet at all. Ratings from -1 upwards are tried, with -1
// written like a normal value, while 6 is dropped without an error and leaves the label that came
// with it in place. The label text depends on color and preset together: gray has no label under
// bridgeEN, where only the rating is written, but becomes "Gray" under lightroom.
TEST(ExportXMP, NewPacketWritesOnlyRatingsAndLabelsItHas)
{
    const struct {
        std::optional<int> rating;
        std::optional<FinderColor> color;
        XMPLabelPreset preset;
        const char *tail;
    } cases[] = {
        { 0, std::nullopt, XMPLabelPreset::bridgeCN, "" },
        { std::nullopt, std::nullopt, XMPLabelPreset::bridgeCN, "" },
        { -1, std::nullopt, XMPLabelPreset::bridgeCN, " xmp:Rating=\"-1\"" },
        { 1, FinderColor::yellow, XMPLabelPreset::bridgeEN, " xmp:Rating=\"1\" xmp:Label=\"Second\"" },
        { 6, FinderColor::purple, XMPLabelPreset::bridgeEN, " xmp:Label=\"To Do\"" },
        { -2, FinderColor::gray, XMPLabelPreset::bridgeCN, "" },
        { 3, FinderColor::gray, XMPLabelPreset::bridgeEN, " xmp:Rating=\"3\"" },
        { 3, FinderColor::gray, XMPLabelPreset::lightroom, " xmp:Rating=\"3\" xmp:Label=\"Gray\"" },
    };
    for (const auto &c : cases) {
        const QByteArray packet = update(std::nullopt, c.rating, c.color, c.preset);
        EXPECT_EQ(packet.toStdString(), freshPacket(c.tail).toStdString());
        // The returned map is not needed. The call is made for the check inside it, that Exiv2 can
        // decode the packet.
        readBack(packet);
    }
}

// Each case gives a complete input and the complete output, so any byte changed outside the owned
// properties makes it fail. A property that exists is replaced where it stands and in the form it
// has, attribute or element; one that is missing is added as an attribute at the end of the
// description's start tag, in the order rating, label, MetadataDate, ModifyDate.
TEST(ExportXMP, UpdatesChangeOnlyTheOwnedProperties)
{
    // Writers leave such white space so that a packet can later grow in place. It sits between the
    // body and the end instruction, and must come out at its full length even though the body has
    // become longer.
    const QByteArray spaces(2048, ' ');
    // Replacing normalises the property it touches: xmp:Rating = '2' turns into xmp:Rating="4",
    // with double quotes and no spaces. A missing xmlns:xmp is added once, in front of the first
    // property that needs it. In the case with the prefix xap the rating is replaced under xap, so
    // the declaration arrives only with the label, and the dates after it use it without repeating
    // it.
    const struct {
        const char *what;
        QByteArray data;
        std::optional<int> rating;
        std::optional<FinderColor> color;
        XMPLabelPreset preset;
        QByteArray expected;
        std::optional<std::string> rating2, label2; // what Exiv2 reads back
    } cases[] = {
        { "single quotes and spaces; other properties, an existing label and attribute order stay",
            packetBegin
                + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Other 1.0 😀 婚礼\">\n"
                  "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                  "    <rdf:Description rdf:about='' xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                  "        xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                  "        xmp:Rating = '2' xmp:Label=\"Blue\" xmp:CreatorTool=\"Cam &amp; Co &gt; 1\"\n"
                  "        xmp:MetadataDate=\"2020-01-01T00:00:00Z\" xmp:ModifyDate='2020-01-01T00:00:00Z'>\n"
                  "      <dc:subject><rdf:Bag><rdf:li>婚礼</rdf:li></rdf:Bag></dc:subject>\n"
                  "    </rdf:Description>\n"
                  "  </rdf:RDF>\n"
                  "</x:xmpmeta>"
                + packetEnd,
            4, std::nullopt, XMPLabelPreset::bridgeCN,
            packetBegin
                + dated(
                    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Other 1.0 😀 婚礼\">\n"
                    "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                    "    <rdf:Description rdf:about='' xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                    "        xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                    "        xmp:Rating=\"4\" xmp:Label=\"Blue\" xmp:CreatorTool=\"Cam &amp; Co &gt; 1\"\n"
                    "        xmp:MetadataDate=\"@T\" xmp:ModifyDate=\"@T\">\n"
                    "      <dc:subject><rdf:Bag><rdf:li>婚礼</rdf:li></rdf:Bag></dc:subject>\n"
                    "    </rdf:Description>\n"
                    "  </rdf:RDF>\n"
                    "</x:xmpmeta>")
                + packetEnd,
            "4", "Blue" },
        { "element form; no wrapper, so one is added and the body's ends are trimmed",
            "\n\n<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
            " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
            "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
            "   <xmp:Label>Review</xmp:Label>\n"
            "   <xmp:Rating >3</xmp:Rating>\n"
            "  </rdf:Description>\n"
            " </rdf:RDF>\n"
            "</x:xmpmeta>\n\n",
            2, FinderColor::yellow, XMPLabelPreset::bridgeEN,
            packetBegin
                + dated("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                        "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\""
                        " xmp:MetadataDate=\"@T\" xmp:ModifyDate=\"@T\">\n"
                        "   <xmp:Label>Second</xmp:Label>\n"
                        "   <xmp:Rating>2</xmp:Rating>\n"
                        "  </rdf:Description>\n"
                        " </rdf:RDF>\n"
                        "</x:xmpmeta>")
                + packetEnd,
            "2", "Second" },
        { "another prefix for the xmp namespace: replaced in place, a new label brings its declaration",
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
            "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
            "<rdf:Description rdf:about=\"\" xmlns:xap=\"http://ns.adobe.com/xap/1.0/\" xap:Rating=\"1\"/>"
            "</rdf:RDF></x:xmpmeta>",
            4, FinderColor::red, XMPLabelPreset::lightroom,
            packetBegin
                + dated(
                    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                    "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                    "<rdf:Description rdf:about=\"\" xmlns:xap=\"http://ns.adobe.com/xap/1.0/\" "
                    "xap:Rating=\"4\""
                    " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Label=\"Red\" xmp:MetadataDate=\"@T\""
                    " xmp:ModifyDate=\"@T\"/></rdf:RDF></x:xmpmeta>")
                + packetEnd,
            "4", "Red" },
        { "RDF as the root, xmp declared on it, a description with children",
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
            "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
            "<rdf:Description><xmp:Nickname>x</xmp:Nickname></rdf:Description>\n"
            "</rdf:RDF>",
            -1, std::nullopt, XMPLabelPreset::bridgeCN,
            packetBegin
                + dated("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
                        "<rdf:Description xmp:Rating=\"-1\" xmp:MetadataDate=\"@T\" xmp:ModifyDate=\"@T\">"
                        "<xmp:Nickname>x</xmp:Nickname></rdf:Description>\n"
                        "</rdf:RDF>")
                + packetEnd,
            "-1", std::nullopt },
        { "2 KB of padding before the end instruction is kept",
            packetBegin
                + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                  "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                  "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                  "xmp:Rating=\"1\"/>"
                  "</rdf:RDF></x:xmpmeta>\n"
                + spaces + "\n<?xpacket end=\"w\"?>",
            5, FinderColor::green, XMPLabelPreset::bridgeCN,
            packetBegin
                + dated("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                        "xmp:Rating=\"5\""
                        " xmp:Label=\"批准\" xmp:MetadataDate=\"@T\" xmp:ModifyDate=\"@T\"/>"
                        "</rdf:RDF></x:xmpmeta>\n")
                + spaces + "\n<?xpacket end=\"w\"?>",
            "5", "批准" },
        { "an XML declaration stays first when a wrapper is added",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
            "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
            "<rdf:Description rdf:about=\"\"/></rdf:RDF></x:xmpmeta>\n",
            3, std::nullopt, XMPLabelPreset::bridgeCN,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + packetBegin
                + dated("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                        "xmp:Rating=\"3\""
                        " xmp:MetadataDate=\"@T\" xmp:ModifyDate=\"@T\"/></rdf:RDF></x:xmpmeta>")
                + packetEnd,
            "3", std::nullopt },
        { "a property's name inside another attribute's value is not the property",
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
            "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
            "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:n=\"urn:n\""
            " n:note='see xmp:Rating=\"2\"' xmp:Rating=\"3\"/></rdf:RDF></x:xmpmeta>",
            3, std::nullopt, XMPLabelPreset::bridgeCN,
            packetBegin
                + dated("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                        "xmlns:n=\"urn:n\""
                        " n:note='see xmp:Rating=\"2\"' xmp:Rating=\"3\" xmp:MetadataDate=\"@T\""
                        " xmp:ModifyDate=\"@T\"/></rdf:RDF></x:xmpmeta>")
                + packetEnd,
            "3", std::nullopt },
    };
    for (const auto &c : cases) {
        // Names the case in failures reported from inside expectReadBack too, whose own messages
        // know nothing of the table.
        SCOPED_TRACE(c.what);
        const QByteArray packet = update(c.data, c.rating, c.color, c.preset);
        // The exact text shows that nothing else moved; the reading afterwards shows that the text
        // means the right thing to another XMP implementation, for example that xap:Rating is
        // still found as Xmp.xmp.Rating.
        EXPECT_EQ(packet.toStdString(), c.expected.toStdString());
        expectReadBack(packet, c.rating2, c.label2);
    }
}

// Holds the rule that an update is refused as a whole when it isn't clear which value is the owned
// one, or when replacing it would lose something such as an attribute or a nested element. The
// error is thrown in place of a result, so a caller never gets a partly edited packet.
TEST(ExportXMP, UnsafeStructuresAreRefusedWhole)
{
    // A start tag that declares both prefixes, so the cases built on it fail for the structure
    // they name and not for an undeclared prefix.
    const QByteArray rdf = "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                           "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">";
    // The byte FF never occurs in UTF-8, and E4 B8 are the first two bytes of a three-byte
    // character, so both encoding cases fail before any XML question arises. In the case with
    // another resource's description first, the second one already holds the new rating 4: finding
    // the wanted value somewhere in the packet must not count as success.
    const struct {
        const char *what;
        QByteArray data;
    } cases[] = {
        { "not UTF-8", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\xFF</x:xmpmeta>" },
        { "UTF-8 cut in the middle of a character", rdf + "<rdf:Description/></rdf:RDF>\xE4\xB8" },
        { "a document type, any case, refused before an entity could be read",
            "<!doctype x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + rdf
                + "<rdf:Description xmp:Label=\"&e;\"/></rdf:RDF>" },
        { "no RDF element", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>" },
        { "two RDF elements",
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">" + rdf + "<rdf:Description/></rdf:RDF>" + rdf
                + "<rdf:Description/></rdf:RDF></x:xmpmeta>" },
        { "only a description about another resource",
            rdf + "<rdf:Description rdf:about=\"uuid:1\"/></rdf:RDF>" },
        { "a description under another prefix",
            "<R:RDF xmlns:R=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><R:Description/></R:RDF>" },
        { "the first description is another resource's, even when its value equals the new one",
            rdf
                + "<rdf:Description rdf:about=\"uuid:1\" xmp:Rating='3'/><rdf:Description xmp:Rating=\"4\">"
                  "<xmp:MetadataDate>x</xmp:MetadataDate><xmp:ModifyDate>x</xmp:ModifyDate></rdf:Description>"
                  "</rdf:RDF>" },
        { "a property as attribute and element",
            rdf
                + "<rdf:Description "
                  "xmp:Rating=\"3\"><xmp:Rating>3</xmp:Rating></rdf:Description></rdf:RDF>" },
        { "an element with attributes",
            rdf + "<rdf:Description><xmp:Rating xml:lang=\"x\">4</xmp:Rating></rdf:Description></rdf:RDF>" },
        { "an element with children",
            rdf
                + "<rdf:Description><xmp:Rating><rdf:Alt><rdf:li>4</rdf:li></rdf:Alt></xmp:Rating></"
                  "rdf:Description>"
                  "</rdf:RDF>" },
        { "a plain copy of an element in a comment is not the element",
            rdf
                + "<!-- <xmp:Rating>1</xmp:Rating> --><rdf:Description><xmp:Rating a=\"b\">4</xmp:Rating>"
                  "</rdf:Description></rdf:RDF>" },
        { "the xmp prefix bound elsewhere when inserting",
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
            "xmlns:xmp=\"urn:other\"/></rdf:RDF>" },
    };
    // Asks for rating 4 each time and no color, so the rating and the dates are the only
    // properties being written. A case that is accepted shows up as "no error" against the refusal
    // text.
    for (const auto &c : cases)
        EXPECT_EQ(failureOf<CullError>([&] { update(c.data, 4); }), refusal) << c.what;
}

// Text that is not well-formed XML is kept apart from the refusals above by its own exception
// type, which carries the parser's explanation to the user.
TEST(ExportXMP, MalformedXMLPassesOnTheParsersError)
{
    // The length is given because a QByteArray made from a plain C string ends at the first NUL.
    // The NUL here is the 84th byte, so without the length it would never reach the parser.
    const QByteArray nul(
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description/>\0</rdf:RDF>",
        90);
    // Covers a start tag that is never closed, a reference to an entity that nothing declares, and
    // a NUL character, which XML does not allow anywhere.
    const QByteArray cases[] = {
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF></x:xmpmeta>",
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
        "a=\"&e;\"/></rdf:RDF>",
        nul,
        "",
    };
    for (const QByteArray &data : cases) {
        const std::string failure = failureOf<ExportXMP::XMLParseError>([&] { update(data, 1); });
        // rfind with position 0 can match only at the start, so this tests for the prefix. What
        // follows it is the parser's wording, which is left open. "no error" and "other error:
        // ..." both fail, as neither begins with the prefix.
        EXPECT_EQ(failure.rfind("XMP 无法解析：", 0), 0u) << failure;
    }
}

// Calls withProperty directly, because update() takes its labels from the presets and can't be
// given one with special characters. The three cases are a new attribute, an attribute that
// replaces a single-quoted one, and the text of an element. No wrapper or date appears in the
// expected text, as this step edits one property only.
TEST(ExportXMP, ValuesAreEscapedAndVerifiedUnescaped)
{
    const QString value = QStringLiteral("A & \"B\" <C> 'D'");
    // The apostrophe stays as it is: attributes are written in double quotes, where it needs no
    // escape. The same escaped form is used for element text, so &quot; appears there as well.
    const QString written = QStringLiteral("A &amp; &quot;B&quot; &lt;C&gt; 'D'");
    const QString head = QStringLiteral("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                                        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"><rdf:Description");
    const struct {
        QString body;
        QString expected;
    } cases[] = {
        { head + QStringLiteral("/></rdf:RDF>"),
            head + QStringLiteral(" xmp:Label=\"%1\"/></rdf:RDF>").arg(written) },
        { head + QStringLiteral(" xmp:Label='x'/></rdf:RDF>"),
            head + QStringLiteral(" xmp:Label=\"%1\"/></rdf:RDF>").arg(written) },
        { head + QStringLiteral("><xmp:Label>x</xmp:Label></rdf:Description></rdf:RDF>"),
            head + QStringLiteral("><xmp:Label>%1</xmp:Label></rdf:Description></rdf:RDF>").arg(written) },
    };
    for (const auto &c : cases) {
        const QString edited = ExportXMP::withProperty(c.body, { QStringLiteral("Label"), value });
        EXPECT_EQ(edited.toStdString(), c.expected.toStdString());
        // Reads the property back and expects the unescaped value. The property exists either as
        // attribute or as element, and value(0) of the empty list gives an empty default, so
        // joining the two yields the one that is there. If an edit left both forms behind, the
        // joined text would be too long and the check would fail.
        EXPECT_EQ(ExportXMP::description(edited).xmpAttributes(QStringLiteral("Label")).value(0).value
                + ExportXMP::description(edited).xmpElements(QStringLiteral("Label")).value(0).text,
            value);
    }
}

// Guards against limits that depend on input size, such as recursion per nesting level or a
// matcher that runs out of stack on a long attribute value.
TEST(ExportXMP, HugeOrDeepPacketsNeverCrash)
{
    // Ends inside the description's start tag, so that each packet below can add attributes or
    // just close it with ">". It doesn't declare the xmp prefix, so the update has to add that
    // declaration too.
    const QByteArray open = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                            "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                            "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";
    const QByteArray close = "</rdf:Description></rdf:RDF></x:xmpmeta>";
    const QByteArray half(5 * 1024 * 1024, 'a');

    // Ten megabytes, half in one attribute of the description's start tag, half in an element's text.
    const QByteArray huge = open + " dc:source=\"" + half + "\"><dc:title>" + half + "</dc:title>" + close;
    const QByteArray packet = update(huge, 2);
    EXPECT_TRUE(packet.contains("<dc:title>a"));
    EXPECT_TRUE(packet.contains("xmp:Rating=\"2\""));
    // Comparing sizes accounts for all ten megabytes without printing them on failure. The input
    // has no wrapper, so the result is both wrapper parts, the unchanged input and the inserted
    // attributes, and nothing more.
    EXPECT_EQ(packet.size(),
        packetBegin.size() + huge.size()
            + dated(" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"2\" xmp:MetadataDate=\"@T\" "
                    "xmp:ModifyDate=\"@T\"")
                  .size()
            + packetEnd.size());

    // Two hundred thousand nested elements inside a property: updated as usual.
    const int levels = 200000;
    // A walk that recursed once per element would need 200000 stack frames here. The nesting lies
    // inside dc:source, which the update doesn't own but still has to parse past.
    const QByteArray deep = open + "><dc:source>" + QByteArray("<n>").repeated(levels)
        + QByteArray("</n>").repeated(levels) + "</dc:source>" + close;
    EXPECT_TRUE(update(deep, 2).contains("xmp:Rating=\"2\""));
}

// Prefix, body and suffix joined again give the input exactly, which is what lets an edited body
// go back into its old wrapper with the padding intact. White space next to an instruction, on
// either side of it, belongs to the wrapper.
TEST(ExportXMP, StripXPacketKeepsTheWrapperWithItsWhiteSpace)
{
    const QString text
        = QStringLiteral("  <?xpacket begin=\"x\" id=\"y\"?>\n\n<a/>\n  \t<?xpacket end=\"r\"?>  \n");
    const ExportXMP::XPacket packet = ExportXMP::stripXPacket(text);
    EXPECT_EQ(packet.prefix, QStringLiteral("  <?xpacket begin=\"x\" id=\"y\"?>\n\n"));
    EXPECT_EQ(packet.body, QStringLiteral("<a/>"));
    EXPECT_EQ(packet.suffix, QStringLiteral("\n  \t<?xpacket end=\"r\"?>  \n"));
    // Without instructions the whole text is the body.
    EXPECT_EQ(ExportXMP::stripXPacket(QStringLiteral("<a/>")).body, QStringLiteral("<a/>"));
}
