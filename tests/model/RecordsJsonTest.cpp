/*
 * Pins the stored JSON form of the photo, group, proposal and face records. A record goes through
 * toJson and writeJson to text, then through parseJson and JsonIn to its read function, which
 * throws a JsonError when a field is missing or has the wrong type. Two sample photos carry most
 * of the tests: one with the optional fields left out and one with them filled in. The last test
 * checks hashing and equality in sets instead of JSON.
 */
#include "model/Json.h"
#include "model/PeopleGroup.h"
#include "model/Photo.h"
#include "model/PhotoGroup.h"
#include "model/PriorityFaceReference.h"
#include "model/Proposal.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <limits>

namespace {

// Writes a record to text and reads it back, as a stored document would.
template <class T, class Read> T roundTrip(const T &value, Read read)
{
    // Passing through text, rather than handing the built value straight to the reader, also
    // catches digits lost in writing or parsing.
    const nlohmann::json document = parseJson(writeJson(toJson(value)));
    return read(JsonIn(document));
}

// Every optional is set, and eyeObstruction is set to false so that a false value can't be dropped
// as if it were absent. The appearance is 2^53 + 1, which a double can't hold: it would come back
// as 9007199254740992.
Face fullFace()
{
    return Face { .x = 0.1,
        .y = 0.2,
        .w = 0.3,
        .h = 0.25,
        .eyeHint = true,
        .refinedEye = QStringLiteral("疑似闭眼"),
        .eyeOpenness = 0.12,
        .yaw = -0.4,
        .appearance = 9007199254740993ULL,
        .detail = 17.5,
        .eyeObstruction = false,
        .pitch = 0.05,
        .mouthOpening = 0.3 };
}

// The optional fields stay unset here, so toJson of this photo also serves as the list of required
// keys. The fingerprint is the largest 64-bit value, which overflows a signed integer.
Photo minimalPhoto()
{
    return Photo { .path = QStringLiteral("婚礼/A7M4/DSC_0001.jpg"),
        .size = 24'000'000,
        .modified = 752'000'000.5,
        .camera = QString(),
        .width = 6000,
        .height = 4000,
        .preview = QStringLiteral("0.jpg"),
        .fingerprint = std::numeric_limits<quint64>::max() };
}

// Keep every field of Photo filled in here. The write test counts the keys, and the table of bad
// values points at paths inside this record, such as /animals/0 and /technical/band.
Photo fullPhoto()
{
    Photo photo = minimalPhoto();
    photo.groupEyesChecked = true;
    photo.useGroupEyes = false;
    photo.captured = 752'000'000.125;
    photo.camera = QStringLiteral("ILCE-7M4 1234567");
    photo.blocks = QList<int>(192, 128);
    photo.sharpness = 12.75;
    photo.clipped = 0.01;
    photo.monochrome = true;
    photo.stillHint = true;
    // The second face has just its box, so faces with and without the optional measures are stored
    // side by side.
    photo.faces = { fullFace(), Face { .x = 0.5, .y = 0.5, .w = 0.1, .h = 0.1 } };
    photo.animals = QList<AnimalSubject> { { .kind = QStringLiteral("bird"),
        .x = 0.2,
        .y = 0.3,
        .w = 0.1,
        .h = 0.1,
        .confidence = 0.72,
        .detail = 4.0,
        .clippedEdge = true } };
    photo.visionFailed = true;
    photo.error = QStringLiteral("无法读取这张照片。");
    photo.topics = QList<Topic> { Topic::bride, Topic::tea };
    photo.technical = TechnicalEvidence { .band = ExposureBand { .axis = ExposureBand::Axis::columns,
                                              .cut = 64,
                                              .nearStart = true,
                                              .coverage = 0.9,
                                              .dark = 30,
                                              .contrast = 40 },
        .smear = true,
        .flashFired = true };
    photo.topicRevision = 10;
    photo.naturalLightBoundary = true;
    photo.momentHints = QList<WeddingMoment> { WeddingMoment::tea };
    photo.likelyUnintendedSurface = false;
    photo.portraitFramingChecked = false;
    photo.decorHasPeople = true;
    // The negative size has to survive as a signed number.
    photo.rawCompanion
        = OriginalFile { .path = QStringLiteral("婚礼/A7M4/DSC_0001.ARW"), .size = -1, .modified = 1 };
    return photo;
}

// Comparing key sets reports missing and extra keys alike and ignores their order.
QSet<QString> keysOf(const nlohmann::json &object)
{
    QSet<QString> keys;
    for (const auto &[key, value] : object.items())
        keys.insert(QString::fromStdString(key));
    return keys;
}

TEST(PhotoJson, AbsentOptionalsAreOmittedAndReadBackAbsent)
{
    const Photo photo = minimalPhoto();
    const QSet<QString> required { "path", "size", "modified", "camera", "width", "height", "preview",
        "fingerprint", "blocks", "sharpness", "clipped", "monochrome", "stillHint", "faces", "visionFailed" };
    // These 15 keys are written even when their values are defaults, because the reader insists on
    // them.
    EXPECT_EQ(keysOf(toJson(photo)), required);
    EXPECT_EQ(roundTrip(photo, readPhoto), photo);

    const nlohmann::json face = toJson(Face {});
    EXPECT_EQ(keysOf(face), (QSet<QString> { "x", "y", "w", "h", "eyeHint" }));
}

TEST(PhotoJson, EveryFieldSurvivesWriteAndRead)
{
    const Photo photo = fullPhoto();
    const nlohmann::json written = toJson(photo);
    // The 15 required keys and 14 optional ones. A field added to Photo changes this number and
    // belongs in fullPhoto as well.
    EXPECT_EQ(written.size(), 29u);
    // The text itself is checked: the digits must be exact, with no exponent or rounding.
    EXPECT_TRUE(writeJson(written).contains("\"fingerprint\":18446744073709551615"));
    EXPECT_TRUE(writeJson(written).contains("\"appearance\":9007199254740993"));
    // Topics are stored under their Chinese labels, while the band's axis is stored under its
    // English name.
    EXPECT_EQ(written["topics"], parseJson(R"(["新娘", "敬茶"])"));
    EXPECT_EQ(written["technical"]["band"]["axis"], "columns");
    EXPECT_EQ(roundTrip(photo, readPhoto), photo);
}

TEST(PhotoJson, NullReadsAsAbsentAndUnknownKeysAreDropped)
{
    nlohmann::json object = toJson(minimalPhoto());
    // For an optional field an explicit null means the same as a missing key.
    object["captured"] = nullptr;
    object["technical"] = nullptr;
    object["writtenByALaterVersion"] = { 1, 2, 3 };
    const Photo photo = readPhoto(JsonIn(object));
    EXPECT_EQ(photo, minimalPhoto());
    // An unknown key is accepted on reading but isn't carried along, so saving the photo again
    // loses it.
    EXPECT_FALSE(toJson(photo).contains("writtenByALaterVersion"));
}

TEST(PhotoJson, EveryRequiredKeyIsRequired)
{
    const nlohmann::json full = toJson(fullPhoto());
    const nlohmann::json minimal = toJson(minimalPhoto());
    for (const auto &[key, value] : minimal.items()) {
        // The key is taken out of the full record, so everything else is present and the missing
        // key alone can cause the failure.
        nlohmann::json object = full;
        object.erase(key);
        try {
            readPhoto(JsonIn(object, "photos[3]"));
            ADD_FAILURE() << "read a photo without " << key;
        } catch (const JsonError &error) {
            // The prefix given to JsonIn comes back in front of the key, for example
            // photos[3].width, which tells the user of a large document which record failed.
            EXPECT_EQ(error.path(), QString::fromStdString("photos[3]." + key));
        }
    }
}

TEST(PhotoJson, IllTypedOrOutOfRangeValuesFailTheWholeRecord)
{
    // Types aren't converted: 0 is no boolean, "24000000" no number, and 6000.5 no integer. The
    // doubled fingerprint is about 2^65, beyond what 64 bits hold. Null passes for the optional
    // appearance but not for the required smear. Labels must match exactly, so "Rows" with a
    // capital is refused.
    const struct {
        const char *pointer;
        nlohmann::json value;
        bool ok;
    } cases[] = {
        { "/stillHint", 0, false },
        { "/monochrome", "false", false },
        { "/size", "24000000", false },
        { "/size", -1, true }, // a signed byte size may be negative
        { "/width", 6000.5, false },
        { "/fingerprint", -1, false },
        { "/fingerprint", 18446744073709551615.0 * 2, false },
        { "/fingerprint", 0, true },
        { "/faces/0/appearance", -5, false },
        { "/faces/0/appearance", nullptr, true },
        { "/faces/0/refinedEye", "看不清", true },
        { "/faces/0/refinedEye", "whatever", true }, // free text, judged elsewhere
        { "/faces/0/refinedEye", 1, false },
        { "/topics/1", "茶", false },
        { "/topics", parseJson(R"({"新娘": true})"), false },
        { "/momentHints/0", "接亲与互动", true },
        { "/momentHints/0", "未分类", false },
        { "/technical/band/axis", "Rows", false },
        { "/technical/smear", nullptr, false },
        { "/rawCompanion/size", "1", false },
        { "/animals/0/confidence", "0.72", false },
        { "/blocks/5", 1.5, false },
        { "/captured", "2024-01-01", false },
    };
    for (const auto &c : cases) {
        // A fresh record for every case keeps one bad value from failing the next.
        nlohmann::json object = toJson(fullPhoto());
        object[nlohmann::json::json_pointer(c.pointer)] = c.value;
        bool ok = true;
        try {
            const Photo photo = readPhoto(JsonIn(object));
            // A null is read as absent and left out on writing, so looking up its path in the new
            // object would throw an exception that the handler below doesn't catch.
            if (!c.value.is_null()) {
                EXPECT_EQ(toJson(photo).at(nlohmann::json::json_pointer(c.pointer)), c.value) << c.pointer;
            }
        } catch (const JsonError &) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok) << c.pointer << " = " << c.value.dump();
    }
}

