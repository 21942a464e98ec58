/*
 * Checks how photos awaiting review are sorted into clusters, each with a tier, a reason and an
 * anchor, its first photo. A test adds photos and proposals to the fixture, adjusts them, and then
 * asks for the sections, which copies the photos into the job and runs the clustering. The tests
 * cover which rule gives tier and reason, when a frame joins the cluster before it, and the order
 * in which clusters come out. Most photos get a camera of their own, so that a test of one rule
 * isn't disturbed by frames joining.
 */
#include "grouping/ReviewCluster.h"

#include "SimilarityFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace Fixtures;

// A face whose eyes read as closed: hinted, nearly shut and wide enough to judge in the preview.
Face closedFace(double x, double y = 0.4)
{
    Face closed = face(x, y, 0.1, 0.2);
    closed.eyeHint = true;
    closed.eyeOpenness = 0.05;
    return closed;
}

// The default reason is what shows if no rule replaces it, so tests of the fallback pass their own
// text.
Proposal withIssues(QList<TechnicalIssue> issues, const QString &reason = QStringLiteral("待复核"))
{
    Proposal proposal;
    proposal.state = ProposalState::review;
    proposal.reason = reason;
    proposal.technicalIssues = std::move(issues);
    return proposal;
}

struct Review : ::testing::Test {
    WeddingJob job;
    QList<Photo> photos;
    std::map<QString, Proposal> proposals;

    // Each photo on its own camera body unless a test says otherwise, so that no two share a cluster.
    Photo &add(const QString &path, std::optional<double> captured, std::optional<Proposal> proposal = {})
    {
        // The list's length before the append numbers the camera: "Z9 0", "Z9 1" and so on. Tests
        // about joining overwrite it afterwards.
        photos.append(shot(path, captured, QStringLiteral("Z9 ") + QString::number(photos.size())));
        if (proposal)
            proposals[path] = *proposal;
        // The reference lasts until the next add, which may move the list's storage, so finish
        // changing one photo before adding another.
        return photos.last();
    }

    // An empty list stands for all photos in the order they were added. To test a truly empty
    // selection, call ReviewCluster::sections directly.
    QList<ReviewCluster> sections(QList<QString> ids = {})
    {
        if (ids.isEmpty()) {
            for (const Photo &photo : photos)
                ids.append(photo.path);
        }
        // Copied at this late point so that changes made through the references from add are
        // included.
        job.photos = photos;
        return ReviewCluster::sections(ids, job, byID(photos), proposals);
    }

    // The tier and reason of the cluster whose anchor is `id`.
    static std::pair<ReviewTier, QString> of(const QList<ReviewCluster> &clusters, const QString &id)
    {
        // Finds a cluster by its first photo only; a photo that joined another's cluster is
        // reported as a failure.
        for (const ReviewCluster &cluster : clusters) {
            if (cluster.photos.front() == id)
                return { cluster.tier, cluster.reason };
        }
        ADD_FAILURE() << "no cluster for " << id.toStdString();
        return {};
    }
};

