/*
 * Gathers what one image shows into a set of topics and writes the findings to the Photo. Evidence
 * comes from faces, the path, captions, body pose, labels, people and animals, in that order, and
 * later steps read what earlier ones found, so the order of the blocks matters. Costlier vision
 * requests run just when the earlier evidence leaves a question open. A failed face or label
 * request sets visionFailed, but the remaining evidence is still collected. At the end the set
 * becomes the ordered topic list.
 */
#include "analysis/Inspect.h"

#include "analysis/ClassificationLabels.h"
#include "analysis/Faces.h"
#include "analysis/FrameEvidence.h"
#include "analysis/InspectAnimals.h"
#include "analysis/InspectLabelTopics.h"
#include "analysis/WeddingMomentEvidence.h"

#include "model/FilePath.h"
#include "model/PhotoTags.h"
#include "model/PhotoTraits.h"
#include "model/ShootingTypeThemes.h"
#include "model/ShootingTypeTopics.h"
#include "model/WeddingMomentVocabulary.h"
#include "platform/vision/ObjectLabels.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <set>

namespace Intake {

namespace {

constexpr qsizetype momentLabelsExamined = 24;
constexpr qsizetype windowLabelsExamined = 20;
constexpr qsizetype topicLabelsExamined = 8;
constexpr float windowLabelConfidence = 0.1f;
constexpr double headshotWidth = 0.27;
constexpr double headshotHeight = 0.33;
constexpr double sidePortraitYaw = 0.58;
// A joint counts as found from this confidence. The platform's detector was read at 0.5; MoveNet
// lightning is less sure of joints at the frame's edge. Measured: the half-length portrait fixture's
// hips, at the bottom edge, score 0.38 to 0.46, its knees and ankles (out of frame) at most 0.13; a
// false whole-body detection in a scene without people gave knees at 0.25 and hips at 0.30 and 0.34
// (too high up to frame anything). 0.3 keeps the portrait's hips and drops those knees.
constexpr float jointConfidence = 0.3f;
constexpr double standingAnkleHeight = 0.035;
constexpr double halfPortraitHipHeight = 0.28;
// Frames this clipped and this soft hold nothing for the vision requests to find.

using TopicSet = std::set<Topic>;

// The provider's face-landmark request in the shape the face measures take it.
class ProviderFaceLandmarks final : public FaceLandmarkDetector {
public:
    // Keeps a reference, so the provider must outlive this adapter.
    explicit ProviderFaceLandmarks(const VisionProvider &vision)
        : vision_(vision)
    {
    }

