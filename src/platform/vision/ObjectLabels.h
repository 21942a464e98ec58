#pragma once

#include "platform/vision/VisionObservations.h"

#include <QString>

#include <vector>

// What the object detector's COCO classes tell the classification and animal requests.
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

} // namespace ObjectLabels