TEST_F(Review, FirstRuleThatAppliesGivesTierAndReason)
{
    using T = ReviewTier;
    add("a/sent.jpg", 1, withIssues({ TechnicalIssue::focus }));
    job.decisions["a/sent.jpg"] = ManualChoice::review;
    add("a/key.jpg", 2);
    add("a/marked.jpg", 3);
    // Just one of the two is marked below, yet both are expected to be important, since the mark
    // counts for the whole group.
    job.groups = { PhotoGroup { .photos = { "a/marked.jpg", "a/key.jpg" } } };
    job.priorityFaceReferences
        = QList { PriorityFaceReference { .photoID = "a/marked.jpg", .face = face(0, 0, 0.1, 0.1) } };
    add("a/priority.jpg", 4, withIssues({ TechnicalIssue::exposure }, "优先复核：新娘表情"));
    // The issues are listed focus first, but the expected label names the eyes first: the order of
    // the labels is fixed and doesn't follow the list. The next photo shows the same with
    // exposure.
    add("a/eyes-focus.jpg", 5, withIssues({ TechnicalIssue::focus, TechnicalIssue::eyes }));
    add("a/exposure-unreadable.jpg", 6, withIssues({ TechnicalIssue::unreadable, TechnicalIssue::exposure }));
    add("a/error.jpg", 7).error = QStringLiteral("无法读取");
    Photo &formal = add("a/formal.jpg", 8, withIssues({ TechnicalIssue::eyes }));
    // One closed face among three gives the reason for group pictures, not the one for a main
    // person with closed eyes.
    formal.faces = { closedFace(0.1), face(0.4, 0.45, 0.1, 0.2), face(0.7, 0.5, 0.1, 0.2) };
    Photo &candid = add("a/candid.jpg", 9, withIssues({ TechnicalIssue::eyes }));
    candid.faces = { closedFace(0.4) };
    // Exactly on the limit, which still counts as an open mouth and moves the photo to the later
    // tier. The next photo has 0.24 and is otherwise alike, so the mouth alone makes the
    // difference.
    candid.faces[0].mouthOpening = 0.25;
    candid.topics = QList { Topic::candid };
    Photo &closed = add("a/closed.jpg", 10, withIssues({ TechnicalIssue::eyes }));
    closed.faces = { closedFace(0.4) };
    closed.faces[0].mouthOpening = 0.24;
    closed.topics = QList { Topic::candid };
    Photo &unclear = add("a/unclear.jpg", 11, withIssues({ TechnicalIssue::eyes }));
    // The issue says eyes, but the face carries no sign of closed ones, so the photo is left for
    // comparison instead of being called important.
    unclear.faces = { face(0.4, 0.4, 0.1, 0.2) };
    add("a/reason.jpg", 12, withIssues({}, "同场景备选"));
    add("a/none.jpg", 13);
    add("a/empty.jpg", 14, withIssues({}, QString()));

    const QList<ReviewCluster> clusters = sections();
    // Row i belongs to the i-th photo added above, so a new photo needs its row at the same place.
    const std::pair<T, QString> expected[] = {
        { T::important, "指定或关键画面" }, // sent to review, whatever its issues
        { T::important, "指定或关键画面" }, // in a group with a marked priority face
        { T::important, "指定或关键画面" }, // the marked photo itself
        { T::important, "指定或关键画面" }, // reason begins with 优先复核
        { T::important, "眼睛状态、对焦或抖动" },
        { T::important, "曝光异常、无法读取" },
        { T::important, "技术疑点" }, // an error without issues: empty labels replaced
        { T::important, "合影眼睛状态" },
        { T::later, "抓拍时张嘴、眼窄，可对照邻帧" },
        { T::important, "主要人物疑似闭眼" }, // mouth below 0.25
        { T::compare, "眼睛看不清或有遮挡" },
        { T::compare, "同场景备选" },
        { T::compare, "人工核对" },
        { T::compare, "技术疑点" },
    };
    // Holds because each photo has its own camera. It must stop the test on failure, since the
    // loop relies on one row and one cluster for each photo.
    ASSERT_EQ(clusters.size(), photos.size());
    for (qsizetype i = 0; i < photos.size(); ++i)
        EXPECT_EQ(of(clusters, photos[i].path), expected[i]) << photos[i].path.toStdString();
}

