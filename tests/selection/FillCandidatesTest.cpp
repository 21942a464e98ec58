/*
 * Checks which alternates fillCandidates offers for a job and in what order. Each test fills a
 * TaggedJob, whose job and plan go together into the call, and compares the returned paths as an
 * ordered list, so a wrong order fails as well as a wrong photo.
 */
#include "SelectionFixtures.h"

#include "selection/FillCandidates.h"

#include <gtest/gtest.h>

namespace {

QList<QString> pathsOf(const QList<Photo> &photos)
{
    QList<QString> paths;
    for (const Photo &photo : photos)
        paths.append(photo.path);
    return paths;
}

// An alternate with a fill score: what the sheet may offer.
void addAlternate(TaggedJob &tagged, const QString &path, double score, const QList<Topic> &topics = {})
{
    tagged.add(path, topics, ProposalState::alternate);
    tagged.plan[path].fillScore = score;
}

} // namespace

TEST(FillCandidates, OnlyUsableUndecidedAlternatesWithAScore)
{
    TaggedJob tagged;
    addAlternate(tagged, "offered.jpg", 5);
    addAlternate(tagged, "unreadable.jpg", 9);
    // The error lands on the photo added last, so this line has to follow its add directly.
    tagged.job.photos.back().error = QStringLiteral("无法读取");
    addAlternate(tagged, "noScore.jpg", 9);
    tagged.plan["noScore.jpg"].fillScore.reset();
    addAlternate(tagged, "eyes.jpg", 9);
    tagged.plan["eyes.jpg"].technicalIssues = QList { TechnicalIssue::eyes };
    addAlternate(tagged, "emptyIssues.jpg", 4);
    // A present but empty issue list counts as no issue, so this photo is still offered, behind
    // the 5.
    tagged.plan["emptyIssues.jpg"].technicalIssues = QList<TechnicalIssue> {};
    for (const ManualChoice choice : allCases<ManualChoice>()) {
        const QString path = QStringLiteral("decided %1.jpg").arg(rawValue(choice));
        // The photos to be left out score 9, so one let through by mistake would come before
        // offered.jpg.
        addAlternate(tagged, path, 9);
        tagged.job.decisions.emplace(path, choice);
    }
    for (const ProposalState state :
        { ProposalState::keep, ProposalState::technical, ProposalState::review }) {
        const QString path = rawValue(state) + QStringLiteral(".jpg");
        addAlternate(tagged, path, 9);
        tagged.plan[path].state = state;
    }
    tagged.add("noProposal.jpg", {});

    EXPECT_EQ(pathsOf(fillCandidates(tagged.job, std::nullopt, tagged.plan)),
        (QList<QString> { "offered.jpg", "emptyIssues.jpg" }));
    // With an empty plan no photo has a state or score, so nothing is offered.
    EXPECT_TRUE(fillCandidates(tagged.job, std::nullopt, {}).isEmpty());
}

TEST(FillCandidates, AMomentKeepsOnlyPhotosWhoseTagsConfirmIt)
{
    TaggedJob tagged;
    addAlternate(tagged, "vows.jpg", 1, { Topic::vows });
    addAlternate(tagged, "ringsAndVows.jpg", 2, { Topic::rings, Topic::vows });
    // The vows tag alone is not enough: the added backstage tag rules this photo out, though its 3
    // would put it first.
    addAlternate(tagged, "backstage.jpg", 3, { Topic::vows, Topic::backstage });
    addAlternate(tagged, "none.jpg", 4, { Topic::bride });

    EXPECT_EQ(pathsOf(fillCandidates(tagged.job, WeddingMoment::vows, tagged.plan)),
        (QList<QString> { "ringsAndVows.jpg", "vows.jpg" }));
    EXPECT_EQ(pathsOf(fillCandidates(tagged.job, WeddingMoment::tea, tagged.plan)), QList<QString> {});
    EXPECT_EQ(pathsOf(fillCandidates(tagged.job, std::nullopt, tagged.plan)),
        (QList<QString> { "none.jpg", "backstage.jpg", "ringsAndVows.jpg", "vows.jpg" }));
}

TEST(FillCandidates, HighestScoreFirstThenPathsInPlainTextOrder)
{
    TaggedJob tagged;
    addAlternate(tagged, "a/IMG_2.jpg", 7.5);
    addAlternate(tagged, "b/IMG_1.jpg", 9);
    addAlternate(tagged, "a/IMG_10.jpg", 7.5);
    addAlternate(tagged, "a/img_1.jpg", 7.5);
    // A negative score still counts as a score and sorts last. Among the three at 7.5, IMG_10
    // precedes IMG_2 because '1' sorts before '2', and img_1 follows because capitals sort before
    // small letters.
    addAlternate(tagged, "a/IMG_3.jpg", -1);
    EXPECT_EQ(pathsOf(fillCandidates(tagged.job, std::nullopt, tagged.plan)),
        (QList<QString> { "b/IMG_1.jpg", "a/IMG_10.jpg", "a/IMG_2.jpg", "a/img_1.jpg", "a/IMG_3.jpg" }));
}
