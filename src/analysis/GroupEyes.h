#pragma once

#include "model/Photo.h"
#include "platform/vision/FaceLandmarkDetector.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <semaphore>

// The group-eye check: a formal group portrait whose subject faces are too small or too unsure in the
// 1280-pixel preview is decoded again at the size where those faces are about 110 px wide, and each such
// face is measured again on a crop around it.
//
// Thread contract: any thread. Only one re-decode runs at a time in the whole process: every check holds
// `highResolutionDecode` from collecting the faces to its last face (or its failed decode). A re-decode
// of a picture whose decoder holds a large buffer also takes the large-decode permit
// (LargeDecodePermit), inside the decode and so always after this one.
namespace Intake {

// Decodes an original file to an upright bitmap of at most the given long side (pixels), or nothing.
using Decoder = std::function<std::optional<QImage>(const QString &path, int longSide)>;

// The process-wide single permit of the group-eye check, created on first use.
std::counting_semaphore<1> &highResolutionDecode();

// Whether the photo is a formal group portrait with at least one subject face whose eye verdict in the
// photo is still unclear.
bool needsGroupEyes(const Photo &photo);

// The long side (pixels) at which every undecided subject face of the photo is about 110 px wide:
// 1600 to 4800, or 2400 when no face is undecided.
int groupEyesDecodeSize(const Photo &photo);

// Runs the check on `photo`, whose original is the file at `originalPath`: sets `refinedEye` of the
// faces that a re-detection on the high-resolution crop judges open or closed, then `groupEyesChecked`
// and `useGroupEyes`. Does nothing when no check is needed; leaves the photo unchanged when the decode
// fails. `decode` defaults to `Intake::thumbnail`, `detector` to the standard face-landmark detector.
void refineGroupEyes(Photo &photo, const QString &originalPath, const Decoder &decode = {},
    const FaceLandmarkDetector *detector = nullptr);

} // namespace Intake
