#include "imaging/LargeDecodePermit.h"
#include "imaging/ImageSource.h"

#include "TestImages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace std::chrono_literals;

// Two decodes of large buffers asked at once both wait for the one process-wide permit, held here by the
// test, so that they run one after the other; a small decode asked meanwhile goes on at once. The large
// ones are frames that claim 12000 × 8000 progressive at 4:2:0 (288,000,000 bytes of coefficients, over
// 256 MiB and within 1 GiB) and hold no tables, so that each decode, once let through, ends as soon as
// the decoder has set itself up.
TEST(LargeDecodePermit, LargeDecodesWaitForTheOnePermitSmallOnesDoNot)
{
    const QByteArray large = TestImages::jpegFrame(0xC2, 12000, 8000, { 0x22, 0x11, 0x11 }, 3);
    ASSERT_EQ(ImageSource::fromData(large).decodeBufferBytes(), 288'000'000);
    const QByteArray small = TestImages::progressiveJpeg(TestImages::quadrants(640, 480));
    const auto decode = [](const QByteArray &bytes) { return ImageSource::fromData(bytes).thumbnail(1280); };

    std::counting_semaphore<1> &permit = LargeDecodePermit::semaphore();
    permit.acquire();
    std::future<std::optional<QImage>> first = std::async(std::launch::async, decode, large);
    std::future<std::optional<QImage>> second = std::async(std::launch::async, decode, large);
    const std::optional<QImage> meanwhile = decode(small);
    ASSERT_TRUE(meanwhile);
    EXPECT_EQ(meanwhile->size(), QSize(640, 480));
    EXPECT_EQ(first.wait_for(300ms), std::future_status::timeout);
    EXPECT_EQ(second.wait_for(0ms), std::future_status::timeout);
    permit.release();
    EXPECT_FALSE(first.get());
    EXPECT_FALSE(second.get());
    // Given back by both.
    ASSERT_TRUE(permit.try_acquire());
    permit.release();
}
