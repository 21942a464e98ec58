#include "analysis/GroupEyes.h"
#include "imaging/LargeDecodePermit.h"

#include "TestImages.h"

#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace {

// A subject face of a 6000 × 4000 photo, 0.02 wide (25.6 preview pixels: undecided by size), with
// measures that would read open on a large face.
Face subject(double x, double y = 0.5, double w = 0.02)
{
    Face f;
    f.x = x;
    f.y = y;
    f.w = w;
    f.h = 0.1;
    f.eyeOpenness = 0.3;
    return f;
}

Photo groupPhoto()
{
    Photo photo;
    photo.path = QStringLiteral("ceremony/IMG_0001.JPG");
    photo.width = 6000;
    photo.height = 4000;
    photo.faces = { subject(0.2), subject(0.4), subject(0.6) };
    return photo;
}

// A face found in a crop made around it with 0.35 margins: it fills the middle 1/1.7 of the crop.
struct Found {
    double opening; // of both eyes
    double shift = 0; // of the box, in crop fractions
};

// Answers every crop with faces whose eye contours read the given openings, and counts the calls.
class CropDetector : public FaceLandmarkDetector {
public:
    QList<Found> faces;
    mutable std::atomic<int> calls = 0;
    std::optional<QList<FaceLandmarkObservation>> detect(const QImage &crop) const override
    {
        ++calls;
        QList<FaceLandmarkObservation> out;
        for (const Found &f : faces) {
            FaceLandmarkObservation o;
            o.w = o.h = 1 / 1.7;
            o.x = o.y = 0.35 / 1.7 + f.shift;
            o.confidence = 0.95f;
            // Contour half-height for the wanted opening, given the box's pixel aspect.
            const double aspect = (crop.width() * o.w) / (crop.height() * o.h);
            const double half = f.opening * 0.4 * aspect / 2;
            const auto eye = [&](double left) {
                return QList<QPointF> { { left, 0.6 }, { left + 0.2, 0.6 + half }, { left + 0.4, 0.6 },
                    { left + 0.2, 0.6 - half } };
            };
            o.landmarks = FaceLandmarkRegions { eye(0.05), eye(0.55), std::nullopt };
            out.append(o);
        }
        return out;
    }
};

Intake::Decoder decoderOf(int width, int height, std::vector<int> *sizes = nullptr)
{
    return [=](const QString &, int longSide) -> std::optional<QImage> {
        if (sizes)
            sizes->push_back(longSide);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(150, 120, 100));
        return image;
    };
}

TEST(NeedsGroupEyes, OnlyFormalGroupsWithAnUndecidedSubject)
{
    Photo photo = groupPhoto();
    EXPECT_TRUE(Intake::needsGroupEyes(photo));

    Photo two = photo;
    two.faces.removeLast();
    EXPECT_FALSE(Intake::needsGroupEyes(two)) << "two subjects are never formal";

    // Every subject decided: 0.1 of 6000 px is 128 preview pixels, and the openness reads open.
    Photo decided = photo;
    for (Face &f : decided.faces)
        f.w = 0.1;
    EXPECT_FALSE(Intake::needsGroupEyes(decided));
    decided.faces[1].eyeObstruction = true;
    EXPECT_TRUE(Intake::needsGroupEyes(decided)) << "glare makes a face undecided";

    // Refined verdicts decide small faces once the photo uses them; "看不清" never does.
    Photo refined = photo;
    refined.useGroupEyes = true;
    for (Face &f : refined.faces)
        f.refinedEye = QStringLiteral("疑似闭眼");
    EXPECT_FALSE(Intake::needsGroupEyes(refined));
    refined.faces[2].refinedEye = QStringLiteral("看不清");
    EXPECT_TRUE(Intake::needsGroupEyes(refined));
    Photo unclearButMeasured = decided;
    unclearButMeasured.faces[1].eyeObstruction.reset();
    unclearButMeasured.useGroupEyes = true;
    unclearButMeasured.faces[0].refinedEye = QStringLiteral("看不清");
    EXPECT_TRUE(Intake::needsGroupEyes(unclearButMeasured));
}

