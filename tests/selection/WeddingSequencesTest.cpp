/*
 * Checks how a job's photos are cut into timed sequences and how each sequence gets its wedding
 * moment. The helpers build frames that carry hints, confirmed topics or both, and wrap them in a
 * job whose photos may be in any order. The first tests look at grouping and at the shoot types
 * that yield sequences. The parameterized ones feed in a single sequence each and compare the
 * moment its photos vote for.
 */
#include "SequenceFixtures.h"

#include "model/WeddingJob.h"
#include "selection/WeddingSequences.h"

#include <gtest/gtest.h>

namespace {

using Moment = std::optional<WeddingMoment>;

Photo hinted(const QString &path, double time, QList<WeddingMoment> hints)
{
    Photo photo = shot(path, time);
    photo.momentHints = std::move(hints);
    return photo;
}

// Built on hinted(), so one frame can carry confirmed topics and hints together; the cases where
// the two compete need that.
Photo tagged(const QString &path, double time, QList<Topic> topics, QList<WeddingMoment> hints = {})
{
    Photo photo = hinted(path, time, std::move(hints));
    photo.faces.append(Face { .x = 0.4, .y = 0.4, .w = 0.1, .h = 0.15 });
    photo.topics = std::move(topics);
    return photo;
}

// Leaves the shooting type unset, which counts as a wedding, so tests using the job as it is get
// past the type check.
WeddingJob jobOf(QList<Photo> photos)
{
    WeddingJob job;
    job.photos = std::move(photos);
    return job;
}

TEST(WeddingSequences, RecordsSequencesOfTwoOrMore)
{
    // Stored out of order; b stands alone after a 20 s pause; the unreadable c is in no sequence.
    Photo failed = shot("c", 21);
    // Without the error, c would follow b by 1 s and the two could pair up; b must stay alone for
    // the expected list to hold.
    failed.error = QStringLiteral("读取失败");
    const WeddingJob job = jobOf({ shot("d", 32), shot("a", 0), shot("e", 33), failed, shot("b", 20),
        shot("a2", 1), shot("x", std::nullopt) });
    // Each sequence takes its id and start from its earliest photo, not the first stored: d gives
    // 32. The untimed x appears nowhere.
    EXPECT_EQ(weddingSequences(job),
        (QList<WeddingSequenceCoverage> {
            { .id = "a", .photos = { "a", "a2" }, .moment = std::nullopt, .started = 0 },
            { .id = "d", .photos = { "d", "e" }, .moment = std::nullopt, .started = 32 },
        }));
}

TEST(WeddingSequences, NoneOutsideWeddings)
{
    // Two frames 1 s apart make one sequence, so an empty result further down can only come from
    // the type.
    WeddingJob job = jobOf({ shot("a", 0), shot("b", 1) });
    EXPECT_EQ(weddingSequences(job).size(), 1); // no type counts as a wedding
    job.shootingType = ShootingType::wedding;
    EXPECT_EQ(weddingSequences(job).size(), 1);
    job.shootingType = ShootingType::portrait;
    EXPECT_TRUE(weddingSequences(job).isEmpty());
    job.shootingType = ShootingType::weddingPortrait;
    EXPECT_TRUE(weddingSequences(job).isEmpty());

    EXPECT_TRUE(weddingSequences(jobOf({})).isEmpty());
    EXPECT_TRUE(weddingSequences(jobOf({ shot("a", 0) })).isEmpty());
    // Only c has both a time and a usable picture, and one photo is no sequence.
    EXPECT_TRUE(
        weddingSequences(jobOf({ shot("a", std::nullopt), blank(shot("b", 1)), shot("c", 2) })).isEmpty());
}

struct VoteCase {
    // Becomes part of the test's name, so GoogleTest needs it unique and made of letters, digits
    // or underscores.
    const char *name;
    QList<Photo> photos; // one sequence
    Moment expected;
};

class MomentVote : public testing::TestWithParam<VoteCase> { };

TEST_P(MomentVote, NamesTheSequence)
{
    const QList<WeddingSequenceCoverage> sequences = weddingSequences(jobOf(GetParam().photos));
    ASSERT_EQ(sequences.size(), 1);
    // Makes sure that no photo was split off, as its votes would then be lacking from the result.
    EXPECT_EQ(sequences[0].photos.size(), GetParam().photos.size());
    EXPECT_EQ(sequences[0].moment, GetParam().expected);
}

using enum WeddingMoment;

// A confirmed moment counts two votes and each listed hint one; a moment needs at least two to be
// named. In MostVotesWin, rings has 2 from its topic and toast 3 from hints, so toast wins. In
// SingleHintsForDifferentMoments both have 1, so there is no moment, not even by the tie order.
INSTANTIATE_TEST_SUITE_P(WeddingSequences, MomentVote,
    testing::Values(VoteCase { "ConfirmedMomentDecidesAlone",
                        { shot("a", 0), tagged("b", 1, { Topic::rings }), shot("c", 2) }, rings },
        VoteCase { "TieGoesByIdentificationOrder",
            { hinted("a", 0, { toast, tea }), hinted("b", 1, { tea, toast }) }, tea },
        VoteCase { "SingleHintsForDifferentMoments", { hinted("a", 0, { vows }), hinted("b", 1, { toast }) },
            std::nullopt },
        VoteCase {
            "AHintListedTwiceCountsTwice", { hinted("a", 0, { banquet, banquet }), shot("b", 1) }, banquet },
        VoteCase { "MostVotesWin",
            { tagged("a", 0, { Topic::rings }), hinted("b", 1, { toast }), hinted("c", 2, { toast }),
                hinted("d", 3, { toast }) },
            toast },
        // The confirmed moment gives its two votes and nothing else: the hint for vows goes unheard.
        VoteCase { "ConfirmedPhotoIgnoresItsHints",
            { tagged("a", 0, { Topic::toast }, { vows }), hinted("b", 1, { vows }) }, toast },
        // The first confirmed moment in identification order: tea before toast.
        VoteCase {
            "FirstConfirmedMoment", { tagged("a", 0, { Topic::toast, Topic::tea }), shot("b", 1) }, tea },
        VoteCase { "ConfirmedCeremonyVotesByHints",
            { tagged("a", 0, { Topic::ceremony }, { vows }), hinted("b", 1, { vows }) }, vows },
        VoteCase { "ConfirmedCeremonyAloneNamesNothing",
            { tagged("a", 0, { Topic::ceremony }), tagged("b", 1, { Topic::ceremony }) }, std::nullopt },
        VoteCase { "CeremonyWinsThroughHints", { hinted("a", 0, { ceremony }), hinted("b", 1, { ceremony }) },
            ceremony },
        VoteCase { "BackstageConfirmsNothing",
            { tagged("a", 0, { Topic::rings, Topic::backstage }, { toast }), hinted("b", 1, { toast }) },
            toast },
        // Moments named by the folder count as confirmed tags.
        VoteCase { "FolderNamesTheMoment", { tagged("敬茶/a", 0, {}), tagged("敬茶/b", 1, {}) }, tea }),
    [](const testing::TestParamInfo<VoteCase> &info) { return std::string(info.param.name); });

} // namespace