    std::optional<QList<FaceLandmarkObservation>> detect(const QImage &image) const override
    {
        return vision_.faceLandmarks(image);
    }

private:
    const VisionProvider &vision_;
};

void addAll(TopicSet &set, const auto &topics)
{
    for (Topic t : topics)
        set.insert(t);
}

// Takes the labels in the provider's order without sorting them; a shorter list is returned whole.
QList<ClassificationObservation> firstLabels(
    const std::vector<ClassificationObservation> &all, qsizetype count)
{
    QList<ClassificationObservation> labels;
    for (qsizetype i = 0; i < qsizetype(all.size()) && i < count; ++i)
        labels.append(all[size_t(i)]);
    return labels;
}

void addNameTopics(TopicSet &topics, const QString &path, ShootingType type)
{
    const QString name = FilePath::withoutExtension(path).toLower();
    if (FrameEvidence::productView(name))
        topics.insert(Topic::productAngle);
    // Every matching row adds its topic, unlike the product view, where the first hit ends the
    // search: "owl-macro" gives both bird and macro.
    for (const FrameEvidence::NamedTopic &row : FrameEvidence::namedTopics()) {
        if (FrameEvidence::hasCue(name, row.cues))
            topics.insert(row.topic);
    }
    addAll(topics, namedSubjects(type, path));
}

void addCaptionTopics(TopicSet &topics, const ImageProperties &metadata)
{
    const QStringList cues = FrameEvidence::cuesOf(Topic::doubleExposure);
    // One caption with a cue is enough, and a missing caption is skipped.
    for (const auto &caption :
        { textOf(metadata.exif.userComment), textOf(metadata.tiff.imageDescription) }) {
        if (caption && FrameEvidence::hasCue(caption->toLower(), cues)) {
            topics.insert(Topic::doubleExposure);
            return;
        }
    }
}

bool seesWindowLight(const std::vector<ClassificationObservation> &labels)
{
    static const QStringList openings = { "window", "curtain", "portal" };
    for (const ClassificationObservation &label : firstLabels(labels, windowLabelsExamined)) {
        // Written as a negated comparison so that a confidence that is not a number is skipped
        // too.
        if (!(ClassificationLabels::comparable(label.confidence) >= windowLabelConfidence))
            continue;
        for (const QString &name : ClassificationLabels::normalised(label.identifier, false)) {
            if (openings.contains(name))
                return true;
        }
    }
    return false;
}

} // namespace

// inspect() does not make this test itself, so a caller that wants to spare nearly blank frames
// the vision requests has to ask first.
bool worthInspecting(const Photo &photo)
{
    return !nearlyBlank(photo);
}

std::optional<Topic> portraitFraming(const QImage &image, const VisionProvider &vision)
{
    const auto poses = vision.bodyPose(image);
    // With several bodies it would be unclear whose framing counts, so exactly one is required.
    if (!poses || poses->size() != 1)
        return std::nullopt;
    const BodyPoseObservation &pose = poses->front();
    // A joint that is absent, below the limit or without a numeric confidence counts as not found.
    const auto found = [&](BodyJoint joint) -> std::optional<RecognizedPoint> {
        const auto it = pose.joints.find(joint);
        if (it == pose.joints.end() || !(it->second.confidence >= jointConfidence))
            return std::nullopt;
        return it->second;
    };
    const auto leftAnkle = found(BodyJoint::leftAnkle);
    const auto rightAnkle = found(BodyJoint::rightAnkle);
    // Heights are measured from the bottom edge. Ankles at 0.05 and 0.06 give a full-length
    // portrait; at 0.05 and 0.02 they do not, and because an ankle was seen the half-length test
    // is skipped as well.
    if (leftAnkle && rightAnkle && leftAnkle->y > standingAnkleHeight && rightAnkle->y > standingAnkleHeight)
        return Topic::fullPortrait;
    // One knee or ankle is enough to rule out a half-length portrait.
    const bool legsSeen
        = leftAnkle || rightAnkle || found(BodyJoint::leftKnee) || found(BodyJoint::rightKnee);
    if (!legsSeen) {
        for (BodyJoint hip : { BodyJoint::leftHip, BodyJoint::rightHip }) {
            const auto point = found(hip);
            // One low hip suffices: 0.15 means the frame cuts the body near the hips, while 0.40
            // says nothing about the framing.
            if (point && point->y < halfPortraitHipHeight)
                return Topic::halfPortrait;
        }
    }
    return std::nullopt;
}

void inspect(const QImage &image, ShootingType type, const ImageProperties &metadata, Photo &photo,
    const VisionProvider &vision)
{
    // Cleared first so that inspecting a photo again does not keep these results from an earlier
    // run.
    photo.visionFailed = false;
    photo.momentHints.reset();
    photo.likelyUnintendedSurface.reset();
    TopicSet topics;

    const auto faces = detectFaces(image, ProviderFaceLandmarks(vision));
    const bool faceFailed = !faces;
    if (faces)
        photo.faces = *faces;
    else
        photo.visionFailed = true;
    const qsizetype faceCount = photo.faces.size();
    // Points into photo.faces, so that list must not be changed while `single` is still in use
    // further down.
    const Face *single = faceCount == 1 ? &photo.faces.front() : nullptr;

    if (const std::optional<Topic> people = peopleTopic(faceCount))
        topics.insert(*people);

    addNameTopics(topics, photo.path, type);
    addCaptionTopics(topics, metadata);
    if (type == ShootingType::wedding)
        addAll(topics, WeddingMoments::namedTopics(photo.path));

    if (single) {
        // Both sides must reach their limit: a face 0.30 by 0.30 is wide enough but too low for a
        // headshot.
        if (single->w >= headshotWidth && single->h >= headshotHeight)
            topics.insert(Topic::headshot);
        // The sign is ignored, so a head turned either way counts: -0.6 qualifies as well as 0.6.
        if (single->yaw && std::abs(*single->yaw) >= sidePortraitYaw)
            topics.insert(Topic::sidePortrait);
    }

    // Runs after the name and face-size topics, so the pose request is spared when one of them has
    // already settled the framing.
    if ((type == ShootingType::weddingPortrait || type == ShootingType::portrait)
        && !topics.count(Topic::headshot) && !topics.count(Topic::halfPortrait)
        && !topics.count(Topic::fullPortrait)) {
        if (const auto framing = portraitFraming(image, vision))
            topics.insert(*framing);
    }

    const auto labels = vision.classify(image);
    const bool classificationFailed = !labels;
    if (classificationFailed) {
        photo.visionFailed = true;
    } else {
        if (type == ShootingType::wedding) {
            // The photo is passed along with its faces, so this has to stay after the face
            // detection.
            const auto evidence
                = WeddingMomentEvidence::visualEvidence(firstLabels(*labels, momentLabelsExamined), photo);
            for (WeddingMoment moment : evidence.confirmed) {
                topics.insert(momentTopic(moment));
            }
            photo.momentHints = evidence.possible;
            photo.likelyUnintendedSurface = evidence.surface;
        }
        photo.naturalLightBoundary = seesWindowLight(*labels);

        // Topics come from far fewer labels than the wedding moments do: the first 8 against the
        // first 24. One label can carry several names, and each is looked up in both tables.
        for (const ClassificationObservation &label : firstLabels(*labels, topicLabelsExamined)) {
            const float c = ClassificationLabels::comparable(label.confidence);
            for (const QString &name : ClassificationLabels::normalised(label.identifier, true)) {
                addAll(topics, ShootingTypes::topics(name, c));
                addAll(topics, labelTableTopics(name, c, type, photo.faces));
            }
        }
    }

    // An empty face list means "no faces" just when the request succeeded, hence the failure
    // tests. The people request can then find persons whose faces are not visible.
    if (topics.count(Topic::decor) && photo.faces.isEmpty() && !faceFailed && !classificationFailed
        && (type == ShootingType::wedding || type == ShootingType::event)) {
        // A failed request leaves decorHasPeople as it was; otherwise one person at or above the
        // confidence limit sets it.
        if (const auto people = vision.humanRectangles(image)) {
            photo.decorHasPeople = std::any_of(people->begin(), people->end(),
                [](const HumanObservation &p) { return p.confidence >= ObjectLabels::personConfidence; });
        }
    }

    // Bride and groom may come from the path or from the labels, so this must follow both. The
    // topic alone is not enough; the frame must also hold exactly one face.
    if (type == ShootingType::wedding && single) {
        if (topics.count(Topic::bride))
            topics.insert(Topic::femaleSolo);
        if (topics.count(Topic::groom))
            topics.insert(Topic::maleSolo);
    }

    // Read after names and labels have been added, so either source can start the animal search
    // for a shooting type other than animal.
    const bool animalHint = topics.count(Topic::bird) || topics.count(Topic::pet) || topics.count(Topic::dog)
        || topics.count(Topic::cat) || topics.count(Topic::wildlife);
    photo.animals.reset();
    if (!faceFailed && !classificationFailed && (type == ShootingType::animal || animalHint)) {
        // The topics found so far choose the default kind handed to the search.
        const QList<AnimalSubject> animals = findAnimals(image, defaultAnimalKind(topics), vision);
        // An empty result leaves photo.animals unset, so unset covers both "not searched" and
        // "none found".
        if (!animals.isEmpty()) {
            photo.animals = animals;
            for (const AnimalSubject &animal : animals)
                addAll(topics, animalKindTopics(animal.kind));
        }
    }

    // Taken from the set after the last topics have been added.
    photo.stillHint = topics.count(Topic::still) > 0;
    QList<Topic> ordered;
    // The order comes from Topics::tags(), not from the set, and a topic missing from that list
    // does not reach photo.topics.
    for (Topic topic : Topics::tags()) {
        if (topics.count(topic))
            ordered.append(topic);
    }
    photo.topics = ordered;
}

} // namespace Intake