TEST(PhotoJson, NonFiniteMeasureFailsTheWrite)
{
    Photo photo = fullPhoto();
    // JSON has no NaN, and the JSON library's own output turns it into null. For an optional such
    // as yaw that would quietly read back as absent, so the write has to fail.
    photo.faces[1].yaw = std::nan("");
    try {
        writeJson(toJson(photo));
        ADD_FAILURE() << "wrote NaN";
    } catch (const JsonError &error) {
        // The error names the element and the field, which makes the bad measure findable.
        EXPECT_EQ(error.path(), QStringLiteral("faces[1].yaw"));
    }
    photo = fullPhoto();
    photo.sharpness = std::numeric_limits<double>::infinity();
    EXPECT_THROW(writeJson(toJson(photo)), JsonError);
}

TEST(Face, EqualityCoversEveryFieldAndTellsAbsentFromZero)
{
    Face withPitch = fullFace();
    Face withoutPitch = fullFace();
    // A pitch of zero is a measurement, while an absent pitch means there is none. Treating them
    // as equal would hide a change.
    withPitch.pitch = 0.0;
    withoutPitch.pitch.reset();
    EXPECT_NE(withPitch, withoutPitch);
    Face other = fullFace();
    other.appearance = *other.appearance + 1;
    EXPECT_NE(other, fullFace());
    EXPECT_EQ(fullFace(), fullFace());
    EXPECT_EQ((PriorityFaceReference { QStringLiteral("a.jpg"), fullFace() }),
        (PriorityFaceReference { QStringLiteral("a.jpg"), fullFace() }));
    // The path is the same on both sides, so the difference must be found inside the nested face.
    EXPECT_NE((PriorityFaceReference { QStringLiteral("a.jpg"), withPitch }),
        (PriorityFaceReference { QStringLiteral("a.jpg"), withoutPitch }));
}

