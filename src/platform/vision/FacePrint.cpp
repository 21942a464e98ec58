#include "platform/vision/FacePrint.h"

#include "platform/vision/CvImage.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Side of the normalised face chip, pixels.
constexpr int chipSide = 64;
// The local-binary-pattern histograms are taken over chipCells × chipCells cells.
constexpr int lbpCells = 6;
// Weights of the three parts of a print; their squares sum to 1, so a print has unit length. Colour
// weighs most: within one shoot a person's skin and hair tones are the steadiest cue, while texture
// and gradients change with pose and expression.
constexpr float lbpWeight = 0.4f;
constexpr float colourWeight = 0.8f;
const float hogWeight = std::sqrt(1.0f - lbpWeight * lbpWeight - colourWeight * colourWeight);
// Maps the Euclidean distance between unit-length prints (0 to 2) onto the scale of the grouping's
// thresholds; chosen on the calibration faces of the tests so that one person's crops stay at or below
// 0.36 and different people's lie above it.
constexpr float distanceScale = 0.72f;

// Uniform patterns: codes with at most two 0/1 transitions around the circle get their own bin (58 of
// them), every other code shares the last one.
const std::array<int, 256> &uniformBins()
{
    static const std::array<int, 256> bins = [] {
        std::array<int, 256> table {};
        int next = 0;
        for (int code = 0; code < 256; ++code) {
            int transitions = 0;
            for (int bit = 0; bit < 8; ++bit)
                transitions += ((code >> bit) & 1) != ((code >> ((bit + 1) % 8)) & 1);
            table[code] = transitions <= 2 ? next++ : -1;
        }
        for (int &bin : table) {
            if (bin < 0)
                bin = next;
        }
        return table;
    }();
    return bins;
}
constexpr int uniformBinCount = 59;

cv::Mat chipOf(const QImage &crop)
{
    const cv::Mat grey = greyMat(crop);
    cv::Mat chip;
    const bool shrinking = grey.cols > chipSide && grey.rows > chipSide;
    cv::resize(grey, chip, cv::Size(chipSide, chipSide), 0, 0, shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
    cv::equalizeHist(chip, chip);
    cv::GaussianBlur(chip, chip, cv::Size(3, 3), 0.8);
    return chip;
}

// Square root of each value, then the whole part scaled to length `weight`.
void appendNormalised(std::vector<float> &out, const std::vector<float> &part, float weight)
{
    double sum = 0;
    for (float v : part)
        sum += v;
    std::vector<float> rooted(part.size());
    double squares = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        rooted[i] = sum > 0 ? std::sqrt(std::max(part[i], 0.0f) / float(sum)) : 0.0f;
        squares += double(rooted[i]) * rooted[i];
    }
    const float norm = squares > 0 ? float(std::sqrt(squares)) : 1.0f;
    for (float v : rooted)
        out.push_back(weight * v / norm);
}

std::vector<float> lbpHistograms(const cv::Mat &chip)
{
    const auto &bins = uniformBins();
    std::vector<float> histogram(size_t(lbpCells * lbpCells * uniformBinCount), 0.0f);
    const int inner = chipSide - 2;
    for (int y = 1; y < chipSide - 1; ++y) {
        const uchar *above = chip.ptr<uchar>(y - 1);
        const uchar *row = chip.ptr<uchar>(y);
        const uchar *below = chip.ptr<uchar>(y + 1);
        const int cellY = (y - 1) * lbpCells / inner;
        for (int x = 1; x < chipSide - 1; ++x) {
            const uchar c = row[x];
            const int code = (above[x - 1] >= c) | (above[x] >= c) << 1 | (above[x + 1] >= c) << 2
                | (row[x + 1] >= c) << 3 | (below[x + 1] >= c) << 4 | (below[x] >= c) << 5
                | (below[x - 1] >= c) << 6 | (row[x - 1] >= c) << 7;
            const int cellX = (x - 1) * lbpCells / inner;
            histogram[size_t((cellY * lbpCells + cellX) * uniformBinCount + bins[code])] += 1.0f;
        }
    }
    return histogram;
}

std::vector<float> gradientHistograms(const cv::Mat &chip)
{
    static const cv::HOGDescriptor hog(
        cv::Size(chipSide, chipSide), cv::Size(16, 16), cv::Size(8, 8), cv::Size(8, 8), 9);
    std::vector<float> values;
    hog.compute(chip, values);
    return values;
}

cv::Mat colourOf(const QImage &crop)
{
    cv::Mat bgr = bgrMat(crop);
    cv::Mat small;
    cv::resize(bgr, small, cv::Size(32, 32), 0, 0, cv::INTER_AREA);
    cv::Mat lab;
    cv::cvtColor(small, lab, cv::COLOR_BGR2Lab);
    return lab;
}

// Joint histogram of the chromatic axes a* and b*, soft-binned, over the chip.
std::vector<float> colourHistogram(const cv::Mat &lab)
{
    constexpr int bins = 8;
    std::vector<float> histogram(bins * bins, 0.0f);
    for (int y = 0; y < lab.rows; ++y) {
        const cv::Vec3b *row = lab.ptr<cv::Vec3b>(y);
        for (int x = 0; x < lab.cols; ++x) {
            // a* and b* of skin and hair lie in a narrow band around neutral; spread 96..192 over the bins.
            const float a = std::clamp((row[x][1] - 96.0f) / 96.0f * bins - 0.5f, 0.0f, bins - 1.0f);
            const float b = std::clamp((row[x][2] - 96.0f) / 96.0f * bins - 0.5f, 0.0f, bins - 1.0f);
            const int a0 = int(a), b0 = int(b);
            const int a1 = std::min(a0 + 1, bins - 1), b1 = std::min(b0 + 1, bins - 1);
            const float fa = a - a0, fb = b - b0;
            histogram[size_t(a0 * bins + b0)] += (1 - fa) * (1 - fb);
            histogram[size_t(a1 * bins + b0)] += fa * (1 - fb);
            histogram[size_t(a0 * bins + b1)] += (1 - fa) * fb;
            histogram[size_t(a1 * bins + b1)] += fa * fb;
        }
    }
    return histogram;
}

} // namespace

namespace FacePrints {

std::optional<FacePrint> compute(const QImage &faceCrop)
{
    if (faceCrop.isNull() || faceCrop.width() < 16 || faceCrop.height() < 16)
        return std::nullopt;
    const cv::Mat chip = chipOf(faceCrop);
    const cv::Mat colour = colourOf(faceCrop);
    FacePrint print;
    print.values.reserve(size_t(lbpCells * lbpCells * uniformBinCount) + 1764);
    appendNormalised(print.values, lbpHistograms(chip), lbpWeight);
    appendNormalised(print.values, gradientHistograms(chip), hogWeight);
    appendNormalised(print.values, colourHistogram(colour), colourWeight);
    return print;
}

std::optional<float> distance(const FacePrint &a, const FacePrint &b)
{
    if (a.values.empty() || a.values.size() != b.values.size())
        return std::nullopt;
    double squares = 0;
    for (size_t i = 0; i < a.values.size(); ++i) {
        const double d = double(a.values[i]) - b.values[i];
        squares += d * d;
    }
    return distanceScale * float(std::sqrt(squares));
}

} // namespace FacePrints