TEST_F(Review, CopiesOfOneFrameShareTheLastClusterOnly)
{
    const auto closedEyes = [&](const QString &path, std::optional<double> t, const QString &camera) {
        Photo &photo = add(path, t, withIssues({ TechnicalIssue::eyes }));
        photo.camera = camera;
        photo.faces = { closedFace(0.4) };
    };
    closedEyes("a/1.jpg", 1, "Z9 1");
    closedEyes("a/2.jpg", 2, "Z9 1");
    closedEyes("a/3.jpg", 3, "Z9 2"); // another body
    closedEyes("a/4.jpg", 4, "Z9 2");
    // Starts a cluster of its own and thereby closes the one of 3 and 4, so 6 can't join them
    // although it matches in camera, folder and reason.
    add("a/5.jpg", 5, withIssues({}, "备选")).camera = "Z9 2"; // another reason in between
    closedEyes("a/6.jpg", 6, "Z9 2");
    closedEyes("b/7.jpg", 7, "Z9 2"); // another folder
    closedEyes("a/8.jpg", std::nullopt, "Z9 2"); // undated frames never join
    closedEyes("a/9.jpg", std::nullopt, "Z9 2");
    closedEyes("a/10.jpg", 10, ""); // nor do frames without a camera text
    closedEyes("a/11.jpg", 11, "");

    QList<QList<QString>> members;
    // An id without a photo is put in front and is expected to leave no trace in the result.
    for (const ReviewCluster &cluster : sections(QList<QString> { "a/missing.jpg" } + [&] {
             QList<QString> ids;
             for (const Photo &photo : photos)
                 ids.append(photo.path);
             return ids;
         }()))
        members.append(cluster.photos);
    // Joining goes by capture time, but the output goes by tier: 5 parts 4 from 6 and still comes
    // last. Undated frames follow the dated ones of their tier.
    const QList<QList<QString>> expected { { "a/1.jpg", "a/2.jpg" }, { "a/3.jpg", "a/4.jpg" }, { "a/6.jpg" },
        { "b/7.jpg" }, { "a/10.jpg" }, { "a/11.jpg" }, { "a/8.jpg" }, { "a/9.jpg" }, { "a/5.jpg" } };
    EXPECT_EQ(members, expected);
}

TEST_F(Review, FrameIsComparedWithTheAnchorNotTheLatest)
{
    // Faceless frames within 2 s: each step changes three cells by 45 levels, which one pair forgives.
    QList<int> drift = blocks();
    // Frame 1 differs from frame 0 in three cells and frame 2 from frame 1 in three others, so
    // frame 2 is six cells away from the anchor. Compared with its neighbour it would join;
    // compared with the anchor it doesn't.
    for (const double t : { 0.0, 1.0, 2.0 }) {
        Photo &photo = add(QStringLiteral("a/%1.jpg").arg(t), t);
        photo.camera = "Z9 1";
        photo.blocks = drift;
        // Runs after the blocks were copied, so it shapes the next frame: cells 0 to 2 after the
        // first, 3 to 5 after the second.
        for (int cell = int(3 * t); cell < int(3 * t) + 3; ++cell)
            drift[3 * cell] += 45;
    }
    const QList<ReviewCluster> clusters = sections();
    ASSERT_EQ(clusters.size(), 2);
    EXPECT_EQ(clusters[0].photos, (QList<QString> { "a/0.jpg", "a/1.jpg" }));
    EXPECT_EQ(clusters[1].photos, (QList<QString> { "a/2.jpg" }));
    EXPECT_EQ(clusters[0].reason, "人工核对");
}

TEST_F(Review, OrderedByTierThenAnchorTimeThenPlainTextId)
{
    add("b/IMG_9.jpg", 5);
    add("b/IMG_10.jpg", 5); // plain text order puts IMG_10 first, unlike the file manager's
    Photo &later = add("b/later.jpg", 1, withIssues({ TechnicalIssue::eyes }));
    later.faces = { closedFace(0.4) };
    later.faces[0].mouthOpening = 0.4;
    later.topics = QList { Topic::candid };
    add("b/important.jpg", 10).error = QStringLiteral("无法读取");
    add("b/undated.jpg", std::nullopt);
    add("b/early.jpg", 4);

    QList<QString> anchors;
    for (const ReviewCluster &cluster : sections())
        anchors.append(cluster.photos.front());
    // The tier outweighs time: the important photo at 10 s leads and the one for later at 1 s ends
    // the list. Between them stand those for comparison, by time and then id.
    const QList<QString> expected { "b/important.jpg", "b/early.jpg", "b/IMG_10.jpg", "b/IMG_9.jpg",
        "b/undated.jpg", "b/later.jpg" };
    EXPECT_EQ(anchors, expected);
    EXPECT_TRUE(ReviewCluster::sections({}, job, byID(photos), proposals).isEmpty());
}

} // namespace
