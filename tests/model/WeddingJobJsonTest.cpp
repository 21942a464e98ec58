/*
 * Checks the stored JSON form of a whole job, mainly by round trips: a job is written to bytes,
 * parsed, changed where a test needs it, and read back. Two sample jobs serve as the base, one
 * with the bare minimum and one with the optional fields filled in. Reading is tolerant of unknown
 * keys and of letter case in UUIDs, but a wrong type, a missing required key or an unsuitable path
 * refuses the whole document. Such refusals are JsonErrors that carry the key path, which the
 * tests compare as well as the message.
 */
#include "model/Json.h"
#include "model/WeddingJob.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace {

// groupA sorts before groupB, and the tests on stored maps count on that order. groupB is given in
// lower case so that the upper-case output is really tested.
const QUuid groupA = QUuid::fromString(QStringLiteral("0F9C2A4E-1B7D-4C3A-9E8F-2D6B5A4C3B2A"));
const QUuid groupB = QUuid::fromString(QStringLiteral("a1b2c3d4-e5f6-4789-8abc-def012345678"));

WeddingJob minimalJob()
{
    WeddingJob job;
    job.id = QUuid::fromString(QStringLiteral("6ECB9D3F-7A0E-4B8C-9D51-3F2E1A0B9C8D"));
    // The space, the Chinese characters and the "&" exercise the URL encoding, and the closing
    // slash is part of the stored form.
    job.root = QUrl::fromLocalFile(QStringLiteral("/Volumes/NAS/2024 婚礼/李雷&韩梅梅/"));
    return job;
}

// A job with every optional field set and some of everything inside.
WeddingJob richJob()
{
    WeddingJob job = minimalJob();
    job.recursive = true;
    job.inputs = {
        InputPhoto { .path = QStringLiteral("A/IMG_0001.JPG"),
            .size = 8'000'000,
            .modified = 737717400.5,
            .rawCompanion = OriginalFile { .path = QStringLiteral("A/IMG_0001.CR3"),
                .size = 30'000'000,
                .modified = 737717400.25 } },
        InputPhoto { .path = QStringLiteral("A/IMG_0002.JPG"), .size = 7'000'000, .modified = 737717401 },
    };
    // All 64 bits are set, so the value only survives if it is stored as an unsigned integer.
    Face face { .x = 0.1, .y = 0.2, .w = 0.15, .h = 0.2, .eyeHint = true, .yaw = -0.3, .appearance = ~0ULL };
    Photo photo;
    photo.path = job.inputs[0].path;
    photo.captured = 737717400.125;
    photo.camera = QStringLiteral("Canon EOS R5 0123");
    photo.width = 6000;
    photo.height = 4000;
    photo.preview = QStringLiteral("0.jpg");
    // The highest and the lowest bit together need 64 bits of precision. Through a double the
    // lowest bit would be rounded away and the round trip would fail.
    photo.fingerprint = 0x8000000000000001ULL;
    // Parentheses matter here: this is 192 entries of 200, while braces would make a list of the
    // two numbers.
    photo.blocks = QList<int>(192, 200);
    photo.faces = { face };
    photo.topics = QList<Topic> { Topic::bride };
    job.photos = { photo };
    job.groups = { PhotoGroup { .id = groupA, .photos = { job.inputs[0].path, job.inputs[1].path } } };
    job.finished = true;
    job.rules.quantity = QuantityMode::range;
    job.rules.momentMinimums = std::map<WeddingMoment, int> { { WeddingMoment::tea, 2 } };
    job.decisions = { { photo.path, ManualChoice::keep }, { job.inputs[1].path, ManualChoice::review } };
    job.plan = std::map<QString, Proposal> { { photo.path,
        Proposal {
            .state = ProposalState::alternate, .reason = QStringLiteral("连拍备选"), .fillScore = 0.75 } } };
    job.manualReplacements = std::map<QString, QString> { { job.inputs[1].path, photo.path } };
    job.explicitSwaps = QList<ExplicitSwap> { { .chosen = photo.path, .other = job.inputs[1].path } };
    job.rescreenChanges = QList<SelectionChange> { { .id = photo.path,
        .before = QStringLiteral("已保留"),
        .after = QStringLiteral("待复核"),
        .reference = job.inputs[1].path,
        .reason = QStringLiteral("疑似闭眼") } };
    job.momentAnchors = QList<MomentAnchor> {
        { .id = photo.path, .time = 737717400.125, .camera = photo.camera, .moment = WeddingMoment::tea }
    };
    job.deferredReviews = std::set<QString> { photo.path };
    job.stillOverrides = std::map<QString, bool> { { photo.path, false } };
    // The second note is empty but still an entry, so it has to be written and read like the
    // first.
    job.cloudNotes = { { groupA, QStringLiteral("留第二张") }, { groupB, QString() } };
    // Groom before bride on purpose: the topics are a list, and their order has to survive.
    job.manualTopics = std::map<QString, QList<Topic>> { { photo.path, { Topic::groom, Topic::bride } } };
    // An empty list under a key is not the same as no key, and the round trip has to keep the
    // difference.
    job.suggestedTopics = std::map<QString, QList<Topic>> { { job.inputs[1].path, {} } };
    job.lastDelivery = QUrl::fromLocalFile(QStringLiteral("/Volumes/NAS/交付/照片交付-20240518-093000/"));
    job.starredIDs = std::set<QString> { job.inputs[1].path };
    job.shootingType = ShootingType::wedding;
    job.typeSuggestion
        = TypeSuggestion { ShootingType::wedding, QStringLiteral("根据项目文件夹名称建议，可手动更改。") };
    job.queueFailure = QStringLiteral("扫描中断，源文件夹已断开。重新挂载后可继续。");
    job.folderImport = true;
    job.finderColors = std::map<QString, FinderColor> { { photo.path, FinderColor::purple } };
    job.ratings = std::map<QString, int> { { photo.path, 7 } };
    job.renamedStems = std::map<QString, QString> { { photo.path, QStringLiteral("敬茶_001") } };
    job.projectTitle = QStringLiteral("李雷 & 韩梅梅");
    job.lookFolders = QList<QString> { QStringLiteral("A"), QStringLiteral("B/白纱") };
    job.peopleGroups = QList<PeopleGroup> {
        { .id = groupB, .name = QStringLiteral("人物建议 1"), .photos = { photo.path }, .confirmed = true }
    };
    job.groupPortraitOverrides = std::map<QUuid, int> { { groupA, 3 } };
    // False but set. It has to be written all the same, since leaving it out would read back as
    // unset.
    job.manualGroupEdits = false;
    job.priorityFaceReferences = QList<PriorityFaceReference> { { .photoID = photo.path, .face = face } };
    return job;
}

