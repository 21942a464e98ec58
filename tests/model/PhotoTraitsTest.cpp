/*
 * Pins the exact limits of small checks that read nothing but the photo's own fields: frame
 * direction, aspect, colour, near-blankness and blur. Most cases sit in pairs just on either side
 * of a limit, so a changed threshold or a swapped comparison shows up here.
 */
#include "model/PhotoTraits.h"
#include "model/Photo.h"

#include <gtest/gtest.h>

TEST(PhotoTraits, FrameDirection)
{
    // Sides that differ by 1.1 percent still count as square, and 1.2 percent is enough for a
    // direction. A zero or negative side gives no direction at all.
    const struct {
        int width;
        int height;
        std::optional<FrameDirection> direction;
    } cases[] = {
        { 1000, 1011, FrameDirection::square },
        { 1011, 1000, FrameDirection::square },
        { 1000, 1000, FrameDirection::square },
        { 1000, 1012, FrameDirection::portrait },
        { 1012, 1000, FrameDirection::landscape },
        { 0, 1000, std::nullopt },
        { 1000, -1, std::nullopt },
    };
    for (const auto &c : cases) {
        Photo photo;
        photo.width = c.width;
        photo.height = c.height;
        EXPECT_EQ(frameDirection(photo), c.direction) << c.width << " x " << c.height;
    }
}

TEST(PhotoTraits, AspectNeverDividesByZero)
{
    Photo photo;
    photo.width = 1200;
    photo.height = 800;
    EXPECT_EQ(aspect(photo), 1.5);
    photo.height = 0;
    // A height below 1 is treated as 1, so 1200 / 1 gives the width itself.
    EXPECT_EQ(aspect(photo), 1200.0);
    photo.height = -5;
    EXPECT_EQ(aspect(photo), 1200.0);
}

TEST(PhotoTraits, ImageColourNeedsAReadablePhotoWithBlocks)
{
    Photo photo;
    EXPECT_EQ(imageColor(photo), std::nullopt);
    photo.blocks = { 1, 2, 3 };
    EXPECT_EQ(imageColor(photo), PhotoColor::color);
    photo.monochrome = true;
    EXPECT_EQ(imageColor(photo), PhotoColor::monochrome);
    // The blocks and the monochrome mark are still set, so the error alone takes the colour away.
    photo.error = QStringLiteral("无法读取");
    EXPECT_EQ(imageColor(photo), std::nullopt);
}

TEST(PhotoTraits, NearlyBlankAndBlurred)
{
    Photo photo;
    // Both conditions must hold: clipping above 0.995 and sharpness below 0.4. At exactly 0.995
    // even a sharpness of 0 isn't enough.
    photo.clipped = 0.996;
    photo.sharpness = 0.39;
    EXPECT_TRUE(nearlyBlank(photo));
    photo.sharpness = 0.4;
    EXPECT_FALSE(nearlyBlank(photo));
    photo.clipped = 0.995;
    photo.sharpness = 0;
    EXPECT_FALSE(nearlyBlank(photo));

    // A frame below 2.1 is blurred unless at least one animal has a detail of 16 or more. An
    // animal without a measured detail doesn't help, but it doesn't hide a sharp one beside it
    // either.
    const struct {
        double sharpness;
        std::optional<QList<std::optional<double>>> animalDetails;
        bool blurred;
    } cases[] = {
        { 2.09, std::nullopt, true }, { 2.1, std::nullopt, false },
        { 1.0, QList<std::optional<double>> { 16.0 }, false },
        { 1.0, QList<std::optional<double>> { 15.9 }, true },
        { 1.0, QList<std::optional<double>> { std::nullopt, 3.0, 16.5 }, false },
        { 1.0, QList<std::optional<double>> { std::nullopt }, true },
        { 3.0, QList<std::optional<double>> { 2.0 }, false }, // a soft animal doesn't blur a sharp frame
    };
    for (const auto &c : cases) {
        photo.sharpness = c.sharpness;
        // The same photo serves every case, so animals left from the case before would change the
        // result.
        photo.animals.reset();
        if (c.animalDetails) {
            photo.animals.emplace();
            for (const std::optional<double> &detail : *c.animalDetails)
                photo.animals->append(AnimalSubject { .kind = "dog", .detail = detail });
        }
        EXPECT_EQ(blurred(photo), c.blurred) << c.sharpness;
    }
}
