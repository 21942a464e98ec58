#include "BenchJobs.h"

#include "model/EnumText.h"
#include "model/Json.h"
#include "selection/Propose.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

// The engine's plan for a whole wedding day, through its public entry, as the program writes it: the
// seeded 5000-photo day of the benchmarks (make-bench-job --shoot), once under its own rules and once
// asking for minimums of every moment, a section and a topic with scene-relative sharpness, so that
// every phase has work. The digests are those of the documents the engine wrote before its topic work
// was shared between phases; a faster engine must write the same bytes.
TEST(ProposeOnAWholeDay, WritesTheSameDocumentsAsBefore)
{
    WeddingJob quota = BenchJobs::shoot(5000);
    quota.rules.momentMinimums.emplace();
    for (const WeddingMoment moment : allCases<WeddingMoment>())
        quota.rules.momentMinimums->insert_or_assign(moment, 3);
    quota.rules.sectionMinimums = std::map<WeddingSection, int> { { WeddingSection::ceremony, 30 } };
    quota.rules.topicMinimums = std::map<Topic, int> { { Topic::bride, 40 } };
    quota.rules.normalizeSceneScores = true;
    const struct {
        const char *name;
        WeddingJob job;
        const char *digest;
    } days[] = {
        { "own rules", BenchJobs::shoot(5000),
            "a5d1c1fd2f8bf487732964fc23cdf426ad1a2a1bbbd3f3d36bd75ad4661c90c4" },
        { "minimums", quota, "7c07c69fce30b941f7ec91d2325d4b217bac7b15e041c2f66f7ad44ea6b7c8ff" },
    };
    for (const auto &day : days) {
        WeddingJob proposed = day.job;
        proposed.plan = Selection::propose(day.job);
        const QByteArray written = writeJobDocument(proposed);
        EXPECT_EQ(
            QCryptographicHash::hash(written, QCryptographicHash::Sha256).toHex().toStdString(), day.digest)
            << day.name << ": " << proposed.plan->size() << " proposals";
    }
}

} // namespace
