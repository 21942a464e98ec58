/*
 * Pins how a face is marked as important and recognised again across the photos of one group.
 * Toggling stores the photo's path with a copy of the face in the job, and a query compares the
 * group's stored faces with the face at the given position. The groups must therefore be in place
 * before a mark can be set. When the last mark goes, the list itself goes too, which lets a job
 * compare equal to its earlier self.
 */
#include "model/PriorityFaces.h"
#include "model/WeddingJob.h"

#include <gtest/gtest.h>

namespace {

Face face(double x, quint64 appearance)
{
    Face f;
    f.x = x;
    f.y = 0.3;
    f.w = 0.1;
    f.h = 0.2;
    f.appearance = appearance;
    return f;
}

Photo photo(const char *path, QList<Face> faces)
{
    Photo p;
    p.path = path;
    p.width = 6000;
    p.height = 4000;
    p.faces = faces;
    return p;
}

PhotoGroup group(QList<QString> photos)
{
    PhotoGroup g;
    g.photos = photos;
    return g;
}

// The two values differ in all 64 bits, so the couple can't be mistaken for each other by
// appearance.
constexpr quint64 bride = 0xF0F0F0F0F0F0F0F0;
constexpr quint64 groom = 0x0F0F0F0F0F0F0F0F;

// A and B are frames of one burst, B the same two people a little later. Twins holds two people who
// both resemble the bride's face on A. C is alone in another group; Loose belongs to no group.
class PriorityFaces : public testing::Test {
protected:
    void SetUp() override
    {
        Face laterBride = face(0.12, bride ^ 0x1FFFFF); // 21 bits apart, moved 0.02
        laterBride.yaw = 0.3;
        job.photos = {
            photo("A.jpg", { face(0.1, bride), face(0.5, groom) }),
            photo("B.jpg", { laterBride, face(0.5, groom) }),
            photo("Twins.jpg", { face(0.08, bride), face(0.12, bride ^ 1) }),
            photo("C.jpg", { face(0.1, bride) }),
            photo("Loose.jpg", { face(0.1, bride) }),
        };
        // The larger group comes second, so finding a photo's group means looking past the first.
        job.groups = { group({ "C.jpg" }), group({ "A.jpg", "B.jpg", "Twins.jpg" }) };
    }

    WeddingJob job;
};

TEST_F(PriorityFaces, APhotoInNoGroupTakesNoMark)
{
    togglePriorityFace(job, "Loose.jpg", 0);
    // The list stays absent rather than becoming empty.
    EXPECT_EQ(job.priorityFaceReferences, std::nullopt);
    EXPECT_FALSE(isPriorityFace(job, "Loose.jpg", 0));

    // C and Loose hold the same face, so only the missing group keeps the mark from showing on
    // Loose.
    togglePriorityFace(job, "C.jpg", 0);
    EXPECT_TRUE(priorityReferences(job, "Loose.jpg").isEmpty());
    clearPriorityFaces(job, "Loose.jpg");
    EXPECT_EQ(job.priorityFaceReferences->size(), 1);
}

TEST_F(PriorityFaces, ToggleTwiceLeavesTheJobAsBefore)
{
    const WeddingJob before = job;
    togglePriorityFace(job, "A.jpg", 0);
    // The next check dereferences the optional, so the test has to stop here if it is empty.
    ASSERT_TRUE(job.priorityFaceReferences);
    EXPECT_EQ(
        *job.priorityFaceReferences, (QList<PriorityFaceReference> { { "A.jpg", job.photos[0].faces[0] } }));
    EXPECT_TRUE(isPriorityFace(job, "A.jpg", 0));
    EXPECT_FALSE(isPriorityFace(job, "A.jpg", 1));
    togglePriorityFace(job, "A.jpg", 0);
    EXPECT_EQ(job, before);
}

TEST_F(PriorityFaces, AMarkIsFoundOnTheGroupsOtherPhotosAndSwitchedOffThere)
{
    togglePriorityFace(job, "A.jpg", 0);
    togglePriorityFace(job, "C.jpg", 0);
    EXPECT_TRUE(isPriorityFace(job, "B.jpg", 0));
    EXPECT_FALSE(isPriorityFace(job, "B.jpg", 1));
    // The mark on C has the same appearance, but it belongs to another group and isn't counted for
    // B.
    EXPECT_EQ(priorityReferences(job, "B.jpg").size(), 1);

    // The toggle looks for a mark that already covers this face before it would add one.
    togglePriorityFace(job, "B.jpg", 0); // switches off the mark set on A
    EXPECT_FALSE(isPriorityFace(job, "A.jpg", 0));
    EXPECT_EQ(
        *job.priorityFaceReferences, (QList<PriorityFaceReference> { { "C.jpg", job.photos[3].faces[0] } }));
}

TEST_F(PriorityFaces, TwoLookAlikesWithinTheLimitsAreNeitherDesignated)
{
    // The faces on Twins lie 0.02 to either side of the marked one and differ from it by 0 and 1
    // bits. Either could be the bride, so neither is picked.
    togglePriorityFace(job, "A.jpg", 0);
    EXPECT_FALSE(isPriorityFace(job, "Twins.jpg", 0));
    EXPECT_FALSE(isPriorityFace(job, "Twins.jpg", 1));

    // Marking one twin sets a new mark of its own rather than removing the bride's.
    togglePriorityFace(job, "Twins.jpg", 1);
    // The mark set on Twins itself settles which face is meant, even though the look-alike is
    // still beside it.
    ASSERT_EQ(job.priorityFaceReferences->size(), 2);
    EXPECT_TRUE(isPriorityFace(job, "Twins.jpg", 1));
    EXPECT_FALSE(isPriorityFace(job, "Twins.jpg", 0));
}

TEST_F(PriorityFaces, ClearRemovesTheMarksOfTheWholeGroupAndNoOthers)
{
    togglePriorityFace(job, "A.jpg", 0);
    togglePriorityFace(job, "B.jpg", 1);
    togglePriorityFace(job, "C.jpg", 0);
    ASSERT_EQ(job.priorityFaceReferences->size(), 3);

    // Twins carries no mark of its own. It merely names the group whose marks, set on A and B, are
    // to go.
    clearPriorityFaces(job, "Twins.jpg");
    EXPECT_EQ(
        *job.priorityFaceReferences, (QList<PriorityFaceReference> { { "C.jpg", job.photos[3].faces[0] } }));
    clearPriorityFaces(job, "C.jpg");
    EXPECT_EQ(job.priorityFaceReferences, std::nullopt);
}

TEST_F(PriorityFaces, UnknownPhotosAndFacePositionsAreIgnored)
{
    togglePriorityFace(job, "A.jpg", 0);
    const WeddingJob before = job;
    // A.jpg has two faces, so 2 is the first position past the end. The last value would become 0
    // if cut to 32 bits and would then wrongly hit the marked face.
    for (qsizetype index : { qsizetype(-1), qsizetype(2), qsizetype(1) << 40 }) {
        EXPECT_FALSE(isPriorityFace(job, "A.jpg", index));
        togglePriorityFace(job, "A.jpg", index);
    }
    EXPECT_FALSE(isPriorityFace(job, "Missing.jpg", 0));
    togglePriorityFace(job, "Missing.jpg", 0);
    clearPriorityFaces(job, "Missing.jpg");
    EXPECT_EQ(job, before);
}

} // namespace
