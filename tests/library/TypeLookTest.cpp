#include "LookVision.h"

#include "library/TypeRecognitionInternal.h"
#include "model/GenreRecognition.h"
#include "platform/vision/ObjectDecoding.h"
#include "platform/vision/ObjectLabels.h"
#include "platform/vision/OnDeviceVision.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace GenreRecognition;
using T = ShootingType;

namespace {

QString text(const SampleLook &look)
{
    return QStringLiteral("%1 %2").arg(
        look.readable ? "readable" : "unreadable", look.type ? rawValue(*look.type) : QStringLiteral("none"));
}

ClassificationObservation label(const char *identifier, float confidence)
{
    return { QString::fromUtf8(identifier), confidence };
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A product shot: a dark object in the middle of a plain background, any size (it is stretched).
QImage productOn(QColor background, QSize size = { 320, 200 })
{
    QImage image = filled(size, background);
    QPainter painter(&image);
    painter.fillRect(
        QRectF(size.width() * 0.3, size.height() * 0.25, size.width() * 0.4, size.height() * 0.5),
        QColor(40, 60, 90));
    return image;
}

// A 32 × 32 picture, white with `grey` border pixels made grey and `dark` pixels of the inner square
// made dark, so that each count can be set to the pixel.
QImage countedPixels(int grey, int dark)
{
    QImage image = filled({ 32, 32 }, Qt::white);
    for (int y = 0, n = 0; y < 32 && n < grey; ++y) {
        for (int x = 0; x < 32 && n < grey; ++x) {
            if (x < 4 || y < 4 || x > 27 || y > 27) {
                image.setPixel(x, y, qRgb(200, 200, 200));
                ++n;
            }
        }
    }
    for (int i = 0; i < dark; ++i)
        image.setPixel(4 + i % 24, 4 + i / 24, qRgb(30, 30, 30));
    return image;
}

QString fixture(const char *relativePath)
{
    return QStringLiteral(SV_FIXTURES_DIR "/") + QString::fromUtf8(relativePath);
}

} // namespace

TEST(TypeLook, LabelsAreSplitTrimmedLowerCasedAndJoinedWithUnderscores)
{
    const QList<Label> labels = labelsOf({ label("bride, groom", 0.9f), label("Wedding Cake", 0.5f),
        label(" \tDog\r\n", 0.4f), label(",,cat,", 0.3f) });
    const QList<Label> expected = { { "bride", 0.9f }, { "groom", 0.9f }, { "wedding_cake", 0.5f },
        { "dog", 0.4f }, { "cat", 0.3f } };
    EXPECT_EQ(labels, expected);

    std::vector<ClassificationObservation> many(12, label("rock", 0.9f));
    many.push_back(label("dog", 0.95f));
    EXPECT_EQ(labelsOf(many).size(), 12); // the thirteenth observation is never read
}

TEST(TypeLook, LabelRulesWithInclusiveSinglePrecisionThresholds)
{
    const float nan = std::nanf("");
    const struct {
        std::vector<ClassificationObservation> labels;
        std::optional<ShootingType> expected;
    } cases[] = {
        { { label("dog", 0.7f) }, T::animal },
        { { label("dog", 0.6f) }, std::nullopt },
        { { label("dog", 0.68f) }, T::animal },
        { { label("goldfish", 0.68f) }, T::animal },
        { { label("starling", 0.68f) }, T::animal },
        { { label("starling", 0.679f) }, std::nullopt },
        { { label("bride", 0.64f) }, T::wedding },
        { { label("Wedding Cake", 0.64f) }, T::wedding },
        { { label("bridesmaid", 0.639f) }, std::nullopt },
        { { label("rose", 0.7f) }, T::plant },
        { { label("moss", 0.7f) }, T::plant },
        { { label("cactus", 0.699f) }, std::nullopt },
        { { label("concert", 0.74f) }, T::event },
        { { label("conference", 0.739f) }, std::nullopt },
        { { label("baby", 0.84f) }, T::child },
        { { label("child", 0.839f) }, std::nullopt },
        { { label("dog", nan) }, std::nullopt }, // NaN is below every threshold
        { { label("table", 0.99f) }, std::nullopt },
        // Several types: the top wins only by 0.12 or more.
        { { label("bride", 0.9f), label("dog", 0.8f) }, std::nullopt },
        { { label("bride", 0.9f), label("dog", 0.7f) }, T::wedding },
        { { label("bride", 0.9f), label("dog", 0.78f) }, T::wedding },
        { { label("bride", 0.89f), label("dog", 0.78f) }, std::nullopt },
        // A type's score is its best label: cat 0.9 lifts animal above bride 0.8, by too little.
        { { label("dog", 0.7f), label("bride", 0.8f), label("cat", 0.9f) }, std::nullopt },
        { { label("bride, dog", 0.9f) }, std::nullopt }, // one observation, two labels, a tie
        { { label("bride", 0.3f), label("dog", 0.69f) }, T::animal },
    };
    const QImage grey = filled({ 64, 48 }, QColor(128, 128, 128));
    for (const auto &c : cases) {
        LookVision vision;
        vision.labels = c.labels;
        const SampleLook look = lookAt(grey, vision);
        EXPECT_EQ(text(look), text({ true, c.expected })) << c.labels.front().identifier.toStdString();
        if (c.expected) { // a label vote decides without the faces
            EXPECT_EQ(vision.faceCalls, 0);
        }
    }
}

TEST(TypeLook, MerchandiseOnAWhiteBackdropIsAProductShot)
{
    const struct {
        const char *name;
        std::vector<ClassificationObservation> labels;
        QImage image;
        std::optional<ShootingType> expected;
    } cases[] = {
        { "bottle on white", { label("bottle", 0.8f) }, productOn(Qt::white), T::commerce },
        { "at the threshold", { label("Cardboard Box", 0.65f) }, productOn(Qt::white), T::commerce },
        { "below it", { label("bottle", 0.649f) }, productOn(Qt::white), std::nullopt },
        { "on grey", { label("bottle", 0.8f) }, productOn(QColor(180, 180, 180)), std::nullopt },
        { "on blue", { label("bottle", 0.8f) }, productOn(QColor(200, 225, 255)), std::nullopt },
        // A scored type goes first, even on a white backdrop.
        { "with a dog", { label("bottle", 0.9f), label("dog", 0.7f) }, productOn(Qt::white), T::animal },
    };
    for (const auto &c : cases) {
        LookVision vision;
        vision.labels = c.labels;
        EXPECT_EQ(text(lookAt(c.image, vision)), text({ true, c.expected })) << c.name;
    }
}

TEST(TypeLook, OneOrTwoLargeCentredFacesMakeAPortrait)
{
    // Widths of 0.25 put a centre exactly on 0.16 or 0.84.
    const struct {
        const char *name;
        std::optional<QList<FaceLandmarkObservation>> faces;
        bool portrait;
    } cases[] = {
        { "two faces", QList { faceCentredAt(0.3, 0.2, 0.3), faceCentredAt(0.7, 0.2, 0.3) }, true },
        { "three faces",
            QList {
                faceCentredAt(0.3, 0.2, 0.3), faceCentredAt(0.5, 0.2, 0.3), faceCentredAt(0.7, 0.2, 0.3) },
            false },
        { "off centre", QList { faceCentredAt(0.9, 0.2, 0.3) }, false },
        { "one small of two", QList { faceCentredAt(0.3, 0.2, 0.3), faceCentredAt(0.7, 0.1, 0.3) }, false },
        { "at the smallest", QList { faceCentredAt(0.5, 0.16, 0.22) }, true },
        { "too narrow", QList { faceCentredAt(0.5, 0.159, 0.3) }, false },
        { "too low", QList { faceCentredAt(0.5, 0.2, 0.219) }, false },
        { "left edge", QList { faceCentredAt(0.16, 0.25, 0.3) }, true },
        { "right edge", QList { faceCentredAt(0.84, 0.25, 0.3) }, true },
        { "past the left", QList { faceCentredAt(0.159, 0.25, 0.3) }, false },
        { "past the right", QList { faceCentredAt(0.841, 0.25, 0.3) }, false },
        { "no face", QList<FaceLandmarkObservation> {}, false },
        { "failed request", std::nullopt, false },
    };
    const QImage grey = filled({ 64, 48 }, QColor(128, 128, 128));
    for (const auto &c : cases) {
        EXPECT_EQ(closePortrait(c.faces), c.portrait) << c.name;
        LookVision vision;
        vision.faces = c.faces;
        const SampleLook look = lookAt(grey, vision);
        EXPECT_EQ(text(look), text({ true, c.portrait ? std::optional(T::portrait) : std::nullopt }))
            << c.name;
    }
}

TEST(TypeLook, AFailedClassificationIsUnreadable)
{
    LookVision vision;
    vision.labels = std::nullopt;
    vision.faces = QList { faceCentredAt(0.5, 0.3, 0.4) };
    EXPECT_EQ(text(lookAt(filled({ 64, 48 }, Qt::gray), vision)), text({ false, std::nullopt }));
    EXPECT_EQ(vision.faceCalls, 0);
}

TEST(TypeLook, WhiteStudioBackdrop)
{
    EXPECT_TRUE(hasWhiteStudioBackdrop(productOn(Qt::white)));
    EXPECT_TRUE(hasWhiteStudioBackdrop(productOn(Qt::white, { 200, 900 })));
    EXPECT_FALSE(hasWhiteStudioBackdrop(productOn(QColor(200, 200, 200))));
    EXPECT_TRUE(hasWhiteStudioBackdrop(productOn(QColor(230, 232, 236)))); // near-white and colourless
    EXPECT_FALSE(hasWhiteStudioBackdrop(productOn(QColor(255, 242, 228)))); // light, but warm
    EXPECT_FALSE(hasWhiteStudioBackdrop(filled({ 300, 300 }, Qt::white))); // nothing on it
    EXPECT_FALSE(hasWhiteStudioBackdrop(QImage()));

    // 448 border pixels: 408 white is 91.07 %, 407 is 90.85 %. 70 object pixels are needed.
    EXPECT_TRUE(hasWhiteStudioBackdrop(countedPixels(40, 70)));
    EXPECT_FALSE(hasWhiteStudioBackdrop(countedPixels(41, 70)));
    EXPECT_FALSE(hasWhiteStudioBackdrop(countedPixels(40, 69)));
}

TEST(TypeLook, RealPicturesThroughTheOnDeviceVision)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString empty = folder.filePath(QStringLiteral("empty.jpg"));
    QFile(empty).open(QIODevice::WriteOnly);

