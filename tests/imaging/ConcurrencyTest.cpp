/*
 * Compares decoding on eight threads with answers collected beforehand on a single thread. The
 * files cover a turned JPEG, PNG, HEIC, a broken JPEG and raw files with and without a preview,
 * each at two sizes. The raw decoder's child program is called directly as well, next to the
 * in-process decoding.
 */
#include "imaging/RawDecoderProcess.h"
#include "imaging/Thumbnail.h"

#include "TestImages.h"
#include "TinyDng.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Scan workers and preview queues decode at once: every decoder must give each thread the same answer
// it gives alone. Run under ThreadSanitizer to look for races.
TEST(Concurrency, EightThreadsDecodeTheSameFilesAsOne)
{
    QTemporaryDir dir;
    const QImage upright = TestImages::quadrants(640, 480);
    QStringList paths;
    const auto add = [&](const QString &name, const QByteArray &bytes) {
        paths << dir.filePath(name);
        TestImages::writeFile(paths.back(), bytes);
    };
    add("turned.jpg",
        TestImages::withExifOrientation(TestImages::jpeg(TestImages::storedFor(upright, 6)), 6));
    add("plain.png", TestImages::encoded(upright, "PNG"));
    add("camera.heic", TestImages::heic(upright));
    add("broken.jpg", QByteArray("\xFF\xD8\xFF\xE0\x00\x01", 6));
    TinyDng::Options bare;
    bare.scene = TestImages::storedFor(TestImages::quadrants(64, 96), 6);
    bare.orientation = 6;
    add("bare.dng", TinyDng::make(bare));
    TinyDng::Options withPreview = bare;
    withPreview.previewJpeg = TestImages::jpeg(TestImages::storedFor(TestImages::quadrants(480, 720), 6));
    add("preview.dng", TinyDng::make(withPreview));

    const int sizes[] = { 1280, 300 };
    // Two entries per path, one for each size: entry 5 is paths[2], camera.heic, at 300. An empty
    // answer is stored too, so a failure has to repeat as well.
    std::vector<std::optional<QImage>> expected;
    for (const QString &path : paths) {
        for (const int size : sizes)
            expected.push_back(Intake::thumbnail(path, size));
    }

    // The child program, which the cascade reaches only when the in-process stages fail.
    const QString bareDng = dir.filePath("bare.dng");
    const std::optional<QImage> developedByChild = RawPhotos::libRawPreview(bareDng, 1280);
    // A failed ASSERT leaves the test, so it has to come before any thread starts: destroying a
    // thread that has not been joined ends the program.
    ASSERT_TRUE(developedByChild);

    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (qsizetype i = 0; i < qsizetype(expected.size()); ++i) {
                    // Each thread starts one entry further on, thread 3 at plain.png in size 300,
                    // so different files and sizes are decoded side by side.
                    const qsizetype k = (i + t) % qsizetype(expected.size());
                    const auto image = Intake::thumbnail(paths[k / 2], sizes[k % 2]);
                    if (image.has_value() != expected[k].has_value() || (image && *image != *expected[k]))
                        ++mismatches;
                }
                const auto child = RawPhotos::libRawPreview(bareDng, 1280);
                if (!child || *child != *developedByChild)
                    ++mismatches;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
}