TEST(GroupEyesDecodeSize, AsksForAbout110PixelsPerUndecidedFace)
{
    struct Case {
        int width, height;
        double faceWidth;
        int expected;
    };
    const Case cases[] = {
        { 6000, 4000, 0.05, 2200 }, // 110 / 0.05
        { 6000, 4000, 0.02, 4800 }, // 5500, at most 4800
        { 6000, 4000, 0.005, 4800 }, // as if 0.01 wide
        { 4000, 6000, 0.05, 3300 }, // portrait: k = 1.5
        { 6000, 4000, 0.09, 1600 }, // 1223, at least 1600
        { 6000, 4000, 0.03, 3667 }, // 3666.67 rounded up
    };
    for (const Case &c : cases) {
        Photo photo = groupPhoto();
        photo.width = c.width;
        photo.height = c.height;
        for (Face &f : photo.faces) {
            f.w = c.faceWidth;
            f.eyeOpenness.reset();
        }
        EXPECT_EQ(Intake::groupEyesDecodeSize(photo), c.expected)
            << c.width << "x" << c.height << " " << c.faceWidth;
    }
}

TEST(RefineGroupEyes, WritesTheVerdictOfExactlyOneMatchingFaceAndSetsBothFlags)
{
    struct Case {
        const char *what;
        QList<Found> found;
        std::optional<QString> refined;
    };
    const Case cases[] = {
        { "open", { { 0.3 } }, QStringLiteral("可见睁眼") },
        { "closed", { { 0.05 } }, QStringLiteral("疑似闭眼") },
        { "unclear is never written", { { 0.15 } }, std::nullopt },
        { "two overlapping matches", { { 0.3 }, { 0.3, 0.01 } }, std::nullopt },
        { "elsewhere in the crop", { { 0.3, 0.3 } }, std::nullopt },
        { "nothing found", {}, std::nullopt },
    };
    for (const Case &c : cases) {
        Photo photo = groupPhoto();
        CropDetector detector;
        detector.faces = c.found;
        std::vector<int> sizes;
        Intake::refineGroupEyes(
            photo, QStringLiteral("/photos/ceremony/IMG_0001.JPG"), decoderOf(4800, 3200, &sizes), &detector);
        EXPECT_EQ(sizes, std::vector<int> { 4800 }) << c.what;
        EXPECT_EQ(detector.calls, 3) << c.what;
        EXPECT_EQ(photo.groupEyesChecked, true) << c.what;
        EXPECT_EQ(photo.useGroupEyes, true) << c.what;
        for (const Face &f : photo.faces)
            EXPECT_EQ(f.refinedEye, c.refined) << c.what;
        // Nothing else of the faces changes.
        Photo expected = groupPhoto();
        for (qsizetype i = 0; i < photo.faces.size(); ++i) {
            expected.faces[i].refinedEye = photo.faces[i].refinedEye;
            EXPECT_EQ(photo.faces[i], expected.faces[i]) << c.what;
        }
    }
}