// Goes through the real bytes and the parser, so the tests see what would be stored and not an
// object in memory.
nlohmann::json written(const WeddingJob &job)
{
    return parseJson(writeJobDocument(job));
}

// Turns a changed document back into bytes, so reading starts from text as it would with a stored
// job.
WeddingJob read(const nlohmann::json &document)
{
    return readJobDocument(QByteArray::fromStdString(document.dump()));
}

TEST(WeddingJobJson, MinimalJobWritesExactlyTheRequiredKeys)
{
    const nlohmann::json document = written(minimalJob());
    std::set<std::string> keys;
    for (const auto &[key, value] : document.items())
        keys.insert(key);
    EXPECT_EQ(keys,
        (std::set<std::string> { "id", "root", "recursive", "inputs", "photos", "groups", "finished", "rules",
            "decisions", "cloudNotes" }));
    // The two empty maps differ in form: keys that are photo paths give an object, keys that are
    // UUIDs give an array.
    EXPECT_EQ(document["decisions"], nlohmann::json::object());
    EXPECT_EQ(document["cloudNotes"], nlohmann::json::array());
    EXPECT_EQ(document["inputs"], nlohmann::json::array());
    EXPECT_EQ(document["id"], "6ECB9D3F-7A0E-4B8C-9D51-3F2E1A0B9C8D");
    EXPECT_EQ(read(document), minimalJob());
}

TEST(WeddingJobJson, RichJobReadsBackEqualAndWritesTheSameDocument)
{
    const WeddingJob job = richJob();
    const nlohmann::json document = written(job);
    // The 10 required keys and 24 optional ones. A new optional field needs a value in richJob and
    // a higher count here, or it goes untested.
    EXPECT_EQ(document.size(), 34u);
    const WeddingJob back = read(document);
    EXPECT_EQ(back, job);
    // Comparing the second document as well would show a field that is lost on the way but
    // overlooked by the comparison of the jobs.
    EXPECT_EQ(written(back), document);
}

