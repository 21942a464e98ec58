/*
 * Checks the short form of a job that the library shows: how it is derived from a full job and how
 * it travels through JSON. ProjectSummary::of() copies or counts the job's fields, reads the rules
 * out of the note for the job's type and stamps the current time. toJson() and
 * readProjectSummary() must then give back an equal value, leaving out absent fields on the way
 * and rejecting documents with missing or mistyped ones.
 */
#include "library/ProjectSummary.h"

#include "LibraryFixture.h"
#include "QtPrinters.h"
#include "model/Json.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

double nowSinceReferenceDate()
{
    // Milliseconds since 1970 become seconds, then the zero point moves on by 978307200 s. That is
    // 11323 days, which puts zero at 1 January 2001 UTC.
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 978307200.0;
}

TEST(ProjectSummary, DraftJobWithoutTypeIsAnUnscannedWedding)
{
    WeddingJob job = sampleJob(QStringLiteral("draft"), 3);
    // Without photos but with its three inputs, the job looks imported and not yet scanned: 0
    // scanned of 3.
    job.photos.clear();
    const double before = nowSinceReferenceDate();
    const ProjectSummary summary = ProjectSummary::of(job);
    const double after = nowSinceReferenceDate();

    EXPECT_EQ(summary.id, job.id);
    EXPECT_EQ(summary.root, job.root);
    EXPECT_EQ(summary.type, ShootingType::wedding);
    EXPECT_EQ(summary.scannedCount, 0);
    EXPECT_EQ(summary.inputCount, 3);
    EXPECT_FALSE(summary.finished);
    // These are optionals, so the test is that none holds a value. For folderImport that means
    // absent, which is not the same as false.
    EXPECT_FALSE(summary.typeSuggestion || summary.lastDelivery || summary.failure || summary.folderImport
        || summary.projectTitle);
    // The time is taken inside of(), so it can only be bracketed by the two readings. The
    // millisecond of slack allows for the clock's resolution and rounding.
    EXPECT_GE(summary.updatedAt, before - 0.001);
    EXPECT_LE(summary.updatedAt, after + 0.001);
}

TEST(ProjectSummary, CopiesTheJobsFacts)
{
    WeddingJob job = sampleJob(QStringLiteral("done"), 2);
    // A third input without a scanned photo keeps the two counts apart, so mixing them up would
    // show.
    job.inputs.append(InputPhoto { .path = QStringLiteral("IMG_0003.JPG") });
    job.finished = true;
    job.shootingType = ShootingType::portrait;
    job.typeSuggestion = TypeSuggestion { ShootingType::portrait, QStringLiteral("文件夹名含“写真”") };
    job.lastDelivery = QUrl::fromLocalFile(QStringLiteral("/out/照片交付-20240101-120000/"));
    job.queueFailure = QStringLiteral("扫描中断，源文件夹已断开。重新挂载后可继续。");
    job.folderImport = false;
    job.projectTitle = QStringLiteral("客片 · 多套肖像");

    const ProjectSummary summary = ProjectSummary::of(job);
    EXPECT_EQ(summary.type, ShootingType::portrait);
    EXPECT_EQ(summary.typeSuggestion, job.typeSuggestion);
    EXPECT_EQ(summary.scannedCount, 2);
    EXPECT_EQ(summary.inputCount, 3);
    EXPECT_TRUE(summary.finished);
    EXPECT_EQ(summary.lastDelivery, job.lastDelivery);
    EXPECT_EQ(summary.failure, job.queueFailure);
    // An empty optional is not equal to false, so this fails if an explicit false is lost on the
    // way.
    EXPECT_EQ(summary.folderImport, false);
    EXPECT_EQ(summary.projectTitle, job.projectTitle);
}