TEST(RefineGroupEyes, SkipsWhatItCannotCheck)
{
    CropDetector detector;
    detector.faces = { { 0.3 } };

    // Not formal: no decode at all.
    Photo two = groupPhoto();
    two.faces.removeLast();
    const Photo twoBefore = two;
    std::vector<int> sizes;
    Intake::refineGroupEyes(two, QStringLiteral("a.jpg"), decoderOf(4800, 3200, &sizes), &detector);
    EXPECT_TRUE(sizes.empty());
    EXPECT_EQ(two.faces, twoBefore.faces);
    EXPECT_FALSE(two.groupEyesChecked);

    // A failed decode leaves the photo exactly as it was, flags included.
    Photo failed = groupPhoto();
    Intake::refineGroupEyes(
        failed, QStringLiteral("a.jpg"),
        [](const QString &, int) -> std::optional<QImage> { return std::nullopt; }, &detector);
    EXPECT_EQ(failed.faces, groupPhoto().faces);
    EXPECT_FALSE(failed.groupEyesChecked);
    EXPECT_FALSE(failed.useGroupEyes);
    EXPECT_EQ(detector.calls, 0);

    // A decode too small for 96 px faces (0.02 of 4000 px is 80), and a face with glare, are skipped,
    // but the check still counts as done.
    Photo small = groupPhoto();
    small.faces[0].eyeObstruction = true;
    Intake::refineGroupEyes(small, QStringLiteral("a.jpg"), decoderOf(4000, 2667), &detector);
    EXPECT_EQ(detector.calls, 0);
    EXPECT_EQ(small.groupEyesChecked, true);
    EXPECT_EQ(small.useGroupEyes, true);
    Photo glare = groupPhoto();
    glare.faces[0].eyeObstruction = true;
    Intake::refineGroupEyes(glare, QStringLiteral("a.jpg"), decoderOf(4800, 3200), &detector);
    EXPECT_EQ(detector.calls, 2);
    EXPECT_FALSE(glare.faces[0].refinedEye);
    EXPECT_EQ(glare.faces[1].refinedEye, QStringLiteral("可见睁眼"));
}

TEST(RefineGroupEyes, OneHighResolutionDecodeAtATimeAcrossThreads)
{
    std::mutex mutex;
    int running = 0, peak = 0, decodes = 0;
    const Intake::Decoder instrumented = [&](const QString &, int) -> std::optional<QImage> {
        {
            const std::lock_guard lock(mutex);
            ++decodes;
            peak = std::max(peak, ++running);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        {
            const std::lock_guard lock(mutex);
            --running;
        }
        QImage image(4800, 3200, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return image;
    };
    CropDetector detector;
    detector.faces = { { 0.3 } };
    std::vector<Photo> photos(4, groupPhoto());
    std::vector<std::thread> threads;
    for (Photo &photo : photos)
        threads.emplace_back(
            [&] { Intake::refineGroupEyes(photo, QStringLiteral("a.jpg"), instrumented, &detector); });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(decodes, 4);
    EXPECT_EQ(peak, 1);
    for (const Photo &photo : photos)
        EXPECT_EQ(photo.faces[1].refinedEye, QStringLiteral("可见睁眼"));
}

// The check takes the group-eye permit first and the large-decode permit second: while the large-decode
// permit is held elsewhere, a check whose original needs it holds the group-eye permit and waits, and it
// ends once the other permit is given back. The original claims a 12000 × 8000 progressive frame at 4:2:0
// (288,000,000 bytes of coefficients) and holds no tables, so its decode fails once let through.
TEST(RefineGroupEyes, TakesTheGroupEyePermitBeforeTheLargeDecodePermit)
{
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("IMG_0001.JPG"));
    TestImages::writeFile(original, TestImages::jpegFrame(0xC2, 12000, 8000, { 0x22, 0x11, 0x11 }, 3));
    Photo photo = groupPhoto();
    CropDetector detector;

    std::counting_semaphore<1> &largeDecode = LargeDecodePermit::semaphore();
    largeDecode.acquire();
    std::future<void> check
        = std::async(std::launch::async, [&] { Intake::refineGroupEyes(photo, original, {}, &detector); });
    bool groupEyePermitHeld = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!groupEyePermitHeld && std::chrono::steady_clock::now() < deadline
        && check.wait_for(std::chrono::milliseconds(5)) == std::future_status::timeout) {
        if (Intake::highResolutionDecode().try_acquire())
            Intake::highResolutionDecode().release();
        else
            groupEyePermitHeld = true;
    }
    EXPECT_TRUE(groupEyePermitHeld);
    EXPECT_EQ(check.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    largeDecode.release();
    check.get();
    EXPECT_FALSE(photo.groupEyesChecked) << "the claim's decode fails";
    EXPECT_EQ(detector.calls, 0);
    ASSERT_TRUE(Intake::highResolutionDecode().try_acquire());
    Intake::highResolutionDecode().release();
}

} // namespace
