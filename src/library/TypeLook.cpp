// What a sample's picture says about the kind of shoot.
#include "library/TypeRecognitionInternal.h"

#include "imaging/Thumbnail.h"
#include "model/GenreRecognition.h"
#include "platform/vision/VisionProvider.h"

#include <algorithm>
#include <map>

namespace GenreRecognition {

namespace {

// Label lists read only by the look.
const QSet<QString> &weddingLabels()
{
    // Labels must be written as `labelsOf` produces them, in lower case with underscores, or they
    // never match.
    static const QSet<QString> labels = { "bride", "groom", "wedding", "bridesmaid", "wedding_cake" };
    return labels;
}

const QSet<QString> &eventLabels()
{
    static const QSet<QString> labels = { "concert", "conference" };
    return labels;
}

const QSet<QString> &childLabels()
{
    static const QSet<QString> labels = { "baby", "child" };
    return labels;
}

// A NaN confidence compares false, so it stays below every threshold.
constexpr float weddingThreshold = 0.64f;
constexpr float animalThreshold = 0.68f;
constexpr float plantThreshold = 0.7f;
constexpr float eventThreshold = 0.74f;
constexpr float childThreshold = 0.84f;
// Merchandise casts no vote; it is looked at only when no label has voted.
constexpr float merchandiseThreshold = 0.65f;
constexpr float winningMargin = 0.12f;

// The label rules, tried in order; the first that votes decides for this label.
std::optional<ShootingType> labelVote(const Label &label)
{
    const QString &name = label.name;
    const float confidence = label.confidence;
    if (weddingLabels().contains(name) && confidence >= weddingThreshold)
        return ShootingType::wedding;
    if ((petLabels().contains(name) || animalLabels().contains(name)) && confidence >= animalThreshold)
        return ShootingType::animal;
    if ((flowerLabels().contains(name) || plantLabels().contains(name)) && confidence >= plantThreshold)
        return ShootingType::plant;
    if (eventLabels().contains(name) && confidence >= eventThreshold)
        return ShootingType::event;
    if (childLabels().contains(name) && confidence >= childThreshold)
        return ShootingType::child;
    // A listed label that is too weak ends here as well, such as "child" at 0.80 against 0.84.
    return std::nullopt;
}

bool centredAndLarge(const FaceLandmarkObservation &face)
{
    // Only the horizontal position is tested: x 0.4 with width 0.2 gives a centre of 0.5.
    const double centre = face.x + face.w / 2;
    return face.w >= portraitFaceWidth && face.h >= portraitFaceHeight && centre >= portraitCentreMin
        && centre <= portraitCentreMax;
}

} // namespace

QList<Label> labelsOf(const std::vector<ClassificationObservation> &observations)
{
    QList<Label> labels;
    // The first observations are taken as they come, without sorting; the minimum keeps a short
    // list from being overrun.
    const size_t read = std::min(observations.size(), size_t(maximumObservations));
    for (size_t i = 0; i < read; ++i) {
        const ClassificationObservation &observation = observations[i];
        // One identifier can hold several names: "Tabby, Tabby Cat" gives "tabby" and "tabby_cat",
        // both with the full confidence. Trimming comes before the replacement, or the space after
        // the comma would become a leading underscore.
        for (const QString &part : observation.identifier.split(u',', Qt::SkipEmptyParts)) {
            QString name = part.trimmed().toLower();
            name.replace(u' ', u'_');
            labels.append({ name, observation.confidence });
        }
    }
    return labels;
}

bool closePortrait(const std::optional<QList<FaceLandmarkObservation>> &faces)
{
    // The size test also rules out an empty list, for which `all_of` would be true.
    return faces && (faces->size() == 1 || faces->size() == 2)
        && std::all_of(faces->begin(), faces->end(), centredAndLarge);
}

// Tries the evidence in a fixed order: label votes, then merchandise on a white backdrop, then
// faces. The first value returned is false only when classification fails; true without a type
// means that the picture was examined but stayed undecided.
SampleLook lookAt(const QImage &image, const VisionProvider &vision)
{
    const VisionResult<ClassificationObservation> observations = vision.classify(image);
    if (!observations)
        return { false, std::nullopt };

    std::map<ShootingType, float> scores;
    float merchandise = 0;
    for (const Label &label : labelsOf(*observations)) {
        if (const auto vote = labelVote(label)) {
            float &score = scores[*vote];
            // Keeps the strongest label of a type instead of a sum: "bride" at 0.70 and "groom" at
            // 0.80 score 0.80, so many related labels don't add up.
            score = std::max(score, label.confidence);
        }
        if (merchandiseLabels().contains(label.name) && label.confidence > merchandise)
            merchandise = label.confidence;
    }

    // The backdrop test comes last because it converts and scales the whole picture.
    if (scores.empty() && merchandise >= merchandiseThreshold && hasWhiteStudioBackdrop(image))
        return { true, ShootingType::commerce };
    if (!scores.empty()) {
        std::vector<std::pair<ShootingType, float>> ranked(scores.begin(), scores.end());
        std::stable_sort(
            ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
        // The size is tested first, since with a single type there is no `ranked[1]`.
        if (ranked.size() == 1 || ranked[0].second - ranked[1].second >= winningMargin)
            return { true, ranked[0].first };
        // Two close types end the search; faces are not used to break the tie.
        return { true, std::nullopt };
    }
    if (closePortrait(vision.faceLandmarks(image)))
        return { true, ShootingType::portrait };
    return { true, std::nullopt };
}

bool hasWhiteStudioBackdrop(const QImage &image)
{
    constexpr int side = 32;
    constexpr int band = 4;
    if (image.isNull())
        return false;
    // Averaged premultiplied pixels are the picture laid over black, as an opaque bitmap draws it.
    const QImage small = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Scaling can fail and give a null image; the loops below rely on exactly 32 by 32 pixels.
    if (small.width() != side || small.height() != side)
        return false;
    int border = 0;
    int white = 0;
    int object = 0;
    for (int y = 0; y < side; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(small.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            const int low = std::min({ r, g, b });
            const int high = std::max({ r, g, b });
            // The outer 4 pixels on each side form the border: 1024 - 24 * 24 = 448 pixels,
            // leaving 576 inside.
            if (x < band || y < band || x >= side - band || y >= side - band) {
                ++border;
                // White means bright and nearly neutral: (240, 238, 230) counts, (250, 250, 230)
                // is too yellow with a spread of 20.
                white += low >= 224 && high - low <= 12 ? 1 : 0;
            } else {
                // Dark or coloured pixels count as object: (250, 250, 210) does through its spread
                // of 40, a light grey of 200 doesn't.
                object += low < 196 || high - low >= 28 ? 1 : 0;
            }
        }
    }
    // Whole numbers avoid rounding: of 448 border pixels at least 408 must be white, and at least
    // 70 of the 576 inner ones object, so an empty white picture fails.
    return object >= 70 && 100 * white >= 91 * border;
}

SampleLook visualType(const QUrl &sample, const VisionProvider &vision)
{
    // A sample that gives no thumbnail is reported like a failed classification, not as an
    // undecided picture.
    const std::optional<QImage> image = Intake::thumbnail(sample.toLocalFile(), lookSize);
    if (!image || image->isNull())
        return { false, std::nullopt };
    return lookAt(*image, vision);
}

} // namespace GenreRecognition