TEST(WeddingJobJson, StoredFormsOfDatesUuidsUrlsAndMaps)
{
    const nlohmann::json document = written(richJob());
    // Dates: seconds since 2001-01-01 UTC, fraction kept.
    const QDateTime may18(QDate(2024, 5, 18), QTime(9, 30), QTimeZone::utc());
    const double since2001 = double(may18.toSecsSinceEpoch()) - 978307200.0;
    // Ties the constants in richJob to a calendar date: 1716024600 - 978307200 = 737717400.
    EXPECT_EQ(since2001, 737717400.0);
    EXPECT_EQ(document["inputs"][0]["modified"].get<double>(), since2001 + 0.5);
    // UUID-keyed maps are flat arrays, key first, UUIDs upper-case.
    EXPECT_EQ(
        document["groupPortraitOverrides"], parseJson(R"(["0F9C2A4E-1B7D-4C3A-9E8F-2D6B5A4C3B2A", 3])"));
    // Two notes take four places, key and text in turn, so index 2 is the second key.
    EXPECT_EQ(document["cloudNotes"].size(), 4u);
    EXPECT_EQ(document["cloudNotes"][2], "A1B2C3D4-E5F6-4789-8ABC-DEF012345678");
    // Photo-keyed maps are objects.
    EXPECT_EQ(document["ratings"], parseJson(R"({"A/IMG_0001.JPG": 7})"));
    // The root is an absolute file URL, percent-encoded, ending in "/".
    const std::string root = document["root"].get<std::string>();
    // The space and the Chinese characters are percent-encoded as UTF-8, while "&" stays as it is.
    EXPECT_EQ(root,
        "file:///Volumes/NAS/2024%20%E5%A9%9A%E7%A4%BC/%E6%9D%8E%E9%9B%B7&%E9%9F%A9%E6%A2%85%E6%A2%85/");
}

TEST(WeddingJobJson, ReadingNormalisesSetsUuidsAndAbsentKeys)
{
    nlohmann::json document = written(minimalJob());
    document["id"] = "6ecb9d3f-7a0e-4b8c-9d51-3f2e1a0b9c8d";
    // The same UUID twice, in different case. Both spellings are one key, and the later entry
    // wins, so "y" is expected and "x" is lost.
    document["cloudNotes"] = parseJson(R"(["a1b2c3d4-e5f6-4789-8abc-def012345678", "x",
        "A1B2C3D4-E5F6-4789-8ABC-DEF012345678", "y"])");
    document["deferredReviews"] = parseJson(R"(["a.jpg", "a.jpg"])");
    document["ratings"] = parseJson(R"({"a.jpg": 7})");
    // A null is read like an absent key, and the key is then left out when the job is written
    // again.
    document["shootingType"] = nullptr;
    // Unknown keys don't stop the reading, but the job has no place for them, so writing drops
    // them.
    document["unknownKey"] = parseJson(R"({"kept": false})");
    document["photos"] = nlohmann::json::array();

    const WeddingJob job = read(document);
    EXPECT_EQ(job.id, minimalJob().id);
    EXPECT_EQ(job.cloudNotes, (std::map<QUuid, QString> { { groupB, QStringLiteral("y") } }));
    EXPECT_EQ(job.deferredReviews, (std::set<QString> { QStringLiteral("a.jpg") }));
    EXPECT_EQ(job.ratings->at(QStringLiteral("a.jpg")), 7);
    EXPECT_FALSE(job.shootingType.has_value());

    const nlohmann::json again = written(job);
    EXPECT_EQ(again["id"], "6ECB9D3F-7A0E-4B8C-9D51-3F2E1A0B9C8D");
    EXPECT_EQ(again["deferredReviews"], parseJson(R"(["a.jpg"])"));
    EXPECT_FALSE(again.contains("unknownKey"));
    EXPECT_FALSE(again.contains("shootingType"));
}

