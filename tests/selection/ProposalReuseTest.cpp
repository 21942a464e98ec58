#include "BenchJobs.h"

#include "selection/ProposalReuse.h"
#include "selection/Propose.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One reuse carried through a rescreen's drafts in turn, each compared with a run from scratch: drafts
// that change only the quantity reuse the scoring, the others (limits, creative modes, a note, the type,
// a decision) must not be served from it, and a draft after them must not be served from a stale state.
TEST(ProposalReuse, EveryDraftProposesAsAFreshRun)
{
    const WeddingJob day = BenchJobs::shoot(900);
    const auto draft = [&](const std::function<void(WeddingJob &)> &edit) {
        WeddingJob job = day;
        edit(job);
        return job;
    };
    const struct {
        const char *name;
        WeddingJob job;
    } drafts[] = {
        { "own rules", day },
        { "target", draft([](WeddingJob &job) {
             job.rules.quantity = QuantityMode::target;
             job.rules.count = 120;
         }) },
        { "smaller target", draft([](WeddingJob &job) {
             job.rules.quantity = QuantityMode::target;
             job.rules.count = 40;
         }) },
        { "range", draft([](WeddingJob &job) {
             job.rules.quantity = QuantityMode::range;
             job.rules.count = 60;
             job.rules.upper = 90;
         }) },
        { "cap", draft([](WeddingJob &job) {
             job.rules.quantity = QuantityMode::cap;
             job.rules.count = 50;
         }) },
        { "burst limit", draft([](WeddingJob &job) {
             job.rules.quantity = QuantityMode::cap;
             job.rules.count = 50;
             job.rules.burstLimit = 1;
         }) },
        { "blur preferred", draft([](WeddingJob &job) { job.rules.blur = CreativeMode::prefer; }) },
        { "eyes kept", draft([](WeddingJob &job) {
             job.rules.technicalRules = QualityRules { .eyes = QualityMode::keep };
         }) },
        { "note", draft([](WeddingJob &job) { job.rules.note = QStringLiteral("张数不限，拖影多留"); }) },
        { "minimums", draft([](WeddingJob &job) {
             job.rules.quantity = QuantityMode::target;
             job.rules.count = 120;
             job.rules.topicMinimums = std::map<Topic, int> { { Topic::bride, 30 } };
         }) },
        { "general type", draft([](WeddingJob &job) { job.shootingType = ShootingType::general; }) },
        { "a decision",
            draft([](WeddingJob &job) { job.decisions[job.photos[3].path] = ManualChoice::keep; }) },
        { "own rules again", day },
    };
    Selection::ProposalReuse reuse;
    for (const auto &[name, job] : drafts)
        EXPECT_EQ(reuse.propose(job), Selection::propose(job)) << name;
}

} // namespace
