/*
 * Checks how RawPhotos::preview picks one picture from a cascade of decoding stages, with fakes in
 * place of the stages. Each fake records its name and answers with an image of a set long side,
 * labelled with the stage, so a table can compare both the calls made and the winner. An accepted
 * picture ends the cascade; if none is accepted, the largest one seen is returned. The last two
 * tests turn to file contents: a file that fails the container test reaches no stage, and broken
 * RAW files give no thumbnail.
 */
#include "imaging/RawCascade.h"
#include "imaging/ImageSource.h"
#include "imaging/Thumbnail.h"

#include "TestImages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Long sides each fake stage answers with (absent: the stage gives nothing), and the native long side
// of the fake development.
struct Answers {
    std::vector<std::pair<std::string, int>> longSides;
    int nativeLongSide = 6000;
};

// The label is stored as QImage text, which copies keep, so the test can name the winning stage.
// The width is the long side: 1024 gives 1024 x 682.
QImage labelled(int longSide, const std::string &stage)
{
    QImage image(longSide, qMax(1, longSide * 2 / 3), QImage::Format_RGB32);
    image.setText("stage", QString::fromStdString(stage));
    return image;
}

// The stages capture this and read the answers when called, so the object must stay in place and
// outlive their use.
struct Fakes {
    Answers answers;
    std::vector<std::string> calls;

    RawPhotos::ImageStage stage(const std::string &name)
    {
        return [this, name](const QString &, int) -> std::optional<QImage> {
            // Recorded before the lookup, so a stage that gives nothing still counts as tried.
            calls.push_back(name);
            const auto answer = std::find_if(answers.longSides.begin(), answers.longSides.end(),
                [&](const auto &entry) { return entry.first == name; });
            if (answer == answers.longSides.end())
                return std::nullopt;
            return labelled(answer->second, name);
        };
    }
    RawPhotos::CascadeStages stages()
    {
        RawPhotos::CascadeStages s;
        s.embeddedPreview = stage("preview");
        s.sourceDevelopment = stage("source");
        s.embeddedJPEG = stage("jpeg");
        s.libRawPreview = stage("child");
        s.rawFilter = [this](const QString &path, int maxSize) -> std::optional<RawPhotos::RawDevelopment> {
            // Goes through the common fake so that the filter is recorded too, then adds the
            // native long side, which the cascade needs to judge how large a development can get.
            auto image = stage("filter")(path, maxSize);
            if (!image)
                return std::nullopt;
            return RawPhotos::RawDevelopment { *image, answers.nativeLongSide };
        };
        return s;
    }
};

// One request: the answers of the stages, the exact calls expected and the winner. Without
// withSource, preview gets a null source.
struct Case {
    const char *name;
    int maxSize;
    bool withSource;
    Answers answers;
    std::vector<std::string> calls;
    std::string result; // empty: nothing
    int resultLongSide = 0;
};

} // namespace

// The tested requests from 900 to 1280 aim at 900, while 540, 1281 and 4800 aim at themselves. The
// scale is request over native side, 4800 / 6000 = 0.8, and is held at 1 so that a 4000 sensor is
// not enlarged. A native side of 0 also gives 1 instead of a division by zero.
TEST(RawCascade, TargetAndFilterScale)
{
    EXPECT_EQ(RawPhotos::targetLongSide(1280), 900);
    EXPECT_EQ(RawPhotos::targetLongSide(901), 900);
    EXPECT_EQ(RawPhotos::targetLongSide(900), 900);
    EXPECT_EQ(RawPhotos::targetLongSide(540), 540);
    EXPECT_EQ(RawPhotos::targetLongSide(1281), 1281);
    EXPECT_EQ(RawPhotos::targetLongSide(4800), 4800);
    EXPECT_FLOAT_EQ(RawPhotos::filterScale(6000, 4800), 0.8f);
    EXPECT_FLOAT_EQ(RawPhotos::filterScale(4000, 4800), 1.0f);
    EXPECT_FLOAT_EQ(RawPhotos::filterScale(0, 4800), 1.0f);
}

