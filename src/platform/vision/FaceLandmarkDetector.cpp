// The face-landmark layer over dlib; dlib's HOG search itself is in FaceHogKernel.cpp.
#include "platform/vision/FaceLandmarkDetector.h"

#include "platform/vision/CascadeModel.h"
#include "platform/vision/CvImage.h"
#include "platform/vision/FaceHogSearch.h"
#include "platform/vision/FaceLandmarkCascade.h"
#include "platform/vision/FaceLandmarkModel.h"
#include "platform/vision/FaceLandmarkPose.h"
#include "platform/vision/FaceLandmarkShape.h"
#include "platform/vision/VisionModel.h"

#include <QFileInfo>
#include <QRectF>

#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/opencv/cv_image.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <future>

namespace {

// The HOG detector's window is 80 px; a face of 48 to 80 px often still fires it weakly at full scale,
// with a box of about 75 px. So one pass at full scale with a lowered threshold, and the Haar cascade on
// a reduced copy for the small faces that do not fire it, find the places where small faces may be; only
// those places are searched again at 5/3 of the scale, where faces from 40 px are found with a true
// box. On our group fixtures this keeps the recall of a fully upsampled pass at a fraction of its cost.
//
// The cascade only has to propose what the full-scale pass cannot: measured on the face fixtures, that
// pass fires on every face from about 52 px, and misses faces of 42 to 51 px that the cascade finds. So
// the cascade looks for faces up to the detector's own window and tries windows 1.25 times apart: a
// third of the work of a search up to 110 px in steps of 1.15, on faceless, textured frames as on group
// frames, with the same faces found on every fixture.
constexpr double candidateThreshold = -0.9;
constexpr double acceptThreshold = 0.0;
constexpr double smallFaceWidth = 100; // full-scale boxes up to this wide are searched again enlarged
constexpr double candidateMargin = 0.3; // of the candidate's width, on every side of the searched region
constexpr double upsampling = 5.0 / 3.0; // the 80 px window then meets 48 px faces
constexpr double minimumFaceWidth = 40; // a little below the 48 px the eye measures need
constexpr double cascadeScale = 0.6; // the cascade's 20 px window then meets 33 px faces
constexpr double cascadeLargestFace = 80; // the full-scale pass fires on faces from about 52 px
constexpr double cascadeStep = 1.25;
constexpr double confirmedScore
    = 0.3; // weaker detections (confidence below 0.7) need the cascade's agreement

// Detector scores (about 0 to 3.5 for faces) mapped to 0..1: a score of 0.3 gives 0.7, the confidence
// below which the eye measures distrust a face; clear faces score 0.6 and more (0.88 and more).
double confidenceOf(double score)
{
    return 1.0 / (1.0 + std::exp(-4.0 * (score - 0.088)));
}

struct Detection {
    QRectF box; // image pixels, top-left origin
    double score = 0;
};

double overlap(const QRectF &a, const QRectF &b)
{
    const QRectF common = a.intersected(b);
    const double inter = common.width() * common.height();
    const double smaller = std::min(a.width() * a.height(), b.width() * b.height());
    return smaller > 0 ? inter / smaller : 0;
}

std::vector<Detection> scan(const cv::Mat &grey, double scale, double threshold, QPointF offset)
{
    cv::Mat scaled = grey;
    if (scale != 1.0)
        cv::resize(grey, scaled, cv::Size(), scale, scale, cv::INTER_LINEAR);
    std::vector<Detection> out;
    for (const FaceHogSearch::Hit &h : FaceHogSearch::search(scaled, threshold)) {
        const QRectF box(
            h.left / scale + offset.x(), h.top / scale + offset.y(), h.width / scale, h.height / scale);
        out.push_back({ box, h.score });
    }
    return out;
}

// Regions around the small candidates, merged where merging does not enlarge the searched area.
std::vector<cv::Rect> searchRegions(const std::vector<Detection> &candidates, cv::Size size)
{
    std::vector<cv::Rect> regions;
    for (const Detection &c : candidates) {
        const double m = candidateMargin * c.box.width();
        cv::Rect r(cv::Point(int(std::floor(c.box.left() - m)), int(std::floor(c.box.top() - m))),
            cv::Point(int(std::ceil(c.box.right() + m)), int(std::ceil(c.box.bottom() + m))));
        r &= cv::Rect(cv::Point(), size);
        if (!r.empty())
            regions.push_back(r);
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < regions.size() && !merged; ++i) {
            for (size_t j = i + 1; j < regions.size() && !merged; ++j) {
                const cv::Rect both = regions[i] | regions[j];
                if ((regions[i] & regions[j]).empty() || both.area() > regions[i].area() + regions[j].area())
                    continue;
                regions[i] = both;
                regions.erase(regions.begin() + long(j));
                merged = true;
            }
        }
    }
    return regions;
}