TEST(WeddingJobJson, BadDocumentsFailWholeNamingTheKeyPath)
{
    const nlohmann::json good = written(richJob());
    // Each case damages one thing. The path has to name the innermost place that is wrong: a bad
    // key in the flat cloudNotes array gives "cloudNotes[2]", but an odd number of entries, here
    // three after the last is erased, concerns the array as a whole. Values are not converted
    // either: 1 is no boolean, "3" is no number, and "keep" is not the stored text of a choice
    // although the enumerator is called that.
    const struct {
        const char *what;
        std::function<void(nlohmann::json &)> spoil;
        const char *path;
    } cases[] = {
        { "root not a URL", [](auto &d) { d["root"] = "not a url"; }, "root" },
        { "root relative", [](auto &d) { d["root"] = "Volumes/NAS/"; }, "root" },
        { "root not a file URL", [](auto &d) { d["root"] = "https://example.com/photos/"; }, "root" },
        { "root file URL without absolute path", [](auto &d) { d["root"] = "file:photos/"; }, "root" },
        { "bad UUID", [](auto &d) { d["id"] = "6ECB9D3F-7A0E-4B8C-9D51"; }, "id" },
        { "no cloudNotes", [](auto &d) { d.erase("cloudNotes"); }, "cloudNotes" },
        { "cloudNotes as object", [](auto &d) { d["cloudNotes"] = nlohmann::json::object(); }, "cloudNotes" },
        { "cloudNotes odd", [](auto &d) { d["cloudNotes"].erase(3); }, "cloudNotes" },
        { "cloudNotes key no UUID", [](auto &d) { d["cloudNotes"][2] = "B"; }, "cloudNotes[2]" },
        { "unknown moment", [](auto &d) { d["momentAnchors"][0]["moment"] = "午宴"; },
            "momentAnchors[0].moment" },
        { "anchor without camera", [](auto &d) { d["momentAnchors"][0].erase("camera"); },
            "momentAnchors[0].camera" },
        { "negative appearance", [](auto &d) { d["photos"][0]["faces"][0]["appearance"] = -1; },
            "photos[0].faces[0].appearance" },
        { "decision text", [](auto &d) { d["decisions"]["A/IMG_0001.JPG"] = "keep"; },
            "decisions.A/IMG_0001.JPG" },
        { "lastDelivery not a URL", [](auto &d) { d["lastDelivery"] = "照片交付"; }, "lastDelivery" },
        { "limit as text", [](auto &d) { d["groupPortraitOverrides"][1] = "3"; },
            "groupPortraitOverrides[1]" },
        { "rules without upper", [](auto &d) { d["rules"].erase("upper"); }, "rules.upper" },
        { "set as object", [](auto &d) { d["starredIDs"] = nlohmann::json::object(); }, "starredIDs" },
        { "finished as 1", [](auto &d) { d["finished"] = 1; }, "finished" },
        { "no photos", [](auto &d) { d.erase("photos"); }, "photos" },
    };
    for (const auto &c : cases) {
        // A fresh copy for each case, so that the damage of one can't cause the error expected
        // from the next.
        nlohmann::json document = good;
        c.spoil(document);
        try {
            read(document);
            // Reached only if nothing was thrown. An exception of another type isn't caught here
            // and fails the test by itself.
            ADD_FAILURE() << "read: " << c.what;
        } catch (const JsonError &error) {
            EXPECT_EQ(error.path(), QString::fromUtf8(c.path)) << c.what;
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.path))) << c.what;
        }
    }
}

TEST(WeddingJobJson, RefusalsQuoteShortExcerptsOfWhatTheyRead)
{
    const nlohmann::json good = written(richJob());
    // The id has 2 + 1000 + 4 = 1006 characters, far beyond the 80 that a message quotes.
    const std::string huge(1 << 20, 'x'), longID = "A/" + std::string(1000, 'k') + ".JPG";
    const auto refusal = [](const nlohmann::json &document) {
        try {
            read(document);
        } catch (const JsonError &error) {
            return error;
        }
        ADD_FAILURE() << "read";
        // Only there so that the lambda returns something after the failure has been recorded. The
        // checks that follow then compare against an empty error.
        return JsonError({}, {});
    };

    // A topic of a megabyte: the message quotes its first 80 characters.
    nlohmann::json document = good;
    document["photos"][0]["topics"][0] = huge;
    JsonError error = refusal(document);
    EXPECT_EQ(error.message(),
        QStringLiteral("数据格式错误（photos[0].topics[0]）：无法识别的值“%1…”。").arg(QString(80, u'x')));

    // A photo id used as a key is shown as an excerpt too; the error's path keeps it whole.
    document = good;
    document["decisions"][longID] = "keep";
    error = refusal(document);
    EXPECT_EQ(error.path(), QStringLiteral("decisions.") + QString::fromStdString(longID));
    // "A/" and 78 times "k" make the 80 characters of the excerpt. The "decisions." before it
    // doesn't count towards them.
    EXPECT_EQ(error.message(),
        QStringLiteral("数据格式错误（decisions.A/%1…）：无法识别的值“keep”。").arg(QString(78, u'k')));

    // So is a key of a document that can't be written.
    WeddingJob job = richJob();
    // Keeps a valid proposal and changes only its score, so the number is the one thing that can
    // stop the writing.
    Proposal proposal = job.plan->begin()->second;
    proposal.fillScore = std::nan("");
    const QString id = QString::fromStdString(longID);
    job.plan = std::map<QString, Proposal> { { id, proposal } };
    try {
        writeJobDocument(job);
        ADD_FAILURE() << "wrote a non-finite number";
    } catch (const JsonError &failure) {
        EXPECT_EQ(failure.path(), QStringLiteral("plan.%1.fillScore").arg(id));
        // Only the long key is cut. The parts around it, "plan" and "fillScore", stay whole, so
        // the message still says which field is meant.
        EXPECT_EQ(failure.message(),
            QStringLiteral("无法写入数据（plan.A/%1….fillScore）：数字必须是有限值。")
                .arg(QString(78, u'k')));
    }
}

