/*
 * Feeds canned vision results through Intake::inspect and checks what ends up in the Photo:
 * topics, faces, animals, window light, wedding hints and the failure flag. A test fills a
 * FakeVision, runs the inspection on one shared flat picture, and compares the outcome with a
 * table row or literal. An empty optional in the fake stands for a request that failed, while an
 * empty list stands for one that found nothing. The fake also counts its calls, which lets tests
 * prove that a costly request was skipped. The counts add up over the life of one fake, so the
 * order of inspections within a test matters. The last tests check the pre-filter and the box
 * geometry directly.
 */
#include "analysis/Inspect.h"
#include "analysis/SubjectBoxes.h"

#include "FakeVision.h"

#include <gtest/gtest.h>

#include <limits>

using Topics = QList<Topic>;

// Topics print as their stored texts in failure messages.
void PrintTo(Topic topic, std::ostream *os)
{
    *os << rawValue(topic).toStdString();
}

namespace {

// Built once on first use and shared by the tests. Its single colour gives no edges or texture, so
// results depend on the fake's observations, the path, the shooting type and the metadata.
const QImage &picture()
{
    static const QImage image = [] {
        QImage i(320, 240, QImage::Format_RGB32);
        i.fill(QColor(90, 110, 130));
        return i;
    }();
    return image;
}

// Starts from a fresh Photo on each call, so nothing carries over between calls except the fake's
// counters. The path is set before inspecting because folder and file names can add topics
// themselves. The default path adds none, as the "no face" case below shows with its empty topic
// list.
Photo inspected(const FakeVision &vision, ShootingType type = ShootingType::general,
    const char *path = "shoot/IMG_0001.jpg", const ImageProperties &metadata = {})
{
    Photo photo;
    photo.path = QString::fromUtf8(path);
    Intake::inspect(picture(), type, metadata, photo, vision);
    return photo;
}

// Unset topics and an empty list both come back as an empty list, so a test that expects no topics
// accepts either state.
Topics topicsOf(const Photo &photo)
{
    return photo.topics.value_or(Topics {});
}

bool has(const Photo &photo, Topic topic)
{
    return topicsOf(photo).contains(topic);
}

// Comparisons such as NaN >= bar and NaN < bar are both false, so a bar check written the wrong
// way round would let this value through.
const float notANumber = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(Inspect, FaceCountHeadshotAndSidePortrait)
{
    const struct {
        const char *what;
        QList<FaceLandmarkObservation> faces;
        Topics topics;
    } cases[] = {
        { "no face", {}, {} },
        { "one large turned face", { faceAt(0.3, 0.3, 0.30, 0.35, -0.6) },
            { Topic::solo, Topic::headshot, Topic::sidePortrait } },
        { "one large face turned less", { faceAt(0.3, 0.3, 0.30, 0.35, 0.5) },
            { Topic::solo, Topic::headshot } },
        { "one small face", { faceAt(0.3, 0.3, 0.26, 0.35, std::nullopt) }, { Topic::solo } },
        { "two", { faceAt(0.1, 0.3, 0.30, 0.35), faceAt(0.6, 0.3, 0.1, 0.1) }, { Topic::couple } },
        { "three", { faceAt(0.1, 0.3, 0.1, 0.1), faceAt(0.4, 0.3, 0.1, 0.1), faceAt(0.7, 0.3, 0.1, 0.1) },
            { Topic::group } },
    };
    for (const auto &c : cases) {
        FakeVision vision;
        vision.faces = c.faces;
        const Photo photo = inspected(vision);
        EXPECT_EQ(photo.faces.size(), c.faces.size()) << c.what;
        EXPECT_EQ(topicsOf(photo), c.topics) << c.what;
        EXPECT_FALSE(photo.visionFailed) << c.what;
    }
}

TEST(Inspect, PortraitFramingFromBodyPose)
{
    const auto joint = [](double y, float confidence = 0.9f) {
        return RecognizedPoint { 0.5, y, confidence };
    };
    using J = BodyJoint;
    const struct {
        const char *what;
        // In the "two people" case the second pose has no joints at all. It still prevents a
        // framing, because the number of poses counts and not what they contain.
        std::vector<BodyPoseObservation> poses;
        std::optional<Topic> framing;
    } cases[] = {
        { "both ankles up", { { { { J::leftAnkle, joint(0.10) }, { J::rightAnkle, joint(0.20) } } } },
            Topic::fullPortrait },
        { "an ankle at the bottom edge",
            { { { { J::leftAnkle, joint(0.02) }, { J::rightAnkle, joint(0.10) },
                { J::leftHip, joint(0.2) } } } },
            std::nullopt },
        { "hip low, no legs", { { { { J::leftHip, joint(0.25) } } } }, Topic::halfPortrait },
        { "hip low but a knee", { { { { J::rightHip, joint(0.25) }, { J::leftKnee, joint(0.05) } } } },
            std::nullopt },
        { "hip low, unsure knee",
            { { { { J::rightHip, joint(0.25) }, { J::leftKnee, joint(0.05, 0.29f) } } } },
            Topic::halfPortrait },
        { "unsure ankle", { { { { J::leftAnkle, joint(0.10, 0.29f) }, { J::rightAnkle, joint(0.20) } } } },
            std::nullopt },
        { "ankles just sure enough",
            { { { { J::leftAnkle, joint(0.10, 0.3f) }, { J::rightAnkle, joint(0.20, 0.3f) } } } },
            Topic::fullPortrait },
        { "hip too high", { { { { J::leftHip, joint(0.28) } } } }, std::nullopt },
        { "two people", { { { { J::leftAnkle, joint(0.10) }, { J::rightAnkle, joint(0.20) } } }, {} },
            std::nullopt },
        { "nobody", {}, std::nullopt },
    };
    for (const auto &c : cases) {
        FakeVision vision;
        vision.poses = c.poses;
        EXPECT_EQ(Intake::portraitFraming(picture(), vision), c.framing) << c.what;
        // Compares two booleans, so it also checks that a full inspection adds no fullPortrait
        // topic in the cases where the direct call finds another framing or none. The fake has no
        // faces here, so no headshot gets in the way of the pose request.
        EXPECT_EQ(has(inspected(vision, ShootingType::portrait), Topic::fullPortrait),
            c.framing == Topic::fullPortrait)
            << c.what;
    }
    // A failed pose request looks the same as finding nobody: no framing, and visionFailed stays
    // false.
    FakeVision failing;
    failing.poses = std::nullopt;
    EXPECT_EQ(Intake::portraitFraming(picture(), failing), std::nullopt);
    EXPECT_FALSE(inspected(failing, ShootingType::portrait).visionFailed);
}

// The first call skips the pose request because its path already supplies a framing. Family and
// wedding jobs skip it because of their type, so the count is still 0 after three inspections. The
// wedding portrait has neither excuse and raises it to 1.
TEST(Inspect, BodyPoseRunsOnlyForPortraitTypesWithoutAFraming)
{
    FakeVision vision;
    inspected(vision, ShootingType::portrait, "人像/全身照_01.jpg");
    inspected(vision, ShootingType::family);
    inspected(vision, ShootingType::wedding);
    EXPECT_EQ(vision.poseCalls, 0);
    inspected(vision, ShootingType::weddingPortrait);
    EXPECT_EQ(vision.poseCalls, 1);
    // The face covers 0.3 x 0.4 = 0.12 of the picture. The headshot it produces already counts as
    // a framing, so the portrait job below leaves the count at 1.
    vision.faces = QList<FaceLandmarkObservation> { faceAt(0.3, 0.3, 0.3, 0.4) }; // a headshot
    inspected(vision, ShootingType::portrait);
    EXPECT_EQ(vision.poseCalls, 1);
}

// Topics from labels depend on confidence, shooting type and faces together. A bride label fails
// at 0.67 and passes at 0.7. A face removes the venue topic from a dining room and the still-life
// topics from a cake, yet play needs one. An audience label counts for an event and is ignored for
// a wedding even at 0.9. In the case with nine labels, "sky" comes ninth and is never read.
TEST(Inspect, LabelTable)
{
    const struct {
        const char *what;
        ShootingType type;
        // Order matters, since labels beyond the eighth add no topic. One identifier may hold
        // several names separated by commas. Spaces and tabs around a name are trimmed, but a line
        // break stays part of it, so "beach\n" matches nothing.
        std::vector<ClassificationObservation> labels;
        QList<FaceLandmarkObservation> faces;
        Topics topics;
    } cases[] = {
        { "dining room", ShootingType::general, { { "Dining Room", 0.70f } }, {},
            { Topic::environment, Topic::venue, Topic::indoor } },
        { "dining room with a large face", ShootingType::general, { { "Dining Room", 0.70f } },
            { faceAt(0.4, 0.4, 0.1, 0.12) },
            { Topic::solo, Topic::environment, Topic::indoor, Topic::environmentalPortrait } },
        { "building", ShootingType::general, { { "building", 0.70f } }, {},
            { Topic::environment, Topic::venue } },
        { "bride below the bar", ShootingType::wedding, { { "bride", 0.67f } }, {}, {} },
        { "bride with one face", ShootingType::wedding, { { "bride", 0.7f } }, { faceAt(0.4, 0.4, 0.1, 0.1) },
            { Topic::femaleSolo, Topic::solo, Topic::bride } },
        { "groom in a portrait job", ShootingType::portrait, { { "groom", 0.7f } },
            { faceAt(0.4, 0.4, 0.1, 0.1) }, { Topic::solo, Topic::groom } },
        { "cake without faces", ShootingType::general, { { "wedding_cake", 0.4f } }, {},
            { Topic::still, Topic::details, Topic::weddingDetails } },
        { "cake with a face", ShootingType::general, { { "wedding_cake", 0.9f } },
            { faceAt(0.4, 0.4, 0.1, 0.1) }, { Topic::solo } },
        { "decoration", ShootingType::general, { { "decoration", 0.58f } }, {},
            { Topic::still, Topic::decor } },
        { "audience at an event", ShootingType::event, { { "spectator", 0.65f } }, {}, { Topic::audience } },
        { "audience elsewhere", ShootingType::wedding, { { "audience", 0.9f } }, {}, {} },
        { "play needs a face", ShootingType::child, { { "playground", 0.9f } }, {}, {} },
        { "play", ShootingType::family, { { "playing", 0.65f } }, { faceAt(0.4, 0.4, 0.1, 0.1) },
            { Topic::solo, Topic::play } },
        { "outdoor then solo, stored in tag order", ShootingType::general, { { "forest", 0.6f } },
            { faceAt(0.4, 0.4, 0.1, 0.1) }, { Topic::solo, Topic::outdoor, Topic::habitat } },
        { "only the first 8 labels", ShootingType::general,
            { { "a", 0.9f }, { "b", 0.9f }, { "c", 0.9f }, { "d", 0.9f }, { "e", 0.9f }, { "f", 0.9f },
                { "g", 0.9f }, { "h", 0.9f }, { "sky", 0.9f } },
            {}, {} },
        { "comma, tab and line break", ShootingType::general, { { "\tPark ,, Sky\n", 0.9f } }, {},
            { Topic::outdoor } },
        { "line break keeps the label apart", ShootingType::general, { { "beach\n", 0.9f } }, {}, {} },
        { "NaN is below every bar", ShootingType::wedding,
            { { "bride", notANumber }, { "sky", notANumber }, { "wedding_toast", notANumber } }, {}, {} },
    };
    // Each case gets its own fake, so labels or faces from one row cannot leak into the next.
    for (const auto &c : cases) {
        FakeVision vision;
        vision.labels = c.labels;
        vision.faces = c.faces;
        const Photo photo = inspected(vision, c.type);
        // The lists are compared in order. Topics are stored in a fixed tag order, not in the
        // order they were found: the forest case expects solo before outdoor, and the bride case
        // expects femaleSolo before solo.
        EXPECT_EQ(topicsOf(photo), c.topics) << c.what;
        EXPECT_FALSE(photo.visionFailed) << c.what;
    }
}

// A failed classification must not stop what works without labels. The face still gives solo and
// headshot, the path gives decor and the caption gives doubleExposure. The Photo is filled with
// results of an earlier run first, to show which of them are cleared and which survive.
TEST(Inspect, ClassificationFailure)
{
    FakeVision vision;
    vision.labels = std::nullopt;
    vision.faces = QList<FaceLandmarkObservation> { faceAt(0.3, 0.3, 0.3, 0.4) };
    Photo photo;
    photo.path = "婚礼/场布/IMG_9.jpg";
    photo.naturalLightBoundary = true;
    photo.momentHints = QList<WeddingMoment> { WeddingMoment::tea };
    photo.likelyUnintendedSurface = true;
    photo.animals = QList<AnimalSubject> { AnimalSubject {} };
    ImageProperties metadata;
    metadata.exif.userComment = PropertyValue(QStringLiteral("Double Exposure"));
    Intake::inspect(picture(), ShootingType::wedding, metadata, photo, vision);
    // Moment hints, the surface flag and the animals are reset to unset, because the old values no
    // longer rest on a successful run. The window light result is the exception and keeps its
    // earlier value.
    EXPECT_TRUE(photo.visionFailed);
    EXPECT_EQ(photo.momentHints, std::nullopt);
    EXPECT_EQ(photo.likelyUnintendedSurface, std::nullopt);
    EXPECT_EQ(photo.naturalLightBoundary, true);
    EXPECT_EQ(photo.animals, std::nullopt);
    EXPECT_EQ(
        topicsOf(photo), (Topics { Topic::solo, Topic::decor, Topic::doubleExposure, Topic::headshot }));
    // Counts cannot be negative, so a sum of 0 proves that none of the three follow-up requests
    // ran.
    EXPECT_EQ(vision.peopleCalls + vision.animalCalls + vision.objectnessCalls, 0);
}

// When face detection fails, the faces already in the Photo stay, and the one kept here still
// yields the solo topic. Labels are still used, hence decor. The requests for people and animals
// are not made, even though this is an animal job, so their results remain unset rather than false
// or empty.
TEST(Inspect, FaceDetectionFailureKeepsTheFaces)
{
    FakeVision vision;
    vision.faces = std::nullopt;
    vision.labels = std::vector<ClassificationObservation> { { "decoration", 0.9f } };
    Photo photo;
    photo.path = "a.jpg";
    Face earlier;
    earlier.w = 0.2;
    earlier.h = 0.2;
    photo.faces = { earlier };
    Intake::inspect(picture(), ShootingType::animal, {}, photo, vision);
    EXPECT_TRUE(photo.visionFailed);
    EXPECT_EQ(photo.faces.size(), 1);
    EXPECT_EQ(photo.animals, std::nullopt);
    EXPECT_EQ(photo.decorHasPeople, std::nullopt);
    EXPECT_EQ(vision.peopleCalls + vision.animalCalls, 0);
    EXPECT_EQ(topicsOf(photo), (Topics { Topic::solo, Topic::decor }));
}

// Only classification and face detection set visionFailed in these tests; failures of the other
// requests leave their result unset. The three shooting types are chosen to reach different
// requests: portrait asks for poses, event looks for people because of the decor label, and animal
// asks for animals and salient boxes.
TEST(Inspect, OtherRequestFailuresAreNotRecorded)
{
    FakeVision vision;
    vision.poses = std::nullopt;
    vision.people = std::nullopt;
    vision.recognised = std::nullopt;
    vision.objectness = std::nullopt;
    vision.attention = std::nullopt;
    vision.labels = std::vector<ClassificationObservation> { { "decoration", 0.9f } };
    for (ShootingType type : { ShootingType::portrait, ShootingType::event, ShootingType::animal }) {
        const Photo photo = inspected(vision, type);
        EXPECT_FALSE(photo.visionFailed);
        EXPECT_EQ(photo.animals, std::nullopt);
        EXPECT_EQ(photo.decorHasPeople, std::nullopt);
    }
}

// People are looked for when a decor picture of an event or wedding has no detected face. One
// person who is sure enough will do: 0.65 counts although the other is at 0.5, while 0.59 alone
// gives false. Here false means that the search ran and found nobody.
TEST(Inspect, PeopleInDecor)
{
    const std::vector<ClassificationObservation> decor = { { "flower_arrangement", 0.5f } };
    FakeVision vision;
    vision.labels = decor;
    vision.people = std::vector<HumanObservation> { { { 0.1, 0.1, 0.2, 0.6 }, 0.5f },
        { { 0.5, 0.1, 0.2, 0.6 }, 0.65f } };
    EXPECT_EQ(inspected(vision, ShootingType::event).decorHasPeople, true);
    vision.people = std::vector<HumanObservation> { { { 0.1, 0.1, 0.2, 0.6 }, 0.59f } };
    EXPECT_EQ(inspected(vision, ShootingType::wedding).decorHasPeople, false);
    EXPECT_EQ(vision.peopleCalls, 2);

    // Unset means that nobody looked: first because of the shooting type, then because a face was
    // found. The count stays at 2, so neither inspection made the request.
    EXPECT_EQ(inspected(vision, ShootingType::commerce).decorHasPeople, std::nullopt);
    vision.faces = QList<FaceLandmarkObservation> { faceAt(0.4, 0.4, 0.1, 0.1) };
    EXPECT_EQ(inspected(vision, ShootingType::event).decorHasPeople, std::nullopt);
    EXPECT_EQ(vision.peopleCalls, 2);
}

// A window label counts from confidence 0.1, and 0.09 is too low. The identifier is split at
// commas and the names are compared whole, so "window_frame" does not pass as a window even at
// 0.9. When classification succeeds without a match, the result is false and not unset.
TEST(Inspect, WindowLight)
{
    FakeVision vision;
    // Replaces the labels in the shared fake and inspects a new Photo, so each check sees its own
    // labels alone.
    const auto light = [&](std::vector<ClassificationObservation> labels) {
        vision.labels = std::move(labels);
        return inspected(vision).naturalLightBoundary;
    };
    EXPECT_EQ(light({ { "Window Shade, Curtain", 0.1f } }), true);
    EXPECT_EQ(light({ { "portal", 0.09f } }), false);
    EXPECT_EQ(light({ { "window_frame", 0.9f } }), false);
    EXPECT_EQ(light({ { "window", notANumber } }), false);
    // Puts the window label in position 21, behind 20 others. It is ignored there despite its
    // confidence of 0.9.
    std::vector<ClassificationObservation> late(20, { "sky", 0.9f });
    late.push_back({ "window", 0.9f });
    EXPECT_EQ(light(late), false);
}

// One set of labels feeds two results. The toast at 0.7 is certain enough to become a topic, while
// the vows at 0.4 are kept as a hint only. The surface flag is false rather than unset because a
// wedding job does run that check.
TEST(Inspect, WeddingMomentsFromLabels)
{
    FakeVision vision;
    vision.labels
        = std::vector<ClassificationObservation> { { "Wedding Toast", 0.7f }, { "wedding_vows", 0.4f } };
    Photo photo = inspected(vision, ShootingType::wedding);
    EXPECT_TRUE(has(photo, Topic::toast));
    EXPECT_EQ(photo.momentHints, (QList<WeddingMoment> { WeddingMoment::vows }));
    EXPECT_EQ(photo.likelyUnintendedSurface, false);

    // The same labels mean nothing outside a wedding: no topic, and both wedding results are left
    // unset.
    photo = inspected(vision, ShootingType::event);
    EXPECT_FALSE(has(photo, Topic::toast));
    EXPECT_EQ(photo.momentHints, std::nullopt);
    EXPECT_EQ(photo.likelyUnintendedSurface, std::nullopt);
}

// Either the EXIF user comment or the TIFF description can add the topic. The phrase may be
// surrounded by other words, and both English and Chinese captions are recognised.
TEST(Inspect, CaptionsAddDoubleExposure)
{
    FakeVision vision;
    const auto topicsWith
        = [&](std::optional<PropertyValue> comment, std::optional<PropertyValue> description) {
              ImageProperties metadata;
              metadata.exif.userComment = std::move(comment);
              metadata.tiff.imageDescription = std::move(description);
              return topicsOf(inspected(vision, ShootingType::general, "a.jpg", metadata));
          };
    EXPECT_EQ(topicsWith(PropertyValue(QStringLiteral("My Multiple Exposure")), std::nullopt),
        Topics { Topic::doubleExposure });
    EXPECT_EQ(topicsWith(std::nullopt, PropertyValue(QStringLiteral("多重曝光"))),
        Topics { Topic::doubleExposure });
    // Metadata values need not be text. A number and a value of another kind are passed over
    // without a topic.
    EXPECT_EQ(topicsWith(PropertyValue(2.0), PropertyValue(OtherValue {})), Topics {});
}

// Animals come from two sources: recognition, which names them, and salient boxes, which have no
// name and take their kind from the topics. The steps share one fake and build on each other, so
// their order matters.
TEST(Inspect, AnimalsRecognisedAndSalient)
{
    const VisionBox dogBox { 0.2, 0.2, 0.4, 0.4 };
    // Half of the dog's box: dropped. The others are kept.
    const VisionBox overlapping { 0.4, 0.2, 0.4, 0.4 };
    const VisionBox apart { 0.7, 0.7, 0.2, 0.2 };

    FakeVision vision;
    vision.objectness = std::vector<SaliencyObservation> { salient({ overlapping, apart }) };

    // An animal job with no animal topic and nothing recognised: salient boxes become "animal".
    Photo photo = inspected(vision, ShootingType::animal);
    // Must be an ASSERT, because the lines below dereference the optional and read its first
    // element.
    ASSERT_TRUE(photo.animals.has_value());
    // With no recognised animal to compare against, both salient boxes are kept.
    ASSERT_EQ(photo.animals->size(), 2);
    EXPECT_EQ(photo.animals->front().kind, "animal");
    // Salient boxes are given this fixed confidence. They also add no topic, as the next check
    // shows.
    EXPECT_EQ(photo.animals->front().confidence, 0.72);
    EXPECT_EQ(topicsOf(photo), Topics {});

    // A dog recognised at 0.50: kind "dog", topics dog and pet, and no saliency.
    vision.recognised
        = std::vector<AnimalObservation> { { dogBox, 0.50f, { "Dog" } }, { apart, 0.44f, { "Cat" } } };
    // The first inspection already used saliency, so the check below compares with this count and
    // not with 0.
    const int saliencyCalls = vision.objectnessCalls;
    photo = inspected(vision, ShootingType::animal);
    ASSERT_TRUE(photo.animals.has_value());
    // The dog at 0.50 is kept and the cat at 0.44 is dropped, so no cat topic appears either.
    ASSERT_EQ(photo.animals->size(), 1);
    EXPECT_EQ(photo.animals->front().kind, "dog");
    EXPECT_EQ(photo.animals->front().x, 0.2);
    EXPECT_NEAR(photo.animals->front().confidence, 0.5, 1e-6);
    EXPECT_EQ(photo.animals->front().clippedEdge, false);
    EXPECT_EQ(topicsOf(photo), (Topics { Topic::dog, Topic::pet }));
    EXPECT_EQ(vision.objectnessCalls, saliencyCalls);

    // The file name says bird: saliency runs too, and the box overlapping the dog is dropped.
    photo = inspected(vision, ShootingType::animal, "birds/bird_01.jpg");
    ASSERT_TRUE(photo.animals.has_value());
    // The dog covers 0.4 x 0.4 = 0.16 and the remaining salient box 0.2 x 0.2 = 0.04, which fixes
    // their order. The second takes the kind "bird" from the topic that the path supplied.
    ASSERT_EQ(photo.animals->size(), 2);
    EXPECT_EQ(photo.animals->at(0).kind, "dog"); // larger box first (no detail on a flat picture)
    EXPECT_EQ(photo.animals->at(1).kind, "bird");
    EXPECT_EQ(photo.animals->at(1).x, 0.7);
    EXPECT_EQ(topicsOf(photo), (Topics { Topic::dog, Topic::pet, Topic::bird, Topic::wildlife }));

    // An unlabelled recognition is a "pet"; other jobs without animal topics look for no animal.
    vision.recognised = std::vector<AnimalObservation> { { dogBox, 0.9f, {} } };
    EXPECT_EQ(inspected(vision, ShootingType::animal).animals->front().kind, "pet");
    const int animalCalls = vision.animalCalls;
    EXPECT_EQ(inspected(vision, ShootingType::general).animals, std::nullopt);
    EXPECT_EQ(vision.animalCalls, animalCalls);
}

// Of the first three boxes, one is too small, one too large and one too narrow, although the
// narrow one has an area of 0.01. The fourth would be a plausible 0.04 but lies beyond the three
// that are examined. With nothing left, animals is unset, not an empty list.
TEST(Inspect, SalientBoxFilter)
{
    FakeVision vision;
    vision.objectness = std::vector<SaliencyObservation> { salient({
        { 0.1, 0.1, 0.1, 0.01 }, // area 0.001
        { 0.0, 0.0, 0.95, 0.95 }, // area 0.9
        { 0.5, 0.5, 0.02, 0.5 }, // 0.02 wide
        { 0.5, 0.5, 0.2, 0.2 }, // fourth box: never examined
    }) };
    EXPECT_EQ(inspected(vision, ShootingType::animal).animals, std::nullopt);

    // No objectness box: the attention boxes are used.
    vision.objectness = std::vector<SaliencyObservation> { salient({}) };
    // The box runs from x 0.005 to 0.3 and covers about 0.2 of the picture. Touching the left edge
    // at that size makes it a clipped subject.
    vision.attention = std::vector<SaliencyObservation> { salient({ { 0.005, 0.3, 0.295, 0.678 } }) };
    const Photo photo = inspected(vision, ShootingType::animal);
    ASSERT_TRUE(photo.animals.has_value());
    EXPECT_EQ(photo.animals->front().clippedEdge, true);
}

// A frame is skipped when clipped is above 0.995 and sharpness is below 0.4, both at once. The
// limits themselves still pass, which the third and fourth cases pin down. The last case is almost
// entirely clipped but sharp, and is inspected.
TEST(Inspect, OnlyFramesBothAlmostAllClippedAndVerySoftAreHopeless)
{
    const struct {
        double clipped, sharpness;
        bool worth;
    } cases[] = {
        { 1.0, 0.0, false },
        { 0.996, 0.39, false },
        { 0.995, 0.0, true }, // not above the clipped limit
        { 1.0, 0.4, true }, // not below the sharpness limit
        { 0.5, 0.1, true },
        { 0.998, 12, true },
    };
    for (const auto &c : cases) {
        Photo photo;
        photo.clipped = c.clipped;
        photo.sharpness = c.sharpness;
        EXPECT_EQ(Intake::worthInspecting(photo), c.worth) << c.clipped << " " << c.sharpness;
    }
}

// Heights are written as area / 0.295 so that width times height gives a round area: 0.2 in the
// first check and 0.6 in the second.
TEST(SubjectBoxes, ClippedEdgeAndOverlap)
{
    // From x 0.005 to 0.3: touches the left edge.
    EXPECT_TRUE(SubjectBoxes::clippedEdge({ 0.005, 0.2, 0.295, 0.2 / 0.295 }));
    // Starts just as close to the left edge as the box above, but an area of 0.6 is too large to
    // count as clipped.
    EXPECT_FALSE(SubjectBoxes::clippedEdge({ 0.005, 0.0, 0.295, 0.6 / 0.295 }));
    EXPECT_FALSE(SubjectBoxes::clippedEdge({ 0.1, 0.1, 0.2, 0.2 }));
    EXPECT_TRUE(SubjectBoxes::clippedEdge({ 0.8, 0.8, 0.19, 0.19 })); // reaches 0.99
    // A negative width gives area 0, not -0.1, so malformed boxes cannot lower a sum or a ratio.
    EXPECT_EQ(SubjectBoxes::area({ 0.1, 0.1, -0.2, 0.5 }), 0.0);

    // The boxes share 0.21 x 0.4 = 0.084, or 52.5% of one box. In the next check they share 0.17 x
    // 0.4 = 0.068, or 42.5%, which is too little.
    EXPECT_TRUE(SubjectBoxes::overlap({ 0.2, 0.2, 0.4, 0.4 }, { 0.39, 0.2, 0.4, 0.4 }));
    EXPECT_FALSE(SubjectBoxes::overlap({ 0.2, 0.2, 0.4, 0.4 }, { 0.43, 0.2, 0.4, 0.4 }));
    EXPECT_FALSE(SubjectBoxes::overlap({ 0.2, 0.2, 0.4, 0.4 }, { 0.6, 0.2, 0.4, 0.4 })); // touching edges
    EXPECT_TRUE(SubjectBoxes::overlap({ 0.0, 0.0, 1.0, 1.0 }, { 0.5, 0.5, 0.1, 0.1 })); // contained
}
