/*
 * Fills ImageProperties by hand, without picture files, and checks the three values derived from
 * them: capture time, camera text and upright size. Each test walks a table of cases and starts
 * every case from a fresh ImageProperties, so a field set for one can't leak into the next. A
 * stored value may be absent, text, a number or other data, and the tables pin down what happens
 * when it isn't text.
 */
#include "scan/ReadMetadata.h"

#include <gtest/gtest.h>

namespace {

PropertyValue text(const char *t)
{
    return QString::fromUtf8(t);
}

} // namespace

TEST(ReadMetadata, CaptureTimeFromExifOrTiffDatePlusSubseconds)
{
    struct Case {
        const char *name;
        std::optional<PropertyValue> original, subseconds, tiffDate;
        std::optional<double> captured;
    };
    // Seconds since 2001-01-01 UTC: 8538 days * 86400, plus 50607 for 14:03:27.
    const double may18 = 737733807.0;
    // A bad sub-second value costs only the fraction, but an Exif date that is present and
    // unusable gives no time at all, even beside a good TIFF date.
    const Case cases[] = {
        { "Exif date", text("2024:05:18 14:03:27"), {}, {}, may18 },
        { "sub-seconds 5", text("2024:05:18 14:03:27"), text("5"), {}, may18 + 0.5 },
        { "sub-seconds 050", text("2024:05:18 14:03:27"), text("050"), {}, may18 + 0.05 },
        { "sub-seconds with a space", text("2024:05:18 14:03:27"), text("5 "), {}, may18 },
        { "sub-seconds as a number", text("2024:05:18 14:03:27"), 5.0, {}, may18 },
        { "Exif date before the TIFF date", text("2024:05:18 14:03:27"), {}, text("2020:01:01 00:00:00"),
            may18 },
        { "TIFF date alone", {}, text("5"), text("2024:05:18 14:03:27"), may18 + 0.5 },
        { "Exif date stored as a number hides the TIFF date", 20240518.0, text("5"),
            text("2024:05:18 14:03:27"), std::nullopt },
        { "Exif date of other data", OtherValue {}, {}, text("2024:05:18 14:03:27"), std::nullopt },
        { "unreadable date text", text("yesterday"), text("5"), {}, std::nullopt },
        { "no date", {}, text("5"), {}, std::nullopt },
    };
    for (const Case &c : cases) {
        ImageProperties p;
        p.exif.dateTimeOriginal = c.original;
        p.exif.subsecTimeOriginal = c.subseconds;
        p.tiff.dateTime = c.tiffDate;
        EXPECT_EQ(Intake::captureTime(p), c.captured) << c.name;
    }
}

TEST(ReadMetadata, CameraJoinsModelAndSerialPresentAsText)
{
    struct Case {
        std::optional<PropertyValue> model, serial;
        const char *camera;
    };
    // Empty text counts as present and still brings its separator: " X-T4 " + " " + "" ends in two
    // spaces. A serial stored as a number is left out.
    const Case cases[] = {
        { text("X-T4"), text("12345"), "X-T4 12345" },
        { text("X-T4"), {}, "X-T4" },
        { {}, text("12345"), "12345" },
        { {}, {}, "" },
        { text(" X-T4 "), text(""), " X-T4  " }, // kept as stored
        { text("X-T4"), 12345.0, "X-T4" },
    };
    for (const Case &c : cases) {
        ImageProperties p;
        p.tiff.model = c.model;
        p.exif.bodySerialNumber = c.serial;
        EXPECT_EQ(Intake::cameraText(p), QString::fromUtf8(c.camera)) << c.camera;
    }
}

TEST(ReadMetadata, UprightSizeTurnsOnlyTheStoredSize)
{
    struct Case {
        std::optional<int> width, height, orientation;
        QSize decoded, upright;
    };
    // Orientations 6 and 8 are quarter turns and swap 6000 x 4000; 3 is a half turn and keeps it.
    const Case cases[] = {
        { 6000, 4000, 6, { 1280, 853 }, { 4000, 6000 } },
        { 6000, 4000, 8, { 1280, 853 }, { 4000, 6000 } },
        { 6000, 4000, 3, { 1280, 853 }, { 6000, 4000 } },
        { 6000, 4000, {}, { 1280, 853 }, { 6000, 4000 } },
        // Without a stored size the decoded picture counts, and it is upright already.
        { {}, {}, 6, { 853, 1280 }, { 853, 1280 } },
    };
    for (const Case &c : cases) {
        ImageProperties p;
        p.pixelWidth = c.width;
        p.pixelHeight = c.height;
        p.orientation = c.orientation;
        EXPECT_EQ(Intake::uprightSize(p, c.decoded), c.upright) << c.orientation.value_or(0);
    }
}