TEST(WeddingJobJson, PhotoPathsMustStayInsideTheProjectFolder)
{
    // Every path the program writes is relative and plain; a job pointing elsewhere is refused whole,
    // naming the photo, before a delivery or a sync could write beside it.
    const nlohmann::json good = written(richJob());
    // Some of these would stay inside the folder, such as "A//x.jpg" and "./x.jpg", but are
    // refused as well because they aren't plain. The last one needs its length of 8 given: without
    // it the string would end at the zero byte and become the harmless "A/x".
    const std::string bad[] = { "../../../elsewhere/x.jpg", "/etc/x.jpg", "A/../../x.jpg", "A//x.jpg",
        "./x.jpg", "A/./x.jpg", "A/", "", "..", std::string("A/x\0.jpg", 8) };
    // Each place that holds a photo path is tried with each bad path, 3 x 10 documents. The
    // companion is an object of its own, so its path lies one step deeper than the other two.
    const char *fields[][2] = { { "photos", "path" }, { "inputs", "path" }, { "inputs", "rawCompanion" } };
    for (const std::string &path : bad) {
        for (const auto &[list, field] : fields) {
            nlohmann::json document = good;
            nlohmann::json &slot = std::string(field) == "rawCompanion" ? document[list][0][field]["path"]
                                                                        : document[list][0][field];
            slot = path;
            const std::string where = std::string(list) + " " + field + " " + path;
            try {
                read(document);
                ADD_FAILURE() << "read: " << where;
            } catch (const JsonError &error) {
                EXPECT_TRUE(error.message().contains(
                    QStringLiteral("照片路径“%1”不在项目文件夹之内").arg(QString::fromStdString(path))))
                    << where << ": " << error.message().toStdString();
            }
        }
    }
    // Dots inside names are plain names.
    nlohmann::json document = good;
    // Only a part between slashes that is exactly "." or ".." is refused, so looking for ".."
    // anywhere in the text would be too strict. The inputs and decisions still name the old path
    // here, and reading accepts that.
    document["photos"][0]["path"] = "..A/b..c/.x.jpg";
    EXPECT_EQ(read(document).photos[0].path, QStringLiteral("..A/b..c/.x.jpg"));
}

TEST(WeddingJobJson, TruncatedDocumentFails)
{
    // Half of the bytes is no complete JSON, and neither are no bytes at all. Both have to arrive
    // as JsonError, so callers need not know the exceptions of the JSON library.
    const QByteArray data = writeJobDocument(richJob());
    EXPECT_THROW(readJobDocument(data.left(data.size() / 2)), JsonError);
    EXPECT_THROW(readJobDocument(QByteArray()), JsonError);
}

TEST(WeddingJobJson, NonFiniteNumberFailsTheWholeWrite)
{
    WeddingJob job = richJob();
    // JSON has no form for NaN, and nlohmann would write null in its place without complaint. The
    // value therefore has to be caught before the output, even this deep in the job, and nothing
    // is returned.
    job.photos[0].faces[0].detail = std::numeric_limits<double>::quiet_NaN();
    try {
        writeJobDocument(job);
        ADD_FAILURE() << "wrote a NaN";
    } catch (const JsonError &error) {
        EXPECT_EQ(error.path(), QStringLiteral("photos[0].faces[0].detail"));
    }
}

} // namespace
