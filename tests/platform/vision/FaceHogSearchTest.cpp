#include "platform/vision/FaceHogSearch.h"
#include "platform/vision/CvImage.h"

#include <QDir>
#include <QImage>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

namespace {

// The face fixtures at the scan's analysis size, in grey.
std::vector<std::pair<QString, cv::Mat>> fixtures()
{
    std::vector<std::pair<QString, cv::Mat>> out;
    const QDir dir(QStringLiteral(SV_FIXTURES_DIR "/faces"));
    for (const QString &name : dir.entryList({ QStringLiteral("*.jpg") }, QDir::Files, QDir::Name)) {
        const QImage image
            = QImage(dir.filePath(name)).scaled(1280, 1280, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        out.emplace_back(name, greyMat(image));
    }
    return out;
}

void expectSameHits(
    const std::vector<FaceHogSearch::Hit> &a, const std::vector<FaceHogSearch::Hit> &b, const QString &what)
{
    ASSERT_EQ(a.size(), b.size()) << what.toStdString();
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].left, b[i].left) << what.toStdString() << " hit " << i;
        EXPECT_EQ(a[i].top, b[i].top) << what.toStdString() << " hit " << i;
        EXPECT_EQ(a[i].width, b[i].width) << what.toStdString() << " hit " << i;
        EXPECT_EQ(a[i].height, b[i].height) << what.toStdString() << " hit " << i;
        EXPECT_NEAR(a[i].score, b[i].score, 1e-4) << what.toStdString() << " hit " << i;
    }
}

} // namespace

TEST(FaceHogSearch, RunsTheAvx2CopyWhereTheProcessorHasIt)
{
    // The build puts the module where the search looks for it; on such a processor a missing or broken
    // module would silently cost the scan a quarter of its face search.
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "this processor has no AVX2";
    EXPECT_EQ(FaceHogSearch::chosen(), FaceHogSearch::Kernel::avx2);
}

TEST(FaceHogSearch, BothCopiesFindTheSameBoxesOnEveryFaceFixture)
{
    // Down to the weak candidates the face layer searches again, and in an enlarged region as it does.
    const auto all = fixtures();
    ASSERT_FALSE(all.empty());
    int hits = 0;
    for (const auto &[name, grey] : all) {
        const auto baseline = FaceHogSearch::search(grey, -0.9, FaceHogSearch::Kernel::baseline);
        expectSameHits(baseline, FaceHogSearch::search(grey, -0.9, FaceHogSearch::Kernel::avx2), name);
        hits += int(baseline.size());
        cv::Mat enlarged;
        cv::resize(grey(cv::Rect(0, 0, grey.cols / 3, grey.rows / 3)), enlarged, cv::Size(), 5.0 / 3, 5.0 / 3,
            cv::INTER_LINEAR);
        expectSameHits(FaceHogSearch::search(enlarged, 0.0, FaceHogSearch::Kernel::baseline),
            FaceHogSearch::search(enlarged, 0.0, FaceHogSearch::Kernel::avx2),
            name + QStringLiteral(" enlarged"));
    }
    EXPECT_GT(hits, 50);
}

TEST(FaceHogSearch, SearchesARegionInPlaceAsItsCopy)
{
    // A region of a larger picture has rows further apart than its width.
    const cv::Mat grey = fixtures().front().second;
    const cv::Rect region(grey.cols / 5, grey.rows / 7, grey.cols / 2, grey.rows / 2);
    for (const auto kernel : { FaceHogSearch::Kernel::baseline, FaceHogSearch::Kernel::avx2 }) {
        const auto inPlace = FaceHogSearch::search(grey(region), -0.9, kernel);
        const auto copied = FaceHogSearch::search(grey(region).clone(), -0.9, kernel);
        ASSERT_FALSE(copied.empty());
        expectSameHits(inPlace, copied, QStringLiteral("region"));
    }
}