// Face boxes of the image, best first; absent when the cascade cannot be loaded.
std::optional<std::vector<Detection>> detectBoxes(const cv::Mat &grey, const QString &cascadePath)
{
    std::vector<Detection> accepted;
    std::vector<Detection> small;
    for (const Detection &d : scan(grey, 1.0, candidateThreshold, {})) {
        if (d.box.width() <= smallFaceWidth)
            small.push_back(d);
        else if (d.score >= acceptThreshold)
            accepted.push_back(d);
    }
    // Small faces that do not fire the full-scale detector at all are proposed by the cascade.
    const auto proposed = FaceLandmarkCascade::find(
        grey, cascadeScale, minimumFaceWidth, cascadeLargestFace, 1, cascadeStep, cascadePath);
    if (!proposed)
        return std::nullopt;
    for (const cv::Rect2d &r : *proposed) {
        const QRectF box(r.x, r.y, r.width, r.height);
        if (std::none_of(accepted.begin(), accepted.end(),
                [&](const Detection &a) { return overlap(a.box, box) > 0.5; }))
            small.push_back({ box, candidateThreshold });
    }
    for (const cv::Rect &r : searchRegions(small, grey.size())) {
        for (const Detection &d : scan(grey(r), upsampling, acceptThreshold, QPointF(r.x, r.y)))
            accepted.push_back(d);
    }
    // The same face can be found twice (at both scales, or in two regions): keep the best-scored one.
    std::stable_sort(accepted.begin(), accepted.end(),
        [](const Detection &a, const Detection &b) { return a.score > b.score; });
    std::vector<Detection> kept;
    for (const Detection &d : accepted) {
        if (std::any_of(
                kept.begin(), kept.end(), [&](const Detection &k) { return overlap(k.box, d.box) > 0.5; }))
            continue;
        // Weak detections are round badges, prints and textures as often as faces: the cascade must
        // see a face there too.
        const cv::Rect2d box(d.box.x(), d.box.y(), d.box.width(), d.box.height());
        if (d.score < confirmedScore && !FaceLandmarkCascade::confirms(grey, box, cascadePath))
            continue;
        kept.push_back(d);
    }
    return kept;
}

// dlib's shape predictor over a model read by `FaceLandmarkModel`: dlib's own reader takes several times
// as long (it reads the model's 16 million numbers one at a time from a stream), and a scan's first photo
// waits for the model. dlib keeps a predictor's pieces private, so this holds the same pieces and runs the
// steps of `dlib::shape_predictor::operator()` on them, with the same dlib functions in the same order:
// every point equals dlib's, bit for bit.
class LandmarkPredictor {
public:
    explicit LandmarkPredictor(FaceLandmarkModel model)
        : m_model(std::move(model))
    {
        m_initialShape.set_size(long(m_model.initialShape.size()));
        std::copy(m_model.initialShape.begin(), m_model.initialShape.end(), m_initialShape.begin());
        for (const FaceLandmarkModel::Stage &stage : m_model.stages) {
            m_anchors.emplace_back(stage.anchors.begin(), stage.anchors.end());
            std::vector<dlib::vector<float, 2>> deltas;
            for (std::size_t i = 0; i < stage.deltas.size(); i += 2)
                deltas.emplace_back(stage.deltas[i], stage.deltas[i + 1]);
            m_deltas.push_back(std::move(deltas));
        }
    }

    unsigned long num_parts() const { return m_model.pointCount(); }