    const struct {
        QString path;
        SampleLook expected;
    } cases[] = {
        { fixture("vision/astronaut-close.jpg"), { true, T::portrait } },
        // Known miss: in the half-length portrait the face box is 0.19 of the height, under 0.22.
        { fixture("faces/astronaut.jpg"), { true, std::nullopt } },
        { fixture("vision/rocket.jpg"), { true, std::nullopt } },
        { fixture("vision/coffee.jpg"), { true, std::nullopt } },
        { fixture("vision/building.jpg"), { true, std::nullopt } },
        // The object detector scores the grey dog 0.70, above the animal cut of 0.68, and the ginger dog
        // 0.61, below it: no vote, and no close portrait either.
        { fixture("vision/dog-grey.jpg"), { true, T::animal } },
        { fixture("vision/dog-ginger.jpg"), { true, std::nullopt } },
        { empty, { false, std::nullopt } },
        { folder.filePath(QStringLiteral("missing.jpg")), { false, std::nullopt } },
    };
    const OnDeviceVision vision;
    for (const auto &c : cases)
        EXPECT_EQ(text(visualType(QUrl::fromLocalFile(c.path), vision)), text(c.expected))
            << c.path.toStdString();
}

TEST(TypeLook, ObjectClassesPassedThroughUnderTheirOwnNamesAreInNoLabelSet)
{
    // An object class keeps its own name only where the rules have no label for it; where they name
    // the same thing (a potted plant is a decorative plant, a handbag a purse), the identifier is theirs.
    const QList<const QSet<QString> *> sets = { &dogLabels(), &catLabels(), &petLabels(), &birdLabels(),
        &animalLabels(), &flowerLabels(), &plantLabels(), &merchandiseLabels() };
    const QSet<QString> deliberately = { "dog", "cat", "bird", "horse", "sheep", "cow", "elephant", "bear",
        "zebra", "giraffe", "decorative_plant", "purse", "backpack", "bottle" };
    for (int c = 0; c < ObjectDecoding::classCount; ++c) {
        const QString id = ObjectLabels::identifier(c);
        const bool inSomeSet
            = std::any_of(sets.begin(), sets.end(), [&](const auto *set) { return set->contains(id); });
        EXPECT_EQ(inSomeSet, deliberately.contains(id)) << id.toStdString();
    }
}
