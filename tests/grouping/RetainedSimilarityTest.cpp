/*
 * Checks the search for near-identical shots, from reading a 64-bit hash out of a JPEG preview to
 * pairing frames by camera, time and hash distance and summing up the result in words. The tests
 * paint pictures whose hash is known beforehand, save them in a temporary folder and hand the run
 * a list of frames that name them. One report comes back, and its pairs and counters are compared
 * with values worked out by hand. Progress, cancellation and the test for a local folder go in as
 * callables, so a test can record the calls or stop the run at a chosen one.
 */
#include "grouping/RetainedSimilarity.h"

#include "model/CancellationError.h"

#include "ExifFixture.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

namespace {

using RetainedSimilarity::Frame;
using RetainedSimilarity::Pair;
using RetainedSimilarity::Report;

// The eight bytes, one for each row of the picture, all differ, and F0 read backwards is 0F, so
// swapped rows or reversed bits would give another hash.
constexpr quint64 baseHash = 0xF0E1D2C3B4A59687;

// A 288 x 256 picture of 9 x 8 flat grey cells whose difference hash is `hash`: each row starts at
// mid-grey and steps 14 levels up for a 1 bit (left darker) or down for a 0 bit.
QImage patternFor(quint64 hash)
{
    QImage picture(288, 256, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (int row = 0; row < 8; ++row) {
        // Eight steps of 14 keep the grey between 16 and 240, so no cell is clipped and each step
        // survives. Byte F0 gives 128, 142, 156, 170, 184 and then back down to 128.
        int grey = 128;
        for (int column = 0; column < 9; ++column) {
            if (column > 0) {
                const bool darkerLeft = (hash >> (63 - (8 * row + column - 1))) & 1;
                grey += darkerLeft ? 14 : -14;
            }
            painter.fillRect(column * 32, row * 32, 32, 32, QColor(grey, grey, grey));
        }
    }
    return picture;
}

// A preview folder with pictures written into it on request.
struct Previews {
    // The folder is deleted with this object, so it has to outlive every run that reads from it.
    QTemporaryDir dir;

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // A failed ASSERT leaves just this helper, which must return void for it; the calling test
    // records the failure but carries on.
    void write(const QString &name, quint64 hash, const QTransform &stored = {}) const
    {
        ASSERT_TRUE(patternFor(hash).transformed(stored).save(path(name), "JPEG", 100));
    }
};

// Frame takes the camera before the time; here it comes last so that it can default, which puts
// frames on one camera unless a test names another.
Frame frame(const QString &id, std::optional<double> captured, const QString &preview,
    const QString &camera = QStringLiteral("CAM 1"))
{
    return { id, camera, captured, preview };
}

Report check(const QList<Frame> &frames, const QString &folder)
{
    return RetainedSimilarity::run(frames, folder, {}, {});
}

TEST(RetainedSimilarityFingerprint, ReadsTheUprightPreviewRowByRowMostSignificantFirst)
{
    Previews previews;
    previews.write(QStringLiteral("0.jpg"), baseHash);
    EXPECT_EQ(RetainedSimilarity::fingerprint(QStringLiteral("0.jpg"), previews.dir.path()), baseHash);

    // Stored turned a quarter to the left, with the orientation that turns it back.
    previews.write(QStringLiteral("1.jpg"), baseHash, QTransform().rotate(-90));
    // The tag has to be written after the picture, because saving the picture again would replace
    // the file and lose it.
    ExifFixture::write(previews.path(QStringLiteral("1.jpg")), { { "Exif.Image.Orientation", uint16_t(6) } });
    EXPECT_EQ(RetainedSimilarity::fingerprint(QStringLiteral("1.jpg"), previews.dir.path()), baseHash);
}

TEST(RetainedSimilarityFingerprint, BadPreviewsGiveNoHash)
{
    Previews previews;
    QDir(previews.dir.path()).mkdir(QStringLiteral("sub"));
    // Saving doesn't create folders, so "sub" must exist by now. The picture itself is good, which
    // leaves the path in its name as the ground for refusing it.
    previews.write(QStringLiteral("sub/0.jpg"), baseHash);
    ASSERT_TRUE(patternFor(baseHash).save(previews.path(QStringLiteral("png.png")), "PNG"));
    previews.write(QStringLiteral("real.jpg"), baseHash);
    // The link leads to a readable picture, so it is refused for being a link and not for its
    // content.
    ASSERT_TRUE(
        QFile::link(previews.path(QStringLiteral("real.jpg")), previews.path(QStringLiteral("link.jpg"))));
    QFile garbage(previews.path(QStringLiteral("garbage.jpg")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray("\xFF\xD8\xFF\xE0 not really a picture"));
    garbage.close();
    QDir(previews.dir.path()).mkdir(QStringLiteral("folder.jpg"));

    // A preview must be named by a bare file name with a JPEG suffix: "./real.jpg" and "real" fail
    // although real.jpg is there. The folder named like a picture shows that a fitting name isn't
    // enough either.
    for (const char *name : { "", "sub/0.jpg", "./real.jpg", "png.png", "link.jpg", "missing.jpg",
             "garbage.jpg", "folder.jpg", "real", ".jpg", "..", "/" }) {
        EXPECT_EQ(RetainedSimilarity::fingerprint(QString::fromUtf8(name), previews.dir.path()), std::nullopt)
            << name;
    }
    // The longer suffix in capitals is accepted, so the refusals above don't come from a strict
    // match on ".jpg".
    previews.write(QStringLiteral("A.JPEG"), baseHash);
    EXPECT_EQ(RetainedSimilarity::fingerprint(QStringLiteral("A.JPEG"), previews.dir.path()), baseHash);
}

TEST(RetainedSimilarityRun, PairsFramesOfOneCameraWithinEightSecondsAndTenBits)
{
    struct Case {
        double seconds;
        int bits;
        bool pairs;
    };
    for (const Case &c :
        { Case { 8.0, 10, true }, Case { 8.1, 10, false }, Case { 8.0, 11, false }, Case { 0, 0, true } }) {
        Previews previews;
        previews.write(QStringLiteral("0.jpg"), baseHash);
        // Flips the lowest c.bits bits, which makes the distance exactly that number: 10 gives the
        // mask 0x3FF with ten ones, and 0 gives an empty mask and thus the same hash.
        previews.write(QStringLiteral("1.jpg"), baseHash ^ ((quint64(1) << c.bits) - 1));
        // The later frame is handed in first, yet "a" is expected on the left, so the pair follows
        // capture time and not list order. In the case of 0 seconds the id decides.
        const Report report = check({ frame(QStringLiteral("b"), 100 + c.seconds, QStringLiteral("1.jpg")),
                                        frame(QStringLiteral("a"), 100, QStringLiteral("0.jpg")) },
            previews.dir.path());
        const QList<Pair> expected = c.pairs
            ? QList<Pair> { { QStringLiteral("a"), QStringLiteral("b"), c.seconds, c.bits } }
            : QList<Pair> {};
        EXPECT_EQ(report.pairs, expected) << c.seconds << " s, " << c.bits << " bits";
        // Both frames count as checked even when they form no pair.
        EXPECT_EQ(report.checked, 2);
    }
}

TEST(RetainedSimilarityRun, ComparesEveryEarlierFrameOfTheSameCameraInCaptureOrder)
{
    Previews previews;
    previews.write(QStringLiteral("0.jpg"), baseHash);
    const QString preview = QStringLiteral("0.jpg");
    // All frames share one picture, so the hash distance is 0 throughout and camera and time alone
    // decide which of them pair.
    const Report report = check(
        {
            frame(QStringLiteral("d"), 13, preview),
            frame(QStringLiteral("other camera"), 6, preview, QStringLiteral("CAM 2")),
            frame(QStringLiteral("b"), 5, preview),
            frame(QStringLiteral("c"), 7, preview),
            frame(QStringLiteral("a"), 0, preview),
            // Equal times follow the ids' plain text order, digit by digit.
            frame(QStringLiteral("IMG_9"), 40, preview),
            frame(QStringLiteral("IMG_10"), 40, preview),
        },
        previews.dir.path());
    const auto pair = [](const char *left, const char *right, double seconds) {
        return Pair { QString::fromUtf8(left), QString::fromUtf8(right), seconds, 0 };
    };
    // "a" and "d" are 13 s apart and form no pair, although "b" and "c" each pair with both:
    // closeness isn't passed on along a chain.
    const QList<Pair> expected { pair("a", "b", 5), pair("a", "c", 7), pair("b", "c", 2), pair("b", "d", 8),
        pair("c", "d", 6), pair("IMG_10", "IMG_9", 0) };
    EXPECT_EQ(report.pairs, expected);
    EXPECT_EQ(report.checked, 7);
}

TEST(RetainedSimilarityRun, CountsEveryFrameInExactlyOneCounter)
{
    Previews previews;
    previews.write(QStringLiteral("0.jpg"), baseHash);
    previews.write(QStringLiteral("A.JPEG"), baseHash);
    ASSERT_TRUE(
        QFile::link(previews.path(QStringLiteral("0.jpg")), previews.path(QStringLiteral("link.jpg"))));
    const Report report = check(
        {
            frame(QStringLiteral("ok"), 1, QStringLiteral("0.jpg")),
            frame(QStringLiteral("upper case"), 2, QStringLiteral("A.JPEG")),
            frame(QStringLiteral("no time"), std::nullopt, QStringLiteral("0.jpg")),
            frame(QStringLiteral("no camera"), 3, QStringLiteral("0.jpg"), QString()),
            frame(QStringLiteral("linked"), 4, QStringLiteral("link.jpg")),
            frame(QStringLiteral("missing"), 5, QStringLiteral("9.jpg")),
            frame(QStringLiteral("no preview"), 6, QString()),
        },
        previews.dir.path());
    // The counters add up to the seven frames: 2 checked, 3 with a linked, absent or unnamed
    // preview, and 2 without a time or camera, whose picture is readable but doesn't count.
    EXPECT_EQ(report.checked, 2);
    EXPECT_EQ(report.missingPreview, 3);
    EXPECT_EQ(report.missingMetadata, 2);
    EXPECT_EQ(report.pairs.size(), 1);
}

TEST(RetainedSimilarityRun, ReadsNothingBehindAFolderThatIsNotLocal)
{
    Previews previews;
    previews.write(QStringLiteral("0.jpg"), baseHash);
    QTemporaryDir links;
    const QString linked = QDir(links.path()).filePath(QStringLiteral("previews"));
    ASSERT_TRUE(QFile::link(previews.dir.path(), linked));
    const QList<Frame> frames { frame(QStringLiteral("a"), 1, QStringLiteral("0.jpg")),
        frame(QStringLiteral("b"), 2, QStringLiteral("0.jpg")),
        frame(QStringLiteral("c"), std::nullopt, QString()) };

    QStringList asked;
    // Takes the place of the check for a local volume and answers no, keeping each folder it was
    // asked about.
    const auto network = [&asked](const QString &folder) {
        asked.append(folder);
        return false;
    };
    const Report report = RetainedSimilarity::run(frames, linked, {}, {}, network);
    // One question for the whole run, not one for each frame, and about the folder the link leads
    // to: a link on a local disk could otherwise hide a network folder.
    EXPECT_EQ(asked, QStringList { QFileInfo(previews.dir.path()).canonicalFilePath() });
    // Frame "c" lacks both time and preview and is counted under missing metadata, so that check
    // takes precedence; "a" and "b" count as missing previews.
    EXPECT_EQ(report, (Report { {}, 0, 2, 1 }));

    // Through the same link on a local volume the previews are read.
    EXPECT_EQ(RetainedSimilarity::run(frames, linked, {}, {}).pairs.size(), 1);
    // A folder that isn't there can't be told local.
    EXPECT_EQ(check(frames, previews.path(QStringLiteral("absent"))).missingPreview, 2);
}

TEST(RetainedSimilarityRun, ReportsProgressEverySixteenFramesAndAtTheEnd)
{
    QList<Frame> frames;
    // Frames without a time still count as processed, so progress can be tested without any
    // picture on disk.
    for (int i = 0; i < 40; ++i)
        frames.append(frame(QString::number(i), std::nullopt, QString()));
    QList<int> reported;
    const auto record = [&reported](int processed) { reported.append(processed); };
    RetainedSimilarity::run(frames, QStringLiteral("/nonexistent"), record, {});
    EXPECT_EQ(reported, (QList<int> { 16, 32, 40 }));

    reported.clear();
    // With no frames there is no closing progress call either, and the report equals an empty one.
    EXPECT_EQ(RetainedSimilarity::run({}, QStringLiteral("/nonexistent"), record, {}), Report {});
    EXPECT_TRUE(reported.isEmpty());
}

TEST(RetainedSimilarityRun, CancellationAtEveryCheckThrowsAndGivesNoReport)
{
    Previews previews;
    previews.write(QStringLiteral("0.jpg"), baseHash);
    // Checks: the start, before each of the three frames, before the comparisons of the two hashed
    // frames, the end.
    const QList<Frame> frames { frame(QStringLiteral("a"), 1, QStringLiteral("0.jpg")),
        frame(QStringLiteral("m"), std::nullopt, QStringLiteral("0.jpg")),
        frame(QStringLiteral("b"), 2, QStringLiteral("0.jpg")) };
    int calls = 0;
    // Never true, so the run goes through to its end while the number of checks is counted.
    const auto counting = [&calls] { return ++calls < 0; };
    EXPECT_EQ(RetainedSimilarity::run(frames, previews.dir.path(), {}, counting).pairs.size(), 1);
    // 1 at the start, 3 for the frames, 2 for the comparisons and 1 at the end. A check added to
    // or taken from the run changes this number and the bound of the loop below.
    EXPECT_EQ(calls, 7);

    for (int at = 1; at <= 7; ++at) {
        int asked = 0;
        int progressCalls = 0;
        EXPECT_THROW(
            RetainedSimilarity::run(
                frames, previews.dir.path(), [&](int) { ++progressCalls; }, [&] { return ++asked == at; }),
            CancellationError)
            << "cancelled at check " << at;
        // Once a check has said stop, no further one is made.
        EXPECT_EQ(asked, at);
        // Three frames are too few for a step of sixteen, so the one progress call is the closing
        // one. It comes before the last check, which is why only a stop at check 7 sees it.
        EXPECT_EQ(progressCalls, at == 7 ? 1 : 0);
    }
}

TEST(RetainedSimilarityReport, SummaryNamesWhatWasMissingOnlyWhenSomethingWas)
{
    Report report;
    report.checked = 120;
    // Three default pairs will do, as the summary needs just their number.
    report.pairs = QList<Pair>(3);
    EXPECT_EQ(report.summary(), QStringLiteral("已检查 120 张 · 3 对相似画面"));
    report.missingPreview = 2;
    report.missingMetadata = 1;
    EXPECT_EQ(report.summary(),
        QStringLiteral("已检查 120 张 · 3 对相似画面 · 2 张本地预览缺失或不可读 · 1 张缺少机身或时间"));
    report.missingPreview = 0;
    EXPECT_EQ(report.summary(), QStringLiteral("已检查 120 张 · 3 对相似画面 · 1 张缺少机身或时间"));
    EXPECT_EQ(Report {}.summary(), QStringLiteral("已检查 0 张 · 0 对相似画面"));
}

} // namespace
