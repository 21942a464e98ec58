// The one translation unit that includes OpenCV's DNN module.
#include "platform/vision/BodyPose.h"

#include "platform/vision/BodyPoseFrame.h"
#include "platform/vision/CvImage.h"
#include "platform/vision/ModelFiles.h"
#include "platform/vision/VisionModel.h"

#include <QFileInfo>

#include <opencv2/dnn.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace {

// The converted network's outputs (see models/README.md) and their channel counts.
const std::vector<std::string> outputNames = { "heatmaps", "centres", "regressions", "offsets" };
// Entry i is the channel count that run() demands of output i, so this list must keep the order of
// outputNames.
constexpr int outputChannels[]
    = { MoveNet::keypointCount, 1, 2 * MoveNet::keypointCount, 2 * MoveNet::keypointCount };

// The joints the framing rules read, and the network's keypoints that give them.
constexpr std::pair<BodyJoint, MoveNet::Keypoint> joints[] = {
    { BodyJoint::leftAnkle, MoveNet::leftAnkle },
    { BodyJoint::rightAnkle, MoveNet::rightAnkle },
    { BodyJoint::leftKnee, MoveNet::leftKnee },
    { BodyJoint::rightKnee, MoveNet::rightKnee },
    { BodyJoint::leftHip, MoveNet::leftHip },
    { BodyJoint::rightHip, MoveNet::rightHip },
};

// The network of one model file, shared by every thread: OpenCV's network is not re-entrant, so a
// forward pass holds the lock.
struct Network {
    // Mutable because run() receives the network as const, while locking, setInput and forward all
    // change it.
    mutable std::mutex mutex;
    mutable cv::dnn::Net net;
};

using Loaded = VisionModel::Loaded<Network>;

Loaded readNetwork(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return { nullptr, QStringLiteral("找不到人体姿态模型文件：%1").arg(path) };
    const QString unreadable = QStringLiteral("无法读取人体姿态模型文件：%1").arg(path);
    try {
        auto network = std::make_shared<Network>();
        network->net = cv::dnn::readNetFromONNX(path.toStdString());
        // An ONNX file of some other network can be read without an error. Comparing the names
        // here makes it a load failure, before a forward pass asks for outputs it does not have.
        const std::vector<std::string> names = network->net.getUnconnectedOutLayersNames();
        const bool complete = std::all_of(outputNames.begin(), outputNames.end(),
            [&](const std::string &n) { return std::find(names.begin(), names.end(), n) != names.end(); });
        if (network->net.empty() || !complete)
            return { nullptr, unreadable };
        return { std::move(network), {} };
    } catch (...) {
        return { nullptr, unreadable };
    }
}

Loaded loadNetwork(const QString &path)
{
    // A local static is initialised once even when threads arrive together, so checkModel and the
    // requests share one table of networks.
    static const VisionModel::Files<Network> networks(&readNetwork);
    return networks.get(path);
}

// One forward pass on a MoveNet::inputSize square BGR picture, decoded while the network's outputs
// are still its own (the next pass overwrites them).
std::optional<MoveNet::Skeleton> run(const Network &network, const cv::Mat &bgr)
{
    // Scale 1.0 and a zero mean keep the pixel values at 0 to 255 as floats, the empty size keeps
    // the picture's size, and the first flag swaps B, G, R to R, G, B. The blob belongs to this
    // call, so it is built before the lock is taken.
    const cv::Mat blob = cv::dnn::blobFromImage(bgr, 1.0, cv::Size(), cv::Scalar(), true, false, CV_32F);
    const std::lock_guard lock(network.mutex);
    std::vector<cv::Mat> outputs;
    network.net.setInput(blob);
    network.net.forward(outputs, outputNames);
    if (outputs.size() != outputNames.size())
        return std::nullopt;
    // The first output sets the grid the others must match. Zero stands in when it lacks four
    // dimensions, so that size[2] and size[3] are not read; the loop then rejects it.
    const int rows = outputs[0].dims == 4 ? outputs[0].size[2] : 0;
    const int cols = outputs[0].dims == 4 ? outputs[0].size[3] : 0;
    for (size_t i = 0; i < outputs.size(); ++i) {
        const cv::Mat &m = outputs[i];
        // decode() gets bare float pointers and the grid size, so type, shape and gapless storage
        // have to be settled here.
        if (m.dims != 4 || m.type() != CV_32F || !m.isContinuous() || m.size[0] != 1
            || m.size[1] != outputChannels[i] || m.size[2] != rows || m.size[3] != cols || rows == 0)
            return std::nullopt;
    }
    return MoveNet::decode({ rows, cols, outputs[0].ptr<float>(), outputs[1].ptr<float>(),
        outputs[2].ptr<float>(), outputs[3].ptr<float>() });
}

} // namespace

