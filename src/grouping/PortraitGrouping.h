#pragma once

#include "model/PeopleGroup.h"
#include "model/WeddingJob.h"
#include "platform/vision/FacePrint.h"

#include <QImage>
#include <QList>

#include <functional>
#include <optional>

// People groups suggested from faces in a portrait job: faces that look alike across photos are
// clustered, and every cluster spanning two or more photos becomes a suggested person.
//
// Threads: runs on its caller's background thread, one photo after another; keeps no state between runs.
// Units: face boxes as stored (normalised, origin bottom-left); distances on the face print's scale.
namespace PortraitGrouping {

// A face joins the closest cluster at or below this distance...
inline constexpr float samePersonDistance = 0.36f;
// ... when the runner-up is farther by at least this much.
inline constexpr float runnerUpMargin = 0.045f;
inline constexpr int maxClusters = 80;
// Faces narrower, lower or more turned than this are not compared.
inline constexpr double minFaceWidth = 0.09;
inline constexpr double minFaceHeight = 0.1;
inline constexpr double maxFaceYaw = 0.65;
// Faces are measured on the scan preview decoded at most this long.
inline constexpr int decodeLongSide = 900;

// How a face crop becomes a print and how far two prints lie apart; either may fail (absent).
struct Descriptor {
    std::function<std::optional<FacePrint>(const QImage &faceCrop)> print;
    std::function<std::optional<float>(const FacePrint &, const FacePrint &)> distance;
};

// Our face print (FacePrints::compute and FacePrints::distance).
Descriptor standardDescriptor();

// The job's people groups: its confirmed groups unchanged, in stored order, then the new suggestions
// "人物建议 1", "人物建议 2"... with new ids. Empty for any job whose type is not `portrait`. Asks
// `cancelled` before each photo it analyses and then returns the confirmed groups alone. Never throws:
// unreadable pictures, failed crops, prints and distances are skipped.
QList<PeopleGroup> suggest(const WeddingJob &job, const std::function<bool()> &cancelled,
    const Descriptor &descriptor = standardDescriptor());

} // namespace PortraitGrouping