    template <class Image>
    dlib::full_object_detection operator()(const Image &image, const dlib::rectangle &rect) const
    {
        dlib::matrix<float, 0, 1> shape = m_initialShape;
        std::vector<float> pixels;
        for (std::size_t s = 0; s < m_model.stages.size(); ++s) {
            const FaceLandmarkModel::Stage &stage = m_model.stages[s];
            dlib::impl::extract_feature_pixel_values(
                image, rect, shape, m_initialShape, m_anchors[s], m_deltas[s], pixels);
            for (const FaceLandmarkModel::Tree &tree : stage.trees) {
                // dlib::impl::regression_tree's walk, then its leaf added to the shape (dlib adds with
                // BLAS's saxpy at a factor of 1: the same single rounding per value as this sum).
                std::uint32_t node = 0;
                while (node < tree.splitCount) {
                    const FaceLandmarkModel::Split &split = stage.splits[tree.firstSplit + node];
                    node = pixels[split.first] - pixels[split.second] > split.threshold ? 2 * node + 1
                                                                                        : 2 * node + 2;
                }
                const float *leaf = stage.leaves.data()
                    + std::size_t(tree.firstLeaf + node - tree.splitCount) * shape.size();
                for (long i = 0; i < shape.size(); ++i)
                    shape(i) += leaf[i];
            }
        }
        const dlib::point_transform_affine toImage = dlib::impl::unnormalizing_tform(rect);
        std::vector<dlib::point> parts(shape.size() / 2);
        for (unsigned long i = 0; i < parts.size(); ++i)
            parts[i] = toImage(dlib::impl::location(shape, i));
        return dlib::full_object_detection(rect, parts);
    }

private:
    FaceLandmarkModel m_model;
    dlib::matrix<float, 0, 1> m_initialShape;
    std::vector<std::vector<unsigned long>> m_anchors;
    std::vector<std::vector<dlib::vector<float, 2>>> m_deltas;
};

// The model's points come out in whole pixels, which is coarse for the eyes of a small face (a 48 px
// face has eyes about 3 px high). So the face is enlarged to about `landmarkFaceWidth` px first and the
// points are read there, then mapped back with sub-pixel precision.
constexpr double landmarkFaceWidth = 200;

template <class Predictor>
QList<QPointF> landmarks(const Predictor &predictor, const cv::Mat &grey, const QRectF &box)
{
    const double margin = 0.25 * box.width();
    const cv::Rect region
        = cv::Rect(cv::Point(int(std::floor(box.left() - margin)), int(std::floor(box.top() - margin))),
              cv::Point(int(std::ceil(box.right() + margin)), int(std::ceil(box.bottom() + margin))))
        & cv::Rect(0, 0, grey.cols, grey.rows);
    if (region.empty())
        return {};
    const double scale = std::max(1.0, landmarkFaceWidth / box.width());
    cv::Mat enlarged;
    cv::resize(grey(region), enlarged, cv::Size(), scale, scale, cv::INTER_LINEAR);
    const QPointF origin(region.x, region.y);
    const auto at = [&](double v, double o) { return long(std::lround((v - o) * scale)); };
    const dlib::rectangle rect(at(box.left(), origin.x()), at(box.top(), origin.y()),
        at(box.right(), origin.x()) - 1, at(box.bottom(), origin.y()) - 1);
    const dlib::full_object_detection shape = predictor(dlib::cv_image<unsigned char>(enlarged), rect);
    QList<QPointF> points;
    for (unsigned long i = 0; i < shape.num_parts(); ++i)
        points.append(
            origin + QPointF(shape.part(i).x() + 0.5, shape.part(i).y() + 0.5) / scale - QPointF(0.5, 0.5));
    return points;
}

std::shared_ptr<const LandmarkPredictor> readFast(const QString &path)
{
    auto model = FaceLandmarkModel::read(path);
    return model ? std::make_shared<const LandmarkPredictor>(std::move(*model)) : nullptr;
}

std::shared_ptr<const dlib::shape_predictor> readWithDlib(const QString &path)
{
    auto predictor = std::make_shared<dlib::shape_predictor>();
    dlib::deserialize(path.toStdString()) >> *predictor;
    return predictor;
}

template <class Predictor> using Model = VisionModel::Loaded<Predictor>;

template <class Predictor, std::shared_ptr<const Predictor> (*read)(const QString &)>
Model<Predictor> readModel(const QString &path)
{
    if (!QFileInfo::exists(path))
        return { nullptr, QStringLiteral("找不到人脸特征点模型文件：%1").arg(path) };
    std::shared_ptr<const Predictor> predictor;
    try {
        predictor = read(path);
    } catch (...) {
    }
    if (!predictor)
        return { nullptr, QStringLiteral("无法读取人脸特征点模型文件：%1").arg(path) };
    if (predictor->num_parts() != FaceLandmarkShape::pointCount)
        return { nullptr, QStringLiteral("人脸特征点模型文件不是 68 点模型：%1").arg(path) };
    return { std::move(predictor), {} };
}

Model<LandmarkPredictor> loadModel(const QString &path)
{
    static const VisionModel::Files<LandmarkPredictor> models(&readModel<LandmarkPredictor, &readFast>);
    return models.get(path);
}

