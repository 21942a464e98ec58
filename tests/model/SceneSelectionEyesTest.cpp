/*
 * Checks SceneSelection::candidEyeContext, which tells from a photo's faces and topics whether
 * shut eyes belong to a candid moment. Group and studio topics refuse first, a formal row of faces
 * refuses next, and some topics then accept directly. Others, such as speaker, also depend on the
 * faces.
 */
#include "model/SceneSelectionEyes.h"
#include "model/Photo.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using T = Topic;

Face closedFace(double x, std::optional<double> mouth)
{
    Face face;
    face.x = x;
    face.y = 0.4;
    face.w = 0.2;
    face.h = 0.25;
    face.eyeHint = true;
    face.eyeOpenness = 0.05;
    face.mouthOpening = mouth;
    return face;
}

Photo photoWith(QList<Face> faces)
{
    Photo photo;
    photo.path = "a.jpg";
    photo.width = 1000;
    photo.height = 800;
    photo.faces = faces;
    return photo;
}

TEST(CandidEyeContext, GroupAndStudioTagsRefuseBeforeCandidTagsAccept)
{
    // Without faces the topics decide alone. bride and ceremony neither accept nor refuse, so they
    // end in false, as an empty set does.
    const Photo none = photoWith({});
    EXPECT_FALSE(SceneSelection::candidEyeContext(none, { T::toast, T::group }));
    EXPECT_FALSE(SceneSelection::candidEyeContext(none, { T::studioPortrait, T::candid }));
    EXPECT_TRUE(SceneSelection::candidEyeContext(none, { T::toast }));
    EXPECT_TRUE(SceneSelection::candidEyeContext(none, { T::bride, T::familyInteraction }));
    EXPECT_FALSE(SceneSelection::candidEyeContext(none, { T::bride, T::ceremony }));
    EXPECT_FALSE(SceneSelection::candidEyeContext(none, {}));
}

TEST(CandidEyeContext, AFormalGroupPortraitIsNeverCandid)
{
    Face open = closedFace(0.0, 0.4);
    open.eyeHint = false;
    open.eyeOpenness = 0.3;
    Face second = open, third = open;
    second.x = 0.3;
    third.x = 0.6;
    // Three faces of one size at one height outweigh the candid topic, which accepts once the row
    // is broken.
    EXPECT_FALSE(SceneSelection::candidEyeContext(photoWith({ open, second, third }), { T::candid }));
    third.y = 0.9; // no longer one row of people
    EXPECT_TRUE(SceneSelection::candidEyeContext(photoWith({ open, second, third }), { T::candid }));
}

TEST(CandidEyeContext, SpeakerAudienceAndPickupNeedOneClosedEyedSubjectWithAnOpenMouth)
{
    // An opening of 0.25 is just enough, 0.24 is not, and an unmeasured mouth counts as not open.
    // A second subject refuses even if both have shut eyes and open mouths.
    EXPECT_TRUE(SceneSelection::candidEyeContext(photoWith({ closedFace(0.1, 0.25) }), { T::speaker }));
    EXPECT_TRUE(SceneSelection::candidEyeContext(photoWith({ closedFace(0.1, 0.6) }), { T::action }));
    EXPECT_FALSE(
        SceneSelection::candidEyeContext(photoWith({ closedFace(0.1, std::nullopt) }), { T::speaker }));
    EXPECT_FALSE(SceneSelection::candidEyeContext(photoWith({ closedFace(0.1, 0.24) }), { T::audience }));
    EXPECT_FALSE(SceneSelection::candidEyeContext(
        photoWith({ closedFace(0.1, 0.3), closedFace(0.5, 0.3) }), { T::speaker }));

    Face open = closedFace(0.1, 0.3);
    open.eyeHint = false;
    open.eyeOpenness = 0.3;
    EXPECT_FALSE(SceneSelection::candidEyeContext(photoWith({ open }), { T::speaker }));

    // A face too small to be a subject does not count against the one subject.
    Face background = closedFace(0.7, 0.3);
    // Height alone changes, from 200 to 40 pixels. At full size this face would be a second
    // subject and turn the answer to false.
    background.h = 0.05;
    EXPECT_TRUE(
        SceneSelection::candidEyeContext(photoWith({ closedFace(0.1, 0.3), background }), { T::speaker }));
}

} // namespace
