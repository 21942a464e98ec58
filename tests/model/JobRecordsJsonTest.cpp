/*
 * Sends small job records through JSON text and back, and checks how their readers treat absent,
 * null, unknown and wrong data. A record becomes a JSON value, then bytes, then a parsed document,
 * which a reader takes apart through JsonIn. A failing read must throw a JsonError whose path
 * names the offending key, counted from the record's root.
 */
#include "model/ExplicitSwap.h"
#include "model/InputPhoto.h"
#include "model/Json.h"
#include "model/MomentAnchor.h"
#include "model/SelectionChange.h"
#include "model/TypeSuggestion.h"

#include <gtest/gtest.h>

namespace {

// Goes through bytes instead of handing toJson's value straight to the reader, so number
// formatting and text encoding are tested as well. The reader is a parameter because each record
// type has its own named function.
template <class T, class Read> T roundTrip(const T &value, Read read)
{
    // A named local, so the document lives until the read is over.
    const nlohmann::json document = parseJson(writeJson(toJson(value)));
    return read(JsonIn(document));
}

template <class Read> auto readText(const char *text, Read read)
{
    const nlohmann::json document = parseJson(QByteArray(text));
    return read(JsonIn(document));
}

TEST(JobRecordsJson, RoundTripEqual)
{
    const MomentAnchor anchor { .id = QStringLiteral("婚礼/DSC_0001.jpg"),
        .time = 737717400.25,
        .camera = QString(),
        .moment = WeddingMoment::ceremony };
    EXPECT_EQ(roundTrip(anchor, readMomentAnchor), anchor);

    const SelectionChange change { .id = QStringLiteral("a.jpg"),
        .before = QStringLiteral("已保留"),
        .after = QStringLiteral("待复核"),
        .reference = QStringLiteral("b.jpg"),
        .reason = QStringLiteral("闭眼") };
    EXPECT_EQ(roundTrip(change, readSelectionChange), change);

    const ExplicitSwap swap { .chosen = QStringLiteral("c.jpg"), .other = QStringLiteral("k.jpg") };
    EXPECT_EQ(roundTrip(swap, readExplicitSwap), swap);

    // The size does not fit in 32 bits, and the time is negative with a fraction, so a narrowed or
    // unsigned field would break equality.
    const InputPhoto input { .path = QStringLiteral("A/IMG_2.JPG"),
        .size = 9'000'000'000,
        .modified = -1.5,
        .rawCompanion = OriginalFile { .path = QStringLiteral("A/IMG_2.CR3"), .size = 30, .modified = 2.0 } };
    EXPECT_EQ(roundTrip(input, readInputPhoto), input);

    const TypeSuggestion suggestion { .type = ShootingType::family,
        .reason = QStringLiteral("根据项目文件夹名称建议，可手动更改。") };
    EXPECT_EQ(roundTrip(suggestion, readTypeSuggestion), suggestion);
}

TEST(JobRecordsJson, OptionalKeysAreOmittedAndNullReadsAbsent)
{
    const SelectionChange change {
        .id = QStringLiteral("a.jpg"), .before = QStringLiteral("已排除"), .after = QStringLiteral("已保留")
    };
    // An unset optional leaves its key out instead of writing null; the reader accepts null as
    // absent too.
    EXPECT_FALSE(toJson(change).contains("reference"));
    EXPECT_FALSE(toJson(InputPhoto { .path = QStringLiteral("x.jpg") }).contains("rawCompanion"));

    const SelectionChange nullReference
        = readText(R"({"id":"a.jpg","before":"已排除","after":"已保留","reason":"","reference":null})",
            readSelectionChange);
    EXPECT_EQ(nullReference, change);
}

TEST(JobRecordsJson, AnchorTimeZeroIsTheReferenceDate)
{
    const MomentAnchor anchor { .id = QStringLiteral("a.jpg"), .moment = WeddingMoment::vows };
    // A time of 0 is a value like any other and must be written, not dropped as a default.
    EXPECT_EQ(writeJson(toJson(anchor)).contains("\"time\":0"), true);
    // Unknown keys are ignored.
    EXPECT_EQ(
        readText(R"({"id":"a.jpg","time":0,"camera":"","moment":"誓词","extra":[1]})", readMomentAnchor),
        anchor);
}

TEST(JobRecordsJson, BadRecordsFailNamingTheKey)
{
    // Each row holds one defect. Enum values are stored as their Chinese texts, so "wedding" is
    // refused as a type, and a defect in a nested record carries the outer key:
    // rawCompanion.modified.
    const struct {
        const char *text;
        const char *path;
        // The void signature lets readers with different return types share one table; their
        // results are dropped.
        std::function<void(const JsonIn &)> read;
    } cases[] = {
        { R"({"id":"a","time":0,"moment":"仪式"})", "camera", readMomentAnchor },
        { R"({"id":"a","time":0,"camera":"","moment":"午宴"})", "moment", readMomentAnchor },
        { R"({"id":"a","time":"0","camera":"","moment":"仪式"})", "time", readMomentAnchor },
        { R"({"id":"a","before":"已保留","after":"已排除"})", "reason", readSelectionChange },
        { R"({"chosen":"a"})", "other", readExplicitSwap },
        { R"({"path":"a","size":1})", "modified", readInputPhoto },
        { R"({"path":"a","size":1,"modified":0,"rawCompanion":{"path":"b","size":1}})",
            "rawCompanion.modified", readInputPhoto },
        { R"({"type":"婚礼跟拍"})", "reason", readTypeSuggestion },
        { R"({"type":"wedding","reason":""})", "type", readTypeSuggestion },
    };
    for (const auto &c : cases) {
        try {
            readText(c.text, c.read);
            // Reached only when a bad record was accepted. EXPECT_THROW would notice that too, but
            // would not give access to the error's path.
            ADD_FAILURE() << "read: " << c.text;
        } catch (const JsonError &error) {
            EXPECT_EQ(error.path(), QString::fromUtf8(c.path)) << c.text;
        }
    }
}

} // namespace
