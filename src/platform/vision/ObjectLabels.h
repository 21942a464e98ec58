#pragma once

#include "platform/vision/VisionObservations.h"

#include <QString>

#include <vector>

// What the object detector's COCO classes tell the classification, animal and human-rectangles requests.
//
// The topic, moment and type rules are written against a scene classifier's identifiers, so a class
// is passed on under an identifier only where both name the same thing (the table in
// ObjectLabels.cpp); other classes keep their own name, with "_" for spaces. No object stands for a
// scene, an occasion or a moment. Pure; any thread.
namespace ObjectLabels {

// The class's COCO name ("dining table").
QString className(int classIndex);

// The identifier the classification gives for the class ("dining_table", "kite_toy").
QString identifier(int classIndex);

// Whether the class is an animal (bird, cat, dog, horse, sheep, cow, elephant, bear, zebra, giraffe).
bool isAnimal(int classIndex);

// The classification of a picture with these detections: one observation per class, at the class's
// highest score, best first; with two or more persons also "people" at the second-highest person score.
// An animal counts only under its strongest kind (see animals).
std::vector<ClassificationObservation> classification(const std::vector<ObjectDetection> &detections);

// The recognised animals among the detections, strongest first. Detections of other animal classes that
// overlap a stronger one mostly are the same animal seen as another kind: their class names follow the
// stronger one's among its labels instead of making a second animal.
std::vector<AnimalObservation> animals(const std::vector<ObjectDetection> &detections);

// The confidence from which a person found by the detector counts as one: the inspection's people cut and
// the body-pose request's head count use this one value. Measured at scan size on the fixtures and on
// Debian's sample photographs: most people in plain view scored 0.61 to 0.87, some close together, half
// hidden or in dim light from 0.40 (their faces count them); the strongest false person was 0.58 (a collage
// of dog portraits), and a shop wall of figurines took a group of seven to 14 people at 0.4 and 10 at 0.5. At
// 0.6 no false person counted.
inline constexpr float personConfidence = 0.6f;

// The people among the detections, one whole-body rectangle each, strongest first.
std::vector<HumanObservation> humans(const std::vector<ObjectDetection> &detections);

} // namespace ObjectLabels
