/*
 * Turns the JPEG face crops of the fixtures folder into prints and checks how far apart the prints
 * lie, measured against one threshold. Who a crop shows is read from its file name, so the names
 * are the ground truth for both the nearest-crop test and the different-people test. Tests that
 * need crops load and compute them afresh, so no state passes between them.
 */
#include "platform/vision/FacePrint.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The grouping's threshold for "same person".
constexpr float samePerson = 0.36f;

struct Crop {
    QString person;
    QString file;
    FacePrint print;
};

QList<Crop> calibrationCrops()
{
    QList<Crop> crops;
    const QDir dir(QStringLiteral(SV_FIXTURES_DIR "/faceprints"));
    for (const QString &file : dir.entryList({ QStringLiteral("*.jpg") }, QDir::Files, QDir::Name)) {
        const QImage image(dir.filePath(file));
        const auto print = FacePrints::compute(image);
        // A crop without a print is reported here and left out, so the remaining files are still
        // checked.
        EXPECT_TRUE(print) << file.toStdString();
        if (!print)
            continue;
        // Drops ".jpg", then a trailing number: "x-2.jpg" becomes "x-2" and then "x". A name that
        // does not end in a digit is the person as it stands.
        QString person = file.chopped(4);
        if (person.back().isDigit())
            person = person.left(person.lastIndexOf(QLatin1Char('-')));
        crops.append({ person, file, *print });
    }
    return crops;
}

} // namespace

// Each crop's nearest other crop shows the same person, close enough to join that person's group.
TEST(FacePrint, NearestCropIsTheSamePersonWithinTheGroupingThreshold)
{
    const QList<Crop> crops = calibrationCrops();
    ASSERT_EQ(crops.size(), 15);
    for (const Crop &crop : crops) {
        const Crop *nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        bool hasTwin = false;
        for (const Crop &other : crops) {
            if (&other == &crop)
                continue;
            // A person with a single crop has no right answer to find, so such crops serve only as
            // wrong candidates for the others and are skipped below.
            hasTwin |= other.person == crop.person;
            const float d = *FacePrints::distance(crop.print, other.print);
            if (d < best) {
                best = d;
                nearest = &other;
            }
        }
        if (!hasTwin)
            continue;
        EXPECT_EQ(nearest->person, crop.person)
            << crop.file.toStdString() << " -> " << nearest->file.toStdString();
        EXPECT_LE(best, samePerson) << crop.file.toStdString();
    }
}

// Photographs of different real people never fall within the threshold (the two animated characters
// are a known near miss, see the fixtures' README).
TEST(FacePrint, DifferentRealPeopleLieBeyondTheThreshold)
{
    const QList<Crop> crops = calibrationCrops();
    for (const Crop &a : crops) {
        for (const Crop &b : crops) {
            // Equal names also cover a crop compared with itself, whose distance of 0 would fail
            // the check.
            if (a.person == b.person || a.person.startsWith(QLatin1String("animated"))
                || b.person.startsWith(QLatin1String("animated")))
                continue;
            EXPECT_GT(*FacePrints::distance(a.print, b.print), samePerson)
                << a.file.toStdString() << " vs " << b.file.toStdString();
        }
    }
}

TEST(FacePrint, DistanceIsSymmetricAndZeroForOneCrop)
{
    const QList<Crop> crops = calibrationCrops();
    ASSERT_GE(crops.size(), 2);
    EXPECT_FLOAT_EQ(*FacePrints::distance(crops[0].print, crops[0].print), 0.0f);
    EXPECT_FLOAT_EQ(*FacePrints::distance(crops[0].print, crops[1].print),
        *FacePrints::distance(crops[1].print, crops[0].print));
}

TEST(FacePrint, NoPrintOrDistanceForUnusableInput)
{
    EXPECT_FALSE(FacePrints::compute(QImage()));
    // Only the width is small here: 15 pixels against a height of 40.
    QImage tiny(15, 40, QImage::Format_RGB32);
    tiny.fill(Qt::gray);
    EXPECT_FALSE(FacePrints::compute(tiny));
    EXPECT_FALSE(FacePrints::distance(FacePrint {}, FacePrint {}));
    // The prints hold one and two values, so they have no common length to compare over.
    EXPECT_FALSE(FacePrints::distance(FacePrint { { 1.0f } }, FacePrint { { 1.0f, 0.0f } }));
}