class DlibFaceLandmarkDetector final : public FaceLandmarkDetector {
public:
    explicit DlibFaceLandmarkDetector(QString modelPath)
        : m_modelPath(std::move(modelPath))
    {
    }

    std::optional<QList<FaceLandmarkObservation>> detect(const QImage &image) const override
    {
        if (image.isNull() || image.width() <= 0 || image.height() <= 0)
            return std::nullopt;
        try {
            const cv::Mat mat = greyMat(image);
            const QSizeF size(mat.cols, mat.rows);
            const QRectF frame(QPointF(0, 0), size);
            QList<FaceLandmarkObservation> faces;
            const auto boxes = detectBoxes(mat, FaceLandmarkCascade::defaultPath);
            if (!boxes)
                return std::nullopt;
            // Only the landmarks need the model: one still loading in the background (`prepare`) holds
            // up only them, not the search above.
            const Model<LandmarkPredictor> model = loadModel(m_modelPath);
            if (!model.model)
                return std::nullopt;
            for (const Detection &d : *boxes) {
                const QList<QPointF> points = landmarks(*model.model, mat, d.box);
                if (!FaceLandmarkShape::fitsFace(points, d.box))
                    continue;
                const QRectF box = d.box.intersected(frame);
                if (box.isEmpty())
                    continue;
                FaceLandmarkObservation face;
                face.x = box.left() / size.width();
                face.w = box.width() / size.width();
                face.y = 1.0 - box.bottom() / size.height();
                face.h = box.height() / size.height();
                face.confidence = float(confidenceOf(d.score));
                if (const auto pose = FaceLandmarkPose::estimate(points, size.width())) {
                    face.yaw = pose->yaw;
                    face.pitch = pose->pitch;
                }
                face.landmarks = FaceLandmarkShape::regions(points, box);
                faces.append(face);
            }
            return faces;
        } catch (...) {
            return std::nullopt;
        }
    }

    // The 68-point model draws an eye with six points and seldom closes the contour of a shut eye:
    // on its points a shut eye reads up to about 0.2, where the eye thresholds expect a contour that
    // gives the closed hint below 0.14. Shifting by 0.06 keeps the gap between two eyes and the verdicts on
    // our fixtures: open eyes read 0.33 to 0.37 (0.27 to 0.31 after the shift, open) and eyes painted shut
    // 0.07 to 0.10 (0.01 to 0.04, closed).
    double calibratedEyeOpening(double opening) const override { return std::max(0.0, opening - 0.06); }

private:
    QString m_modelPath;
};

} // namespace

namespace FaceLandmarks {

std::shared_ptr<const FaceLandmarkDetector> makeDetector(const QString &modelPath)
{
    return std::make_shared<DlibFaceLandmarkDetector>(modelPath);
}

const FaceLandmarkDetector &standardDetector()
{
    static const DlibFaceLandmarkDetector standard { QString::fromLatin1(defaultModelPath) };
    return standard;
}

void prepare(const QString &modelPath)
{
    // The landmark model takes longest to read; the cascade and dlib's detector are made meanwhile.
    auto landmarks = std::async(std::launch::async, [&modelPath] { loadModel(modelPath); });
    CascadeModel::load(QString::fromLatin1(FaceLandmarkCascade::defaultPath));
    FaceHogSearch::prepare();
    landmarks.wait();
}

std::optional<QString> checkModel(const QString &modelPath)
{
    const Model<LandmarkPredictor> model = loadModel(modelPath);
    if (!model.model)
        return model.problem;
    return FaceLandmarkCascade::check();
}

QByteArray builtInDetectorModel()
{
    const std::string bytes = dlib::get_serialized_frontal_faces();
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

std::optional<QList<QPointF>> facePoints(
    const QImage &image, const QRectF &box, ModelReader reader, const QString &modelPath)
{
    const cv::Mat grey = greyMat(image);
    if (reader == ModelReader::dlib) {
        static const VisionModel::Files<dlib::shape_predictor> models(
            &readModel<dlib::shape_predictor, &readWithDlib>);
        const Model<dlib::shape_predictor> model = models.get(modelPath);
        return model.model ? std::optional(landmarks(*model.model, grey, box)) : std::nullopt;
    }
    const Model<LandmarkPredictor> model = loadModel(modelPath);
    return model.model ? std::optional(landmarks(*model.model, grey, box)) : std::nullopt;
}

} // namespace FaceLandmarks
