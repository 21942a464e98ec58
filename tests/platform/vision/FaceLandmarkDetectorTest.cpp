/*
 * Checks the face detector on portraits, empty frames and small faces in groups, and checks the
 * model files it depends on. Most tests share one detector, built on first use; those for bad
 * model files build their own from a path. A failed request gives no value, while a frame without
 * faces gives an empty list, and the tests keep the two apart. Expected positions are in top-left
 * pixels, so they or the normalised, upward observations are converted before comparison.
 */
#include "platform/vision/FaceLandmarkDetector.h"

#include "VisionFixtures.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

namespace {

// EXPECT is used because ASSERT can't return from a function with a result; after a failed load
// the caller goes on with a null image.
QImage fixture(const QString &name)
{
    QImage image(QStringLiteral(SV_FIXTURES_DIR "/faces/") + name);
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    return image;
}

// Top-left pixel rectangle of a face in an image of `size`.
QRectF pixels(const FaceLandmarkObservation &f, QSize size)
{
    // An observation's y is its lower edge measured from the bottom, so the top row is 1 - y - h.
    // With y 0.5 and h 0.25 in a 480-pixel-high image, the top is at 120 and the height is 120.
    return { f.x * size.width(), (1 - f.y - f.h) * size.height(), f.w * size.width(), f.h * size.height() };
}

// Intersection over union: 1 for equal boxes, 0 for boxes that don't meet, since Qt then returns
// an empty intersection. Two 10 × 10 boxes shifted by 2 along x share 80 of 120 pixels, about
// 0.67.
double iou(const QRectF &a, const QRectF &b)
{
    const QRectF c = a.intersected(b);
    const double inter = c.width() * c.height();
    return inter / (a.width() * a.height() + b.width() * b.height() - inter);
}

const FaceLandmarkDetector &detector()
{
    // C++ initialises a local static once even when several threads arrive together, so the
    // threaded test below can share this instance.
    static const auto standard = FaceLandmarks::makeDetector();
    return *standard;
}

TEST(FaceLandmarkDetector, FindsThePortraitFaceWithItsContoursAtAnyPreviewSize)
{
    const QImage portrait = fixture(QStringLiteral("astronaut.jpg"));
    for (const int side : { 512, 1280 }) {
        const QImage image = portrait.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const auto faces = detector().detect(image);
        ASSERT_TRUE(faces) << side;
        ASSERT_EQ(faces->size(), 1) << "the badge on the suit is no face; side " << side;
        const FaceLandmarkObservation &face = faces->first();
        // The astronaut's face: about 90 px wide at its top-left (184, 84) in the 512 px original.
        EXPECT_NEAR(face.x, 184.0 / 512, 0.03) << side;
        // The face's lower edge is at 84 + 90 = 174 from the top, hence 1 - 174/512. The tolerance
        // of 0.03 is about 15 px at the original size.
        EXPECT_NEAR(face.y, 1 - 174.0 / 512, 0.03) << side;
        EXPECT_NEAR(face.w, 90.0 / 512, 0.03) << side;
        EXPECT_NEAR(face.h, 90.0 / 512, 0.03) << side;
        EXPECT_GE(face.confidence, 0.7f);
        ASSERT_TRUE(face.yaw && face.pitch);
        EXPECT_LT(std::abs(*face.yaw), 0.36);
        EXPECT_LT(std::abs(*face.pitch), 0.36);
        ASSERT_TRUE(face.landmarks);
        // The contours are optional and are dereferenced below, so a missing one has to end the
        // test here.
        ASSERT_TRUE(face.landmarks->leftEye && face.landmarks->rightEye && face.landmarks->innerLips);
        EXPECT_EQ(face.landmarks->innerLips->size(), 8);
        // Eyes in the upper half of the box, the image-left eye on the left.
        for (const QPointF &p : *face.landmarks->leftEye) {
            EXPECT_GT(p.y(), 0.5);
            EXPECT_LT(p.x(), 0.5);
        }
        for (const QPointF &p : *face.landmarks->rightEye)
            EXPECT_GT(p.x(), 0.5);
        // Landmark points are fractions of the face box with y upwards, so the mouth belongs in
        // the lower part.
        for (const QPointF &p : *face.landmarks->innerLips)
            EXPECT_LT(p.y(), 0.4);
    }
}

TEST(FaceLandmarkDetector, AFrameWithoutFacesGivesAnEmptyList)
{
    QImage blank(640, 480, QImage::Format_RGB32);
    blank.fill(QColor(120, 130, 140));
    // The 3 × 2 image is never filled; its pixels are undefined, and the result must be empty
    // whatever they hold.
    for (const QImage &image :
        { fixture(QStringLiteral("no-faces.jpg")), blank, QImage(3, 2, QImage::Format_RGB32) }) {
        const auto faces = detector().detect(image);
        ASSERT_TRUE(faces);
        EXPECT_TRUE(faces->isEmpty());
    }
    // A null image is a failed request, unlike the frames above, which were searched and held
    // nothing.
    EXPECT_FALSE(detector().detect(QImage()));
}

TEST(FaceLandmarkDetector, FindsSmallFacesOfAGroupAndACrowdAndNothingElse)
{
    // The group frames hold one person's faces of 48 to 80 px, the crowd frames several people's faces of
    // 40 to 70 px on busy backgrounds; the least a frame must find, of all its faces.
    const struct {
        const char *truth;
        int missedAtMost;
    } sets[] = { { "group-small-faces.json", 1 }, { "crowd-small-faces.json", 0 } };
    for (const auto &set : sets) {
        QFile truthFile(QStringLiteral(SV_FIXTURES_DIR "/faces/") + QLatin1String(set.truth));
        ASSERT_TRUE(truthFile.open(QIODevice::ReadOnly)) << set.truth;
        const QJsonObject truth = QJsonDocument::fromJson(truthFile.readAll()).object();
        ASSERT_FALSE(truth.isEmpty()) << set.truth;
        // The truth file maps each picture's name to its faces, each an array of left, top, width
        // and height in pixels.
        for (const QString &name : truth.keys()) {
            const QImage image = fixture(name);
            const auto faces = detector().detect(image);
            ASSERT_TRUE(faces);
            int found = 0;
            for (const QJsonValue &value : truth.value(name).toArray()) {
                const QJsonArray b = value.toArray();
                const QRectF expected(b[0].toDouble(), b[1].toDouble(), b[2].toDouble(), b[3].toDouble());
                // Adds 1 for a true face that some detection overlaps by at least 0.4. Counting
                // goes over the true faces, so two detections on the same face add no more than
                // one.
                found += std::any_of(faces->begin(), faces->end(),
                    [&](const auto &f) { return iou(pixels(f, image.size()), expected) >= 0.4; });
            }
            const auto expected = truth.value(name).toArray().size();
            EXPECT_GE(found, expected - set.missedAtMost) << name.toStdString();
            // Together with the lower bound this limits false faces: a crowd frame must match
            // every true face and may return no more boxes than there are faces.
            EXPECT_LE(faces->size(), expected) << name.toStdString();
        }
    }
}

TEST(FaceLandmarkDetector, GivesTheSameAnswerOnManyThreadsAtOnce)
{
    const QImage image = fixture(QStringLiteral("astronaut.jpg"));
    const auto expected = detector().detect(image);
    ASSERT_TRUE(expected);
    std::vector<std::future<std::optional<QList<FaceLandmarkObservation>>>> runs;
    // The async policy makes each call run on its own thread; the default policy could defer the
    // calls until get() and run them one after another.
    for (int i = 0; i < 4; ++i)
        runs.push_back(std::async(std::launch::async, [&] { return detector().detect(image); }));
    for (auto &run : runs)
        EXPECT_EQ(run.get(), expected);
}

TEST(FaceLandmarkDetector, AMissingOrUnreadableModelFailsTheRequestAndIsNamedAtStart)
{
    const UnusableModelFiles unusable;
    const QImage image = fixture(QStringLiteral("astronaut.jpg"));
    for (const QString &path : unusable.paths()) {
        // Building a detector on an unusable path still gives an object; the failure shows when a
        // picture is searched, as no value.
        EXPECT_FALSE(FaceLandmarks::makeDetector(path)->detect(image)) << path.toStdString();
        const auto problem = FaceLandmarks::checkModel(path);
        ASSERT_TRUE(problem);
        EXPECT_TRUE(problem->contains(path)) << problem->toStdString();
    }
    EXPECT_EQ(FaceLandmarks::checkModel(), std::nullopt);
}

TEST(FaceLandmarkDetector, CommittedDetectorModelIsDlibsOwn)
{
    const QString name = QString::fromLatin1(FaceLandmarks::detectorModelName);
    QFile committed(QStringLiteral(SV_SOURCE_DIR "/models/") + name);
    ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
    const QByteArray dlibs = FaceLandmarks::builtInDetectorModel();
    if (committed.readAll() != dlibs) {
        QFile current(QDir::temp().filePath(name));
        ASSERT_TRUE(current.open(QIODevice::WriteOnly));
        // On a mismatch the expected bytes are left in the temporary directory, where the failure
        // message points, so they can be compared with the committed file or take its place.
        current.write(dlibs);
        FAIL() << "models/" << name.toStdString() << " is not this dlib's detector; its bytes are in "
               << current.fileName().toStdString();
    }
    // A SHA-256 digest has 64 hex digits. Checking the length first keeps two empty strings from
    // passing as a match.
    ASSERT_EQ(readmeSha256(name).size(), 64);
    EXPECT_EQ(modelSha256(name), readmeSha256(name));
}

} // namespace
