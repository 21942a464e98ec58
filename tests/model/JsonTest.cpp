/*
 * Fixes the contract of the JSON layer: strict typed reading, exact numbers, errors that say where
 * the bad value is, and writing that refuses what JSON cannot hold. Parsing gives a document, and
 * a JsonIn walks into it by key or index, adding each step to the path that a JsonError later
 * reports. Written output is compared with exact bytes or parsed again. Texts quoted in messages
 * are cut to an excerpt, so a huge value cannot flood an error.
 */
#include "model/Json.h"
#include "model/WeddingMoment.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Reads `text` (a JSON value) with `read`; returns the error message or "" on success.
QString failureOf(const char *text, const std::function<void(const JsonIn &)> &read)
{
    // Parsing stays outside the try block, so a typing mistake in a case fails the test instead of
    // passing as a refused value.
    const nlohmann::json value = parseJson(QByteArray(text));
    try {
        // The name "v" starts the path, so an error about the value itself must report exactly
        // that.
        read(JsonIn(value, "v"));
        return {};
    } catch (const JsonError &error) {
        EXPECT_EQ(error.path(), QStringLiteral("v")) << text;
        return error.message();
    }
}

TEST(JsonIn, TypedGettersAcceptOnlyTheirOwnJsonType)
{
    const auto asBool = [](const JsonIn &in) { in.toBool(); };
    const auto asInt = [](const JsonIn &in) { in.toInt(); };
    const auto asInt64 = [](const JsonIn &in) { in.toInt64(); };
    const auto asUInt64 = [](const JsonIn &in) { in.toUInt64(); };
    const auto asDouble = [](const JsonIn &in) { in.toDouble(); };
    const auto asString = [](const JsonIn &in) { in.toString(); };
    // The accepted form is hyphenated, without braces, in either letter case. The nil UUID must be
    // accepted, so a reader cannot treat a null QUuid, which fromString also returns on failure,
    // as proof of bad text.
    const auto asUuid = [](const JsonIn &in) { in.toUuid(); };
    // Enum texts must match exactly: one trailing space is enough to be refused.
    const auto asMoment = [](const JsonIn &in) { in.toEnum<WeddingMoment>(); };
    // Nothing is converted between types: 1 is no bool, 3.0 is no int although it is whole, and
    // quoted digits are no number. The one widening allowed is an integer read as double. Limits
    // are tested from both sides, for example 2147483647 fits an int and 2147483648 must fail
    // instead of wrapping round.
    const struct {
        const char *text;
        std::function<void(const JsonIn &)> read;
        bool ok;
    } cases[] = {
        { "true", asBool, true },
        { "1", asBool, false },
        { "0", asBool, false },
        { "\"true\"", asBool, false },
        { "null", asBool, false },
        { "-7", asInt, true },
        { "2147483647", asInt, true },
        { "2147483648", asInt, false },
        { "3.5", asInt, false },
        { "3.0", asInt, false },
        { "\"3\"", asInt, false },
        { "-9223372036854775808", asInt64, true },
        { "9223372036854775808", asInt64, false },
        { "18446744073709551615", asUInt64, true },
        { "18446744073709551616", asUInt64, false },
        { "-1", asUInt64, false },
        { "1.0", asUInt64, false },
        { "\"12\"", asUInt64, false },
        { "12", asDouble, true },
        { "-0.25", asDouble, true },
        { "\"0.25\"", asDouble, false },
        { "false", asDouble, false },
        { "\"\"", asString, true },
        { "12", asString, false },
        { "\"0f4e2a6c-1b3d-4e5f-8a9b-0c1d2e3f4a5b\"", asUuid, true },
        { "\"0F4E2A6C-1B3D-4E5F-8A9B-0C1D2E3F4A5B\"", asUuid, true },
        { "\"00000000-0000-0000-0000-000000000000\"", asUuid, true },
        { "\"{0F4E2A6C-1B3D-4E5F-8A9B-0C1D2E3F4A5B}\"", asUuid, false },
        { "\"0F4E2A6C1B3D4E5F8A9B0C1D2E3F4A5B\"", asUuid, false },
        { "\"0F4E2A6C-1B3D-4E5F-8A9B-0C1D2E3F4A5G\"", asUuid, false },
        { "\"敬茶\"", asMoment, true },
        { "\"敬茶 \"", asMoment, false },
        { "3", asMoment, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(failureOf(c.text, c.read).isEmpty(), c.ok) << c.text;
}

TEST(JsonIn, ReadsValuesExactly)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; a read that passed through double
    // would return a neighbouring number.
    const nlohmann::json doc = parseJson(R"({"big": 18446744073709551615, "near": 9007199254740993,
        "id": "0f4e2a6c-1b3d-4e5f-8a9b-0c1d2e3f4a5b", "text": "个人／情侣写真", "gone": null})");
    const JsonIn in(doc);
    EXPECT_EQ(in.get<quint64>("big"), std::numeric_limits<quint64>::max());
    EXPECT_EQ(in.get<quint64>("near"), 9007199254740993ULL);
    EXPECT_EQ(in.get<QUuid>("id"), QUuid::fromString(QStringLiteral("0F4E2A6C-1B3D-4E5F-8A9B-0C1D2E3F4A5B")));
    EXPECT_EQ(in.get<QString>("text"), QStringLiteral("个人／情侣写真"));
    // getOptional treats null and a missing key alike, while get refuses null.
    EXPECT_EQ(in.getOptional<bool>("gone"), std::nullopt);
    EXPECT_EQ(in.getOptional<bool>("missing"), std::nullopt);
    EXPECT_THROW(in.get<bool>("gone"), JsonError);
}

