/*
 * Derives simple verdicts and ratios from the measurements stored in a photo record. The functions
 * don't depend on each other, and those returning an optional give none where the record lacks
 * what they need.
 */
#include "model/PhotoTraits.h"

#include "model/Photo.h"

#include <algorithm>

std::optional<FrameDirection> frameDirection(const Photo &photo)
{
    if (photo.width <= 0 || photo.height <= 0)
        return std::nullopt;
    // Doubles keep the fraction in the division below; with ints, 1012 / 1000 would be 1 and pass
    // for square.
    const double longer = std::max(photo.width, photo.height);
    const double shorter = std::min(photo.width, photo.height);
    if (longer / shorter - 1 < 0.012)
        return FrameDirection::square;
    return photo.height >= photo.width ? FrameDirection::portrait : FrameDirection::landscape;
}

double aspect(const Photo &photo)
{
    return double(photo.width) / double(std::max(photo.height, 1));
}

std::optional<PhotoColor> imageColor(const Photo &photo)
{
    if (photo.error || photo.blocks.isEmpty())
        return std::nullopt;
    return photo.monochrome ? PhotoColor::monochrome : PhotoColor::color;
}

bool nearlyBlank(const Photo &photo)
{
    return photo.clipped > 0.995 && photo.sharpness < 0.4;
}

bool blurred(const Photo &photo)
{
    // An animal without a measured detail doesn't count as sharp, so the frame's own sharpness
    // then decides.
    const auto sharpAnimal
        = [](const AnimalSubject &animal) { return animal.detail && *animal.detail >= 16; };
    if (photo.animals && std::any_of(photo.animals->begin(), photo.animals->end(), sharpAnimal))
        return false;
    return photo.sharpness < 2.1;
}
