#pragma once

#include "platform/vision/VisionModel.h"

#include <QString>

#include <string>

namespace cv {
class CascadeClassifier;
}

// OpenCV's cascade classifiers (the Haar cascades of opencv-data) as our vision layer holds them: each
// file is read and checked once per process (VisionModel::Files), and every thread detects with its own
// classifier parsed from that text, since detectMultiScale keeps scratch state in the object.
//
// Thread contract: any thread, any number at once.
namespace CascadeModel {

// The text of a cascade file that OpenCV has read as a cascade once.
struct Text {
    std::string xml;
};

// The cascade at `path`; no model when the file is missing, unreadable or no cascade. Words no problem.
VisionModel::Loaded<Text> load(const QString &path);

// The calling thread's classifier on the cascade at `path`; nullptr when the cascade failed to load.
cv::CascadeClassifier *forThisThread(const QString &path);

} // namespace CascadeModel