namespace BodyPose {

QString defaultModelPath()
{
    return ModelFiles::path(QStringLiteral("movenet-lightning.onnx"));
}

std::optional<QString> checkModel(const QString &modelPath)
{
    const Loaded loaded = loadNetwork(modelPath);
    if (!loaded.model)
        return loaded.problem;
    return std::nullopt;
}

std::optional<MoveNet::Skeleton> skeleton(const QImage &input, const QString &modelPath)
{
    if (input.width() != MoveNet::inputSize || input.height() != MoveNet::inputSize)
        return std::nullopt;
    const Loaded loaded = loadNetwork(modelPath);
    if (!loaded.model)
        return std::nullopt;
    try {
        return run(*loaded.model, bgrMat(input));
    } catch (const cv::Exception &) {
        return std::nullopt;
    }
}

VisionResult<BodyPoseObservation> observe(
    const QImage &picture, const std::vector<QRectF> &people, const QString &modelPath)
{
    const Loaded loaded = loadNetwork(modelPath);
    if (!loaded.model || picture.isNull())
        return std::nullopt;
    // An answer without joints still counts as success: no people give an empty list, three people
    // give three default observations.
    if (people.size() != 1)
        return std::vector<BodyPoseObservation>(people.size());
    const BodyPoseFrame::Letterbox box
        = BodyPoseFrame::letterbox(BodyPoseFrame::square(people.front()), picture.size(), MoveNet::inputSize);
    if (box.source.isEmpty())
        return std::vector<BodyPoseObservation>(1);
    std::optional<MoveNet::Skeleton> skeleton;
    try {
        const cv::Mat part = bgrMat(picture.copy(box.source));
        cv::Mat input(MoveNet::inputSize, MoveNet::inputSize, CV_8UC3, cv::Scalar::all(0));
        const bool shrinking = box.target.width() < box.source.width();
        // The destination is a window into input that already has the requested size and type, so
        // resize writes through it into the black square. With a mismatch it would allocate a new
        // matrix and input would stay black.
        cv::resize(part,
            input(cv::Rect(box.target.x(), box.target.y(), box.target.width(), box.target.height())),
            cv::Size(box.target.width(), box.target.height()), 0, 0,
            shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
        skeleton = run(*loaded.model, input);
    } catch (const cv::Exception &) {
        return std::nullopt;
    }
    if (!skeleton)
        return std::nullopt;
    BodyPoseObservation observation;
    for (const auto &[joint, keypoint] : joints) {
        const MoveNet::Point &k = (*skeleton)[size_t(keypoint)];
        // The skeleton's coordinates are fractions of the input, so they become input pixels
        // before the letterbox is undone.
        const QPointF at = box.toPicture(QPointF(k.x * MoveNet::inputSize, k.y * MoveNet::inputSize));
        // The flip moves the origin to the bottom: a joint at y 300 in a picture 400 high gives 1
        // - 0.75 = 0.25. Clamping puts joints found in the black margin on the picture's edge.
        observation.joints[joint] = { std::clamp(at.x() / picture.width(), 0.0, 1.0),
            std::clamp(1.0 - at.y() / picture.height(), 0.0, 1.0), k.score };
    }
    return std::vector<BodyPoseObservation> { observation };
}

} // namespace BodyPose
