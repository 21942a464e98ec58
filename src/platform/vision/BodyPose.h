#pragma once

#include "platform/vision/MoveNetDecoding.h"
#include "platform/vision/VisionObservations.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

// The body-pose request, served by the MoveNet single-pose network (models/movenet-lightning.onnx)
// through OpenCV's DNN module.
//
// Thread contract: every function may be called from any thread at once. The network is loaded once
// per process, on first use, and shared: OpenCV's network is not re-entrant, so one forward pass runs
// at a time under its lock (the pass itself runs on OpenCV's own threads). A file that cannot be loaded
// stays failed until the program restarts (VisionModel).
namespace BodyPose {

// The installed model (under the install prefix's share/sorvani/models) when it is there, otherwise
// the one in the source tree's models folder.
QString defaultModelPath();

// For program start: loads the network at `modelPath` (once per process, shared with the requests)
// and returns a finished message naming the file when it is missing or unreadable.
std::optional<QString> checkModel(const QString &modelPath = defaultModelPath());

// The pose observations of a picture whose people are `people` (boxes in picture pixels, top-left
// origin; see BodyPoseFrame::people). A single-person network always answers one skeleton, so it runs
// only for exactly one person, on the square around that person; for no person or several the answer
// is one observation per person, without joints. Joints are the ankles, knees and hips, with points
// normalised to the picture with the origin at the bottom left. Nothing when the network cannot be
// loaded or fails.
VisionResult<BodyPoseObservation> observe(
    const QImage &picture, const std::vector<QRectF> &people, const QString &modelPath = defaultModelPath());

// The network's skeleton for an input picture of exactly MoveNet::inputSize square pixels; nothing when
// the network cannot be loaded or fails, or the picture has another size.
std::optional<MoveNet::Skeleton> skeleton(const QImage &input, const QString &modelPath = defaultModelPath());

} // namespace BodyPose