TEST(JsonIn, ErrorsNameTheKeyPath)
{
    const nlohmann::json doc = parseJson(R"({"rules": {"momentMinimums": ["敬茶", 1, "入场", "2"]},
        "photos": [{}, {"faces": [{"x": 1}, {"appearance": -1}]}]})");
    const JsonIn in(doc);
    // A missing key is reported at the place where it was expected, as in photos[0].faces. In a
    // flat map the index counts array elements, not pairs, so the bad "2" is element 3. Asking an
    // array for a key fails at the array itself, hence "photos" without ".count".
    const struct {
        std::function<void()> read;
        const char *path;
    } cases[] = {
        { [&] {
             in.at("photos").list([](const JsonIn &p) {
                 return p.at("faces").list(
                     [](const JsonIn &f) { return f.getOptional<quint64>("appearance"); });
             });
         },
            "photos[0].faces" },
        { [&] {
             in.at("photos").element(1).at("faces").list([](const JsonIn &f) { return f.get<double>("x"); });
         },
            "photos[1].faces[1].x" },
        { [&] {
             // The first face has no appearance and reads as absent; the second has -1, which is
             // no unsigned number. An optional read forgives absence, not a wrong value.
             in.at("photos").element(1).at("faces").list(
                 [](const JsonIn &f) { return f.getOptional<quint64>("appearance"); });
         },
            "photos[1].faces[1].appearance" },
        { [&] { in.at("rules").at("momentMinimums").flatMapOf<WeddingMoment, int>(); },
            "rules.momentMinimums[3]" },
        { [&] { in.at("rules").get<int>("count"); }, "rules.count" },
        { [&] { in.at("photos").get<int>("count"); }, "photos" },
    };
    for (const auto &c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const JsonError &error) {
            EXPECT_EQ(error.path(), QString::fromUtf8(c.path));
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.path))) << error.message().toStdString();
        }
    }
}

TEST(JsonIn, FlatMapsAlternateKeyAndValue)
{
    const auto read = [](const char *text) {
        const nlohmann::json value = parseJson(QByteArray(text));
        return JsonIn(value).flatMapOf<WeddingMoment, int>();
    };
    // Even positions hold keys and odd positions their values.
    EXPECT_EQ(read(R"(["敬茶", 3, "入场", 2])"),
        (std::map<WeddingMoment, int> { { WeddingMoment::tea, 3 }, { WeddingMoment::entrance, 2 } }));
    EXPECT_EQ(read("[]"), (std::map<WeddingMoment, int> {}));
    // A repeated key is no error: the later value wins, here 5 over 3.
    EXPECT_EQ(
        read(R"(["敬茶", 3, "敬茶", 5])"), (std::map<WeddingMoment, int> { { WeddingMoment::tea, 5 } }));
    // Refused in turn: a key without a value, an object in place of the array, an unknown key, and
    // a pair the wrong way round.
    EXPECT_THROW(read(R"(["敬茶", 3, "入场"])"), JsonError);
    EXPECT_THROW(read(R"({"敬茶": 3})"), JsonError);
    EXPECT_THROW(read(R"(["茶", 3])"), JsonError);
    EXPECT_THROW(read(R"([3, "敬茶"])"), JsonError);

    // std::map orders by key, so tea is written first although entrance is listed first here.
    const std::map<WeddingMoment, int> minimums { { WeddingMoment::entrance, 2 }, { WeddingMoment::tea, 3 } };
    EXPECT_EQ(toJson(minimums), parseJson(R"(["敬茶", 3, "入场", 2])"));

    const QUuid id = QUuid::fromString(QStringLiteral("0f4e2a6c-1b3d-4e5f-8a9b-0c1d2e3f4a5b"));
    const std::map<QUuid, QString> notes { { id, QStringLiteral("留一张") } };
    const nlohmann::json written = toJson(notes);
    // UUIDs are written in upper case even when they were read in lower case. QUuid::toString
    // gives lower case, so its output alone would not match.
    EXPECT_EQ(written, parseJson(R"(["0F4E2A6C-1B3D-4E5F-8A9B-0C1D2E3F4A5B", "留一张"])"));
    EXPECT_EQ((JsonIn(written).flatMapOf<QUuid, QString>()), notes);

    // Maps keyed by text are objects.
    const std::map<QString, int> byPhoto { { QStringLiteral("a/1.jpg"), 1 } };
    EXPECT_EQ(toJson(byPhoto), parseJson(R"({"a/1.jpg": 1})"));
    const nlohmann::json object = toJson(byPhoto);
    EXPECT_EQ(JsonIn(object).objectMap([](const JsonIn &v) { return v.toInt(); }), byPhoto);
}

