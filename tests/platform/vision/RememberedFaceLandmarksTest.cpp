#include "platform/vision/RememberedFaceLandmarks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Answers with as many faces as it has been asked so far.
struct CountingDetector final : FaceLandmarkDetector {
    mutable std::atomic<int> calls = 0;
    std::optional<QList<FaceLandmarkObservation>> detect(const QImage &) const override
    {
        return QList<FaceLandmarkObservation>(++calls);
    }
    double calibratedEyeOpening(double opening) const override { return opening / 2; }
};

} // namespace

TEST(RememberedFaceLandmarks, AsksAgainOnlyForAnotherPictureDetectorOrThread)
{
    const auto counting = std::make_shared<CountingDetector>();
    const RememberedFaceLandmarks remembered(counting);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    const QImage sharedCopy = picture;
    EXPECT_EQ(remembered.detect(picture)->size(), 1);
    EXPECT_EQ(remembered.detect(sharedCopy)->size(), 1);
    EXPECT_EQ(counting->calls, 1);

    picture.setPixel(0, 0, qRgb(0, 0, 0)); // changed pixels are another picture
    EXPECT_EQ(remembered.detect(picture)->size(), 2);
    const RememberedFaceLandmarks other(counting); // another detector remembers its own answers
    EXPECT_EQ(other.detect(picture)->size(), 3);
    EXPECT_EQ(remembered.detect(picture)->size(), 4); // one answer per thread and detector is kept
    std::thread([&] { EXPECT_EQ(remembered.detect(picture)->size(), 5); }).join();
    EXPECT_EQ(remembered.detect(picture)->size(), 4);
    EXPECT_DOUBLE_EQ(remembered.calibratedEyeOpening(0.3), 0.15);
}
