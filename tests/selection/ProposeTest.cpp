#include "SelectionFixtures.h"

#include "selection/EnginePhases.h"
#include "selection/Propose.h"

#include <gtest/gtest.h>

namespace {

using Selection::EnginePhase;

WeddingJob smallJob()
{
    WeddingJob job;
    job.photos = { photoWith({ closedFace(0.3, 0.4, 0.2, 0.3) }, QStringLiteral("day/A.jpg")),
        photoWith({}, QStringLiteral("day/B.jpg")) };
    job.groups = { PhotoGroup { .photos = { QStringLiteral("day/A.jpg"), QStringLiteral("day/B.jpg") } } };
    job.rules.technicalRules = QualityRules { .eyes = QualityMode::exclude };
    return job;
}

TEST(ProposeFrame, RunsEveryPhaseOnceInOrder)
{
    QList<EnginePhase> trace;
    Selection::propose(smallJob(), [&](EnginePhase phase) { trace.append(phase); });
    const QList<EnginePhase> expected = { EnginePhase::setup, EnginePhase::priorityFaces,
        EnginePhase::technicalRouting, EnginePhase::scoring, EnginePhase::choiceSetup,
        EnginePhase::sectionMinimums, EnginePhase::weddingCoverage, EnginePhase::preferences,
        EnginePhase::deliveryBudget, EnginePhase::writing };
    EXPECT_EQ(trace, expected);
}

TEST(ProposeFrame, LeavesTheCallersJobAsItWas)
{
    const WeddingJob job = smallJob();
    const QByteArray before = writeJobDocument(job);
    Selection::propose(job);
    EXPECT_EQ(writeJobDocument(job), before);
}

TEST(ProposeFrame, JobWithoutPhotosGivesNoProposals)
{
    WeddingJob job;
    job.groups = { PhotoGroup { .photos = { QStringLiteral("gone.jpg") } } };
    EXPECT_TRUE(Selection::propose(job).empty());
    EXPECT_TRUE(Selection::propose(WeddingJob {}).empty());
}

} // namespace
