#include "platform/vision/CatFaces.h"

#include "platform/vision/CascadeModel.h"
#include "platform/vision/CvImage.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>

namespace {

// The cascade's window holds a whole cat face, so a face that fills the frame (a typical pet close-up)
// is never seen at the picture's own scale. A second pass therefore looks at the picture shrunk to a
// thumbnail and framed by a replicated border of this fraction of its long side on every side, which
// puts a frame-filling face at the size the cascade was trained on. Calibrated on a frame-filling cat
// portrait and on cat-free photographs (portrait, scenery, still life, texture).
constexpr int closeUpLongSide = 120;
constexpr double closeUpBorder = 0.3;
// The ordinary pass, for cats that fill only part of the frame: faces from a fifteenth of the long
// side up. The cascade is costly (about 0.15 s at 640 pixels with fine steps), so this pass looks at a
// smaller copy with coarser steps.
constexpr int wideLongSide = 480;
constexpr double wideScaleStep = 1.15;
constexpr int wideMinimumFace = 32;

// Candidate windows that must agree before a detection counts; fewer are noise on fur and foliage.
constexpr int closeUpNeighbours = 4;
constexpr int wideNeighbours = 4;

struct Candidate {
    cv::Rect2d rect; // in the picture's own pixels
    int neighbours = 0;
};

std::vector<Candidate> search(cv::CascadeClassifier &cascade, const cv::Mat &grey, double toOriginal,
    cv::Point2d offset, int minNeighbours, double scaleStep, int minimumFace)
{
    std::vector<cv::Rect> found;
    std::vector<int> neighbours;
    cascade.detectMultiScale(grey, found, neighbours, scaleStep, 1, 0, cv::Size(minimumFace, minimumFace));
    std::vector<Candidate> out;
    for (size_t i = 0; i < found.size(); ++i) {
        if (neighbours[i] < minNeighbours)
            continue;
        const cv::Rect2d r(found[i]);
        out.push_back({ cv::Rect2d((r.x - offset.x) * toOriginal, (r.y - offset.y) * toOriginal,
                            r.width * toOriginal, r.height * toOriginal),
            neighbours[i] });
    }
    return out;
}

bool overlapsMostly(const cv::Rect2d &a, const cv::Rect2d &b)
{
    const double common = (a & b).area();
    return common > 0.5 * std::min(a.area(), b.area());
}

} // namespace

namespace CatFaces {

QString defaultCascadePath()
{
    return QStringLiteral("/usr/share/opencv4/haarcascades/haarcascade_frontalcatface_extended.xml");
}

float confidenceFrom(int neighbours)
{
    if (neighbours <= 0)
        return 0;
    return float(neighbours) / float(neighbours + 3);
}

VisionResult<AnimalObservation> detect(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    cv::CascadeClassifier *cascade = CascadeModel::forThisThread(CatFaces::defaultCascadePath());
    if (!cascade)
        return std::nullopt;
    std::vector<Candidate> candidates;
    const cv::Mat grey = greyMat(image);
    const double longSide = std::max(grey.cols, grey.rows);
    try {
        const cv::Mat thumb = shrunkToLongSide(grey, closeUpLongSide);
        const int border = int(closeUpBorder * std::max(thumb.cols, thumb.rows));
        cv::Mat framed;
        cv::copyMakeBorder(thumb, framed, border, border, border, border, cv::BORDER_REPLICATE);
        const double thumbScale = longSide / std::max(thumb.cols, thumb.rows);
        candidates
            = search(*cascade, framed, thumbScale, cv::Point2d(border, border), closeUpNeighbours, 1.05, 24);

        const cv::Mat wide = shrunkToLongSide(grey, wideLongSide);
        const double wideScale = longSide / std::max(wide.cols, wide.rows);
        for (const Candidate &c :
            search(*cascade, wide, wideScale, {}, wideNeighbours, wideScaleStep, wideMinimumFace))
            candidates.push_back(c);
    } catch (const cv::Exception &) {
        return std::nullopt;
    }

    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Candidate &a, const Candidate &b) { return a.neighbours > b.neighbours; });
    const cv::Rect2d frame(0, 0, grey.cols, grey.rows);
    std::vector<Candidate> kept;
    for (const Candidate &c : candidates) {
        const cv::Rect2d clipped = c.rect & frame;
        if (clipped.area() <= 0)
            continue;
        if (std::none_of(kept.begin(), kept.end(),
                [&](const Candidate &k) { return overlapsMostly(k.rect, clipped); }))
            kept.push_back({ clipped, c.neighbours });
    }

    std::vector<AnimalObservation> cats;
    for (const Candidate &c : kept)
        cats.push_back(
            { visionBoxFromPixels(c.rect.x, c.rect.y, c.rect.width, c.rect.height, grey.cols, grey.rows),
                confidenceFrom(c.neighbours), { QStringLiteral("Cat") } });
    return cats;
}

} // namespace CatFaces