TEST(RecordsJson, SmallRecordsRoundTrip)
{
    const Proposal proposal { .state = ProposalState::technical,
        .reason = QStringLiteral("闭眼 · 有更清晰的相邻画面"),
        .main = true,
        .technicalIssues = QList<TechnicalIssue> { TechnicalIssue::eyes, TechnicalIssue::focus },
        .comparisonReference = QStringLiteral("a/2.jpg"),
        .replacedIDs = QList<QString> { QStringLiteral("a/3.jpg") },
        .fillScore = 0.5,
        .coveragePick = true };
    EXPECT_EQ(roundTrip(proposal, readProposal), proposal);
    // The optional fields of a fresh proposal are left out, not written as null or as empty lists.
    EXPECT_EQ(keysOf(toJson(Proposal {})), (QSet<QString> { "state", "reason", "main" }));
    EXPECT_EQ(toJson(proposal)["technicalIssues"], parseJson(R"(["eyes", "focus"])"));

    const PhotoGroup group { .photos = { QStringLiteral("a/1.jpg"), QStringLiteral("a/2.jpg") } };
    EXPECT_FALSE(group.id.isNull());
    // A new group gets an id of its own, so two groups with the same photos are still told apart.
    EXPECT_NE(group.id, PhotoGroup {}.id);
    // Equality includes the id, so reading must restore the stored one and not keep a newly made
    // one.
    EXPECT_EQ(roundTrip(group, readPhotoGroup), group);
    const QString idText = QString::fromStdString(toJson(group)["id"].get<std::string>());
    // Ids are written in capitals.
    EXPECT_EQ(idText, idText.toUpper());

    const PeopleGroup people { .name = QStringLiteral("人物建议 1"),
        .photos = { QStringLiteral("a/1.jpg") } };
    EXPECT_EQ(roundTrip(people, readPeopleGroup), people);
    // confirmed is written even when nobody has set it, and the reader requires it.
    EXPECT_EQ(keysOf(toJson(people)), (QSet<QString> { "id", "name", "photos", "confirmed" }));

    const PriorityFaceReference reference { QStringLiteral("a/1.jpg"), fullFace() };
    EXPECT_EQ(roundTrip(reference, readPriorityFaceReference), reference);
}