// JSON has no NaN or infinity, and nlohmann's own dump writes them as null. The writer must
// therefore search the document first, or a number would silently be lost.
TEST(JsonWrite, RefusesNonFiniteNumbersAndNamesWhere)
{
    for (const double bad :
        { std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() }) {
        // In nested braces, a list made up of pairs that start with a string becomes an object and
        // other lists become arrays. The bad number thus sits in the first face of the second
        // photo.
        const nlohmann::json doc
            = { { "photos", { { { "sharpness", 1.5 } }, { { "faces", { { { "yaw", bad } } } } } } } };
        try {
            writeJson(doc);
            ADD_FAILURE() << "wrote a non-finite number";
        } catch (const JsonError &error) {
            EXPECT_EQ(error.path(), QStringLiteral("photos[1].faces[0].yaw"));
        }
    }
    const nlohmann::json fine
        = { { "x", 0.1 }, { "big", std::numeric_limits<quint64>::max() }, { "t", "敬茶" } };
    // Keys come out sorted because nlohmann::json keeps objects in a std::map, and Chinese text
    // stays as UTF-8 without escapes.
    EXPECT_EQ(writeJson(fine), QByteArray(R"({"big":18446744073709551615,"t":"敬茶","x":0.1})"));
    EXPECT_EQ(parseJson(writeJson(fine)), fine);
}

// The limit counts characters as a reader sees them, not UTF-16 units. With 79 letters before it,
// the four-unit thumb is character 80 and stays whole; one more letter makes 81 and brings the
// ellipsis. A cut by units would split the thumb or strip an accent from its letter.
TEST(JsonIn, ValueExcerptsCutWholeCharactersAfterEighty)
{
    const QString a79(79, u'a');
    const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD"); // a thumb with a skin tone: one character
    // These accents all attach to the "a" before them, making one character of 5001 units, so 79
    // more letters still fit.
    const QString marks(5000, QChar(0x0301));
    const struct {
        QString text, excerpt;
    } cases[] = {
        { QString(80, u'字'), QString(80, u'字') },
        { QString(81, u'字'), QString(80, u'字') + u'…' },
        { QString(1 << 20, u'x'), QString(80, u'x') + u'…' },
        { a79 + thumb, a79 + thumb },
        { a79 + thumb + u'b', a79 + thumb + u'…' },
        { a79 + QStringLiteral("e\u0301"), a79 + QStringLiteral("e\u0301") },
        { a79 + QStringLiteral("e\u0301x"), a79 + QStringLiteral("e\u0301…") },
        // One character longer than the part of the text looked at first.
        { u'a' + marks + QString(100, u'b'), u'a' + marks + QString(79, u'b') + u'…' },
    };
    for (const auto &c : cases) {
        // Shortened so that a failure does not print the megabyte case in full.
        SCOPED_TRACE(c.text.left(100).toStdString());
        EXPECT_EQ(valueExcerpt(c.text), c.excerpt);
    }
}

TEST(JsonRead, RefusesMalformedDocuments)
{
    // Besides broken syntax, this covers a number too large for a double, which must not become
    // infinity, and bytes that are not UTF-8.
    for (const char *text : { "", "{", "{\"a\": 1,}", "1e400", "\xff\xfe" })
        EXPECT_THROW(parseJson(QByteArray(text)), JsonError) << text;

    // The token the parser stopped in is quoted as an excerpt: here a megabyte string with a raw control
    // character at its end.
    try {
        parseJson("{\"topic\": \"" + QByteArray(1 << 20, 'x') + "\x01\"}");
        ADD_FAILURE() << "parsed";
    } catch (const JsonError &error) {
        EXPECT_LT(error.message().size(), 400) << error.message().left(400).toStdString();
        // The opening quote is the first of the 80 characters, which leaves room for 79 of the x's
        // before the ellipsis.
        EXPECT_TRUE(error.message().contains(u'"' + QString(79, u'x') + QStringLiteral("…'")))
            << error.message().left(400).toStdString();
    }
}

} // namespace