TEST(ProjectSummary, RulesAreTheNoteReadForTheJobsTypeWhileTheJobKeepsItsOwn)
{
    WeddingJob job = sampleJob(QStringLiteral("note"));
    job.rules.note = QStringLiteral("交付600张，敬茶至少10张，客户喜欢暖色");
    const WeddingJob stored = job;

    const Rules untyped = ProjectSummary::of(job).rules; // read as a wedding
    // The target of 600 and the minimum of 10 for the tea section both come from the note's text,
    // which itself stays in the rules.
    EXPECT_EQ(untyped.quantity, QuantityMode::target);
    EXPECT_EQ(untyped.count, 600);
    EXPECT_EQ(untyped.sectionMinimums, (std::map<WeddingSection, int> { { WeddingSection::tea, 10 } }));
    EXPECT_EQ(untyped.note, job.rules.note);
    // The rules read from the note belong to the summary alone; the job keeps those it was stored
    // with.
    EXPECT_EQ(job, stored);

    job.shootingType = ShootingType::portrait; // section minimums belong to weddings
    const Rules portrait = ProjectSummary::of(job).rules;
    EXPECT_EQ(portrait.quantity, QuantityMode::target);
    // The same note still gives the target, but its tea minimum is dropped for a portrait job.
    EXPECT_FALSE(portrait.sectionMinimums);
}

TEST(ProjectSummary, JsonLeavesOutAbsentFieldsAndReadsBackTheSameValue)
{
    WeddingJob job = sampleJob(QStringLiteral("婚礼 2024"));
    ProjectSummary bare = ProjectSummary::of(job);
    const nlohmann::json bareJson = toJson(bare);
    std::set<std::string> keys;
    for (const auto &[key, value] : bareJson.items())
        keys.insert(key);
    // The exact set of keys: an absent field must be missing altogether and not written as null.
    EXPECT_EQ(keys,
        (std::set<std::string> {
            "id", "root", "type", "rules", "scannedCount", "inputCount", "finished", "updatedAt" }));
    EXPECT_EQ(bareJson["type"], "婚礼跟拍");
    // The id is written in upper case without braces.
    EXPECT_EQ(bareJson["id"], job.id.toString(QUuid::WithoutBraces).toUpper().toStdString());
    EXPECT_EQ(readProjectSummary(JsonIn(bareJson)), bare);

    job.typeSuggestion = TypeSuggestion { ShootingType::event, QStringLiteral("活动") };
    job.lastDelivery = QUrl::fromLocalFile(QStringLiteral("/out/交付/"));
    job.queueFailure = QStringLiteral("失败");
    job.folderImport = true;
    job.projectTitle = QStringLiteral("标题");
    const ProjectSummary full = ProjectSummary::of(job);
    const nlohmann::json fullJson = toJson(full);
    // The eight keys above plus the five optional fields set here.
    EXPECT_EQ(fullJson.size(), 13u);
    EXPECT_EQ(readProjectSummary(JsonIn(fullJson)), full);
}

TEST(ProjectSummary, UnreadableDocumentsFail)
{
    // A valid document to start from. Each case spoils a fresh copy in one place, so a failure
    // points at that one fault.
    const nlohmann::json good = toJson(ProjectSummary::of(sampleJob(QStringLiteral("a"))));
    const struct {
        const char *what;
        std::function<void(nlohmann::json &)> spoil;
    } cases[] = {
        { "unknown type text", [](nlohmann::json &j) { j["type"] = "婚礼"; } },
        { "missing id", [](nlohmann::json &j) { j.erase("id"); } },
        { "missing rules", [](nlohmann::json &j) { j.erase("rules"); } },
        { "missing updatedAt", [](nlohmann::json &j) { j.erase("updatedAt"); } },
        { "count as text", [](nlohmann::json &j) { j["scannedCount"] = "3"; } },
        { "finished as number", [](nlohmann::json &j) { j["finished"] = 1; } },
        { "title as number", [](nlohmann::json &j) { j["projectTitle"] = 7; } },
    };
    for (const auto &c : cases) {
        nlohmann::json spoiled = good;
        c.spoil(spoiled);
        EXPECT_THROW(readProjectSummary(JsonIn(spoiled)), JsonError) << c.what;
    }
    // Unknown keys are ignored, so a document with additional fields can still be read.
    nlohmann::json extra = good;
    extra["futureKey"] = 1;
    EXPECT_NO_THROW(readProjectSummary(JsonIn(extra)));
}

} // namespace
