/*
 * Runs the detector on a picture and maps its boxes back to that picture. detect answers from the
 * calling thread's last result or goes to detectNow, which fetches the shared model bytes, takes
 * this thread's network, builds the input, runs and decodes it, and undoes the scaling with the
 * same Placement. checkModel uses the same loader, so calling it at start also does the loading
 * for later requests. A missing model, unexpected outputs or an OpenCV exception all end as an
 * empty optional.
 */
#include "platform/vision/Objects.h"

#include "platform/vision/CvImage.h"
#include "platform/vision/ModelFiles.h"
#include "platform/vision/ObjectDecoding.h"
#include "platform/vision/VisionModel.h"

#include <QFile>

#include <opencv2/dnn.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The converted network's outputs (see models/README.md), per stride: scores, then box distributions.
const std::vector<std::string> outputNames
    = { "scores8", "boxes8", "scores16", "boxes16", "scores32", "boxes32" };

// The input the network was trained on: B, G, R values 0..255, less these means, over these spreads.
constexpr float channelMean[3] = { 103.53f, 116.28f, 123.675f };
constexpr float channelSpread[3] = { 57.375f, 57.12f, 58.395f };

// The same object found by neighbouring places overlaps more than this (intersection over union).
constexpr double suppressionOverlap = 0.6;

// The model file's bytes; each thread makes its own network from them.
struct Model {
    std::vector<uchar> bytes;
};

using Loaded = VisionModel::Loaded<Model>;

// Used both for the trial parse in readModel and as the factory for each thread's own network.
cv::dnn::Net network(const Model &model)
{
    return cv::dnn::readNetFromONNX(reinterpret_cast<const char *>(model.bytes.data()), model.bytes.size());
}

// Gives either a model or a finished message for the user, never both.
Loaded readModel(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return { nullptr, QStringLiteral("找不到物体识别模型文件：%1").arg(path) };
    const QString unreadable = QStringLiteral("无法读取物体识别模型文件：%1").arg(path);
    if (!file.open(QIODevice::ReadOnly))
        return { nullptr, unreadable };
    const QByteArray data = file.readAll();
    auto model = std::make_shared<Model>();
    model->bytes.assign(data.begin(), data.end());
    // The network is parsed here only to test it and is then discarded. A damaged file, or one
    // lacking an expected output, is thus reported at loading instead of failing in each request.
    try {
        const cv::dnn::Net net = network(*model);
        const std::vector<std::string> names = net.getUnconnectedOutLayersNames();
        const bool complete = std::all_of(outputNames.begin(), outputNames.end(),
            [&](const std::string &n) { return std::find(names.begin(), names.end(), n) != names.end(); });
        if (net.empty() || !complete)
            return { nullptr, unreadable };
    } catch (...) {
        return { nullptr, unreadable };
    }
    return { std::move(model), {} };
}

Loaded loadModel(const QString &path)
{
    // A function-local static is initialised once even when several threads arrive together.
    static const VisionModel::Files<Model> models(&readModel);
    return models.get(path);
}

// Where the picture lies in the network's input: scaled by `scale`, its top-left corner at (x, y).
struct Placement {
    // Input pixels per picture pixel; a coordinate goes back by subtracting x or y and then
    // dividing by this.
    double scale = 1;
    int x = 0;
    int y = 0;
};

// The network's input: the picture scaled to fit, centred, the rest at the mean colour (0 once
// normalised); NCHW, normalised per channel. Keeping the proportions matters: stretched to the square,
// the frame-filling cat fixture scored as a person (0.58) above its cat (0.45); letterboxed, cat 0.60
// and person 0.16.
cv::Mat networkInput(const cv::Mat &bgr, Placement &placement)
{
    const int side = Objects::inputSide;
    // The longer side fills the square: 640 × 480 gives scale 0.5, a scaled size of 320 × 240 and
    // the corner at (0, 40).
    placement.scale = double(side) / std::max(bgr.cols, bgr.rows);
    // The lower bound matters for extreme proportions: a 1000 × 1 picture would round to height 0,
    // which resize rejects.
    const int w = std::clamp(int(std::lround(bgr.cols * placement.scale)), 1, side);
    const int h = std::clamp(int(std::lround(bgr.rows * placement.scale)), 1, side);
    placement.x = (side - w) / 2;
    placement.y = (side - h) / 2;
    cv::Mat scaled;
    // Area averaging avoids aliasing when shrinking; enlarging interpolates instead.
    cv::resize(bgr, scaled, cv::Size(w, h), 0, 0, w < bgr.cols ? cv::INTER_AREA : cv::INTER_LINEAR);

    const int dims[] = { 1, 3, side, side };
    cv::Mat blob(4, dims, CV_32F, cv::Scalar(0));
    for (int c = 0; c < 3; ++c) {
        float *plane = blob.ptr<float>(0, c);
        for (int row = 0; row < h; ++row) {
            const uchar *source = scaled.ptr<uchar>(row);
            // Rows and columns are shifted by the placement, so the margins keep the zeros the
            // blob was filled with.
            float *target = plane + size_t(row + placement.y) * side + placement.x;
            for (int col = 0; col < w; ++col)
                target[col] = (float(source[3 * col + c]) - channelMean[c]) / channelSpread[c];
        }
    }
    return blob;
}