// What counts as accepted depends on stage and request. An embedded preview must reach the target.
// A source development of 600 ends a 1280 request even after an 800 preview, but at 4800 one of
// 2000 does not. The filter may fall 2 pixels short of the smaller of request and native side:
// 4800 of 6000 accepts 4798, 4800 of 4000 accepts 3998.
TEST(RawCascade, StagesRunInOrderUntilOneIsAccepted)
{
    const std::vector<std::string> all = { "preview", "source", "jpeg", "filter", "child" };
    // At 4800 the filter runs before the jpeg stage; at 540 and 1280 it runs after it.
    const std::vector<std::string> allLarge = { "preview", "source", "filter", "jpeg", "child" };
    // A stage missing from the answers gives nothing. Where the calls are all or allLarge, no
    // stage before the child was accepted and size decides: with source and jpeg both at 2000, the
    // earlier source wins.
    const Case cases[] = {
        { "1024 preview reaches the 900 target", 1280, true, { { { "preview", 1024 } } }, { "preview" },
            "preview", 1024 },
        { "800 preview is remembered; the source development decides", 1280, true,
            { { { "preview", 800 }, { "source", 600 } } }, { "preview", "source" }, "source", 600 },
        { "540 preview is enough at 540", 540, true, { { { "preview", 540 } } }, { "preview" }, "preview",
            540 },
        { "539 preview is not enough at 540", 540, true, { { { "preview", 539 } } }, all, "preview", 539 },
        { "without a source the walker comes first and any size serves", 1280, false,
            { { { "preview", 1280 }, { "jpeg", 300 }, { "filter", 1280 } } }, { "jpeg" }, "jpeg", 300 },
        { "nothing anywhere", 1280, true, {}, all, "", 0 },
        { "nothing anywhere, large request", 4800, true, {}, allLarge, "", 0 },
        { "filter at 4800 of a 6000 sensor: 4798 passes", 4800, true, { { { "filter", 4798 } }, 6000 },
            { "preview", "source", "filter" }, "filter", 4798 },
        { "filter at 4800 of a 6000 sensor: 4797 does not", 4800, true, { { { "filter", 4797 } }, 6000 },
            allLarge, "filter", 4797 },
        { "filter at 4800 of a 4000 sensor: 3998 passes", 4800, true, { { { "filter", 3998 } }, 4000 },
            { "preview", "source", "filter" }, "filter", 3998 },
        { "filter at 4800 of a 4000 sensor: 3997 does not", 4800, true, { { { "filter", 3997 } }, 4000 },
            allLarge, "filter", 3997 },
        { "large source development reaching the request", 4800, true, { { { "source", 4800 } } },
            { "preview", "source" }, "source", 4800 },
        { "large request: the walker after the filter must reach the request", 4800, true,
            { { { "filter", 1000 }, { "jpeg", 4800 } } }, { "preview", "source", "filter", "jpeg" }, "jpeg",
            4800 },
        { "child reaching the target", 1280, true, { { { "child", 900 } } }, all, "child", 900 },
        { "largest so far when nothing passes; the earlier of equals", 4800, true,
            { { { "preview", 1000 }, { "source", 2000 }, { "filter", 1500 }, { "jpeg", 2000 },
                { "child", 1200 } } },
            allLarge, "source", 2000 },
        { "a small child result loses to a larger earlier one", 1280, true,
            { { { "preview", 800 }, { "child", 700 } } }, all, "preview", 800 },
        { "a larger child result below the target still wins", 1280, true,
            { { { "preview", 500 }, { "child", 700 } } }, all, "child", 700 },
    };

    QTemporaryDir dir;
    const QString path = dir.filePath("fake.cr2");
    // A little-endian TIFF mark and zeros are enough to pass the container test; otherwise no
    // stage would be called. The length 4 is given because the literal contains a NUL.
    TestImages::writeFile(path, QByteArray("II*\0", 4) + QByteArray(60, '\0'));
    const ImageSource source = *ImageSource::open(path);
    for (const Case &c : cases) {
        Fakes fakes { c.answers, {} };
        const auto result
            = RawPhotos::preview(path, c.withSource ? &source : nullptr, c.maxSize, fakes.stages());
        EXPECT_EQ(fakes.calls, c.calls) << c.name;
        // A row that expects nothing must skip the checks that dereference the result.
        if (c.result.empty()) {
            EXPECT_FALSE(result) << c.name;
            continue;
        }
        ASSERT_TRUE(result) << c.name;
        // The size alone would not name the winner, since two stages can answer alike, as source
        // and jpeg do with 2000.
        EXPECT_EQ(result->text("stage").toStdString(), c.result) << c.name;
        EXPECT_EQ(qMax(result->width(), result->height()), c.resultLongSide) << c.name;
    }
}

// A JPEG under a RAW name. Four of the five stages would answer with 1280, so the empty call list
// shows that the file is turned away before the cascade starts and not by a stage.
TEST(RawCascade, FilesFailingTheContainerTestReachNoDecoder)
{
    QTemporaryDir dir;
    const QString jpegNamedRaw = dir.filePath("photo.cr2");
    TestImages::writeFile(jpegNamedRaw, TestImages::jpeg(TestImages::quadrants(64, 48)));
    Fakes fakes { { { { "preview", 1280 }, { "jpeg", 1280 }, { "filter", 1280 }, { "child", 1280 } } }, {} };
    const ImageSource source = *ImageSource::open(jpegNamedRaw);
    EXPECT_FALSE(RawPhotos::preview(jpegNamedRaw, &source, 1280, fakes.stages()));
    EXPECT_TRUE(fakes.calls.empty());
    // The standard decoders could read it, but a RAW name never falls back to them.
    EXPECT_FALSE(Intake::thumbnail(jpegNamedRaw, 1280));
}

// Goes through Intake::thumbnail without fakes. An empty file, noise, noise behind a TIFF mark, a
// file cut to 12 bytes and a missing file must each end in no picture.
TEST(RawCascade, BadRawFilesGiveNothing)
{
    QTemporaryDir dir;
    QByteArray noise(64 * 1024, '\0');
    // The fixed start value gives the same bytes on each run, so a failure can be repeated. The
    // arithmetic wraps at 32 bits, and the top byte is used because the low bits of such a
    // generator repeat quickly. The first byte comes out as 5, so the plain noise has no TIFF
    // mark.
    quint32 state = 12345;
    for (char &byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    // In a TIFF, bytes 4 to 7 hold the offset of the first directory, so behind the valid mark
    // that offset is noise.
    const QByteArray tiffNoise = QByteArray("II*\0", 4) + noise;
    for (const auto &[name, bytes] : std::vector<std::pair<QString, QByteArray>> { { "empty.cr2", {} },
             { "noise.cr2", noise }, { "tiff-noise.nef", tiffNoise }, { "-dash 婚礼 noise.dng", tiffNoise },
             { "truncated.dng", tiffNoise.left(12) } }) {
        const QString path = dir.filePath(name);
        TestImages::writeFile(path, bytes);
        EXPECT_FALSE(Intake::thumbnail(path, 1280)) << name.toStdString();
    }
    EXPECT_FALSE(Intake::thumbnail(dir.filePath("missing.arw"), 1280));
}