TEST(RecordsJson, SmallRecordsRefuseMissingOrBadFields)
{
    const auto fails = [](const char *text, auto read) {
        // Parsing stays outside the try block, so a typing error in the sample text isn't counted
        // as a refusal by the reader.
        const nlohmann::json object = parseJson(QByteArray(text));
        try {
            read(JsonIn(object));
            return false;
        } catch (const JsonError &) {
            return true;
        }
    };
    // The stored label is 建议保留, and the shorter form isn't accepted in its place.
    EXPECT_TRUE(fails(R"({"state": "保留", "reason": "", "main": false})", readProposal));
    EXPECT_TRUE(fails(R"({"state": "建议保留", "reason": "", "main": 1})", readProposal));
    // One unknown entry fails the whole proposal instead of being skipped, and case matters: eyes
    // is valid, Eyes isn't.
    EXPECT_TRUE(fails(
        R"({"state": "建议保留", "reason": "", "main": false, "technicalIssues": ["Eyes"]})", readProposal));
    // The one text here that must be accepted: fillScore is optional, so null is fine.
    EXPECT_FALSE(
        fails(R"({"state": "待复核", "reason": "", "main": false, "fillScore": null})", readProposal));
    // The id, name and photos are all in order, and confirmed is the one key left out.
    EXPECT_TRUE(fails(
        R"({"id": "0F4E2A6C-1B3D-4E5F-8A9B-0C1D2E3F4A5B", "name": "甲", "photos": []})", readPeopleGroup));
    EXPECT_TRUE(fails(R"({"id": "not-a-uuid", "photos": []})", readPhotoGroup));
    EXPECT_TRUE(fails(R"({"photoID": "a.jpg"})", readPriorityFaceReference));
    EXPECT_TRUE(fails(R"({"path": "a.ARW", "size": 1})", readOriginalFile));
    // The band is optional, but once present it must be complete. An axis without its other fields
    // fails the whole evidence.
    EXPECT_TRUE(fails(R"({"band": {"axis": "rows"}, "smear": false})", readTechnicalEvidence));
}

TEST(RecordsHash, OriginalFileAndAnimalSubjectHashByValue)
{
    const OriginalFile file { QStringLiteral("a.ARW"), 10, 1.5 };
    // The repeated file collapses into one entry, and the third differs just in its modified time,
    // so two remain.
    QSet<OriginalFile> files { file, file, OriginalFile { QStringLiteral("a.ARW"), 10, 2.5 } };
    EXPECT_EQ(files.size(), 2);
    const AnimalSubject dog { .kind = QStringLiteral("dog"), .confidence = 0.9 };
    AnimalSubject dogWithDetail = dog;
    // A detail of 0 and an absent detail must stay two entries in the set. The set tells them
    // apart by equality, so this holds even if their hashes happen to collide.
    dogWithDetail.detail = 0.0;
    QSet<AnimalSubject> subjects { dog, dog, dogWithDetail };
    EXPECT_EQ(subjects.size(), 2);
}

} // namespace