std::optional<std::vector<ObjectDecoding::Detection>> run(cv::dnn::Net &net, const cv::Mat &blob)
{
    std::vector<cv::Mat> outputs;
    net.setInput(blob);
    // Outputs arrive in the order of outputNames, which is why stride i has its scores at 2 * i
    // and its boxes at 2 * i + 1; that list and strides must keep the same order.
    net.forward(outputs, outputNames);
    if (outputs.size() != outputNames.size())
        return std::nullopt;
    std::vector<ObjectDecoding::Head> heads;
    for (size_t i = 0; i < std::size(ObjectDecoding::strides); ++i) {
        const int stride = ObjectDecoding::strides[i];
        // Rounded up so that a partly covered edge would still get a place; side 320 gives 40, 20
        // and 10 cells.
        const int cells = (Objects::inputSide + stride - 1) / stride;
        const cv::Mat &scores = outputs[2 * i];
        const cv::Mat &boxes = outputs[2 * i + 1];
        // The decoder indexes raw floats without bounds, so type, continuity and exact size are
        // checked before a pointer is handed over.
        const auto fits = [&](const cv::Mat &m, int width) {
            return m.dims == 3 && m.type() == CV_32F && m.isContinuous() && m.size[0] == 1
                && m.size[1] == cells * cells && m.size[2] == width;
        };
        if (!fits(scores, ObjectDecoding::classCount) || !fits(boxes, 4 * ObjectDecoding::binsPerSide))
            return std::nullopt;
        // These pointers borrow from outputs, so decoding has to finish before this function
        // returns.
        heads.push_back({ stride, cells, cells, scores.ptr<float>(), boxes.ptr<float>() });
    }
    return ObjectDecoding::suppress(ObjectDecoding::decode(heads, Objects::scoreFloor), suppressionOverlap);
}

VisionResult<ObjectDetection> detectNow(const QImage &picture, const QString &modelPath)
{
    const Loaded loaded = loadModel(modelPath);
    if (!loaded.model || picture.isNull())
        return std::nullopt;
    try {
        // A reference to the calling thread's network, which setInput and forward modify.
        cv::dnn::Net &net = VisionModel::perThread<cv::dnn::Net, Model>(loaded.model, &network);
        Placement at;
        const auto found = run(net, networkInput(bgrMat(picture), at));
        if (!found)
            return std::nullopt;
        const double width = picture.width();
        const double height = picture.height();
        std::vector<ObjectDetection> objects;
        for (const ObjectDecoding::Detection &d : *found) {
            // Takes off the margin, then the scale: with the corner at y 40 and scale 0.5, input
            // row 100 is picture row 120. Clamping cuts off what reaches into the margins.
            const double left = std::clamp((d.left - at.x) / at.scale, 0.0, width);
            const double top = std::clamp((d.top - at.y) / at.scale, 0.0, height);
            const double right = std::clamp((d.right - at.x) / at.scale, 0.0, width);
            const double bottom = std::clamp((d.bottom - at.y) / at.scale, 0.0, height);
            // A box lying wholly in a margin collapses to no width or height once clamped.
            if (right <= left || bottom <= top)
                continue;
            objects.push_back({ d.classIndex,
                visionBoxFromPixels(left, top, right - left, bottom - top, picture.width(), picture.height()),
                d.score });
        }
        return objects;
    } catch (const cv::Exception &) {
        return std::nullopt;
    }
}

// One thread's latest answer and the two values it depends on; a new picture or model path
// replaces it.
struct Remembered {
    QString modelPath;
    qint64 picture = 0;
    VisionResult<ObjectDetection> objects;
};

} // namespace

namespace Objects {

QString defaultModelPath()
{
    return ModelFiles::path(QStringLiteral("nanodet-320.onnx"));
}

std::optional<QString> checkModel(const QString &modelPath)
{
    const Loaded loaded = loadModel(modelPath);
    if (!loaded.model)
        return loaded.problem;
    return std::nullopt;
}

VisionResult<ObjectDetection> detect(const QImage &picture, const QString &modelPath)
{
    thread_local Remembered last;
    if (picture.isNull())
        return std::nullopt;
    // A failure is remembered as well, so the same picture is not tried again until another
    // picture or model path comes between.
    if (last.picture != picture.cacheKey() || last.modelPath != modelPath)
        last = { modelPath, picture.cacheKey(), detectNow(picture, modelPath) };
    return last.objects;
}

} // namespace Objects
