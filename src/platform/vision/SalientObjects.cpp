/*
 * Turns a picture into boxes around its most salient regions. Both public requests go through run,
 * which shrinks the picture, computes a saliency map with the chosen OpenCV algorithm and hands it
 * to boxesOf. There the map is split into foreground and background, and the connected regions are
 * measured, filtered and ranked.
 */
#include "platform/vision/SalientObjects.h"

#include "platform/vision/CvImage.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/saliency.hpp>

#include <algorithm>

namespace {

// Maps are computed on a copy of at most this long side: both maps are coarse by nature, and the
// fine-grained one costs time in proportion to the pixels.
constexpr int mapLongSide = 320;
// Regions smaller than this share of the frame are speckle, not subjects.
constexpr double minimumRegionShare = 0.001;

SaliencyObservation boxesOf(const cv::Mat &map)
{
    cv::Mat levels;
    cv::normalize(map, levels, 0, 255, cv::NORM_MINMAX, CV_8U);
    cv::Mat mask;
    // Otsu picks the threshold from the histogram, so the 0 passed here is ignored.
    cv::threshold(levels, mask, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(5, 5));
    // Opening first removes thin specks; closing afterwards fills small gaps. Reversed, closing
    // could join specks into regions that opening would then keep.
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN, kernel);
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, kernel);

    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    std::vector<double> mass(size_t(std::max(count, 0)), 0.0);
    for (int r = 0; r < labels.rows; ++r) {
        const int *label = labels.ptr<int>(r);
        const uchar *value = levels.ptr<uchar>(r);
        for (int c = 0; c < labels.cols; ++c)
            mass[size_t(label[c])] += value[c];
    }
    struct Region {
        cv::Rect rect;
        double mass;
    };
    std::vector<Region> regions;
    // On a 320 by 240 map this is 76.8, so a region of 76 pixels is dropped and one of 77 stays.
    const double minimumArea = minimumRegionShare * map.cols * map.rows;
    // Label 0 is the background, so regions start at 1.
    for (int i = 1; i < count; ++i) {
        if (stats.at<int>(i, cv::CC_STAT_AREA) < minimumArea)
            continue;
        regions.push_back({ cv::Rect(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                                stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT)),
            mass[size_t(i)] });
    }
    std::stable_sort(
        regions.begin(), regions.end(), [](const Region &a, const Region &b) { return a.mass > b.mass; });
    SaliencyObservation observation;
    for (const Region &r : regions)
        observation.salientObjects.push_back(
            visionBoxFromPixels(r.rect.x, r.rect.y, r.rect.width, r.rect.height, map.cols, map.rows));
    return observation;
}

template <class Algorithm> VisionResult<SaliencyObservation> run(const QImage &image, bool grey)
{
    if (image.isNull())
        return std::nullopt;
    try {
        const cv::Mat input = shrunkToLongSide(grey ? greyMat(image) : bgrMat(image), mapLongSide);
        Algorithm algorithm;
        cv::Mat map;
        // A map that can't be computed counts as success without observations; only a null image
        // or an OpenCV exception fails the request.
        if (!algorithm.computeSaliency(input, map) || map.empty())
            return std::vector<SaliencyObservation> {};
        // Boxes are normalised by the map's own size, so they need no scaling back to the full
        // picture.
        if (map.size() != input.size())
            cv::resize(map, map, input.size(), 0, 0, cv::INTER_LINEAR);
        return std::vector<SaliencyObservation> { boxesOf(map) };
    } catch (const cv::Exception &) {
        return std::nullopt;
    }
}

} // namespace

namespace SalientObjects {

VisionResult<SaliencyObservation> objectness(const QImage &image)
{
    return run<cv::saliency::StaticSaliencyFineGrained>(image, true);
}

VisionResult<SaliencyObservation> attention(const QImage &image)
{
    return run<cv::saliency::StaticSaliencySpectralResidual>(image, true);
}

} // namespace SalientObjects
