#pragma once

#include <QImage>

#include <optional>
#include <vector>

// Our stand-in for an image feature print of one face crop: a texture descriptor of the face that stays
// close for two photos of one person in one shoot and moves apart for different people.
//
// The crop is the face box cut out of a picture (top-left origin, any size; a dlib-style box from brow to
// chin). It is normalised to a square grey chip, its contrast equalised, and described by histograms of
// uniform local binary patterns over a grid of cells plus a histogram of oriented gradients, each part
// square-rooted and L2-normalised.
//
// Distance units: scaled so that the people-group thresholds keep their meaning (two crops of one person
// in one shoot fall at or below about 0.36, different people above it; calibrated on real faces, see the
// tests). The distance is symmetric, 0 for identical prints.
//
// Thread contract: pure functions over values; safe from any number of threads at once.
struct FacePrint {
    std::vector<float> values;

    bool operator==(const FacePrint &) const = default;
};

namespace FacePrints {

// The print of a face crop; absent for a null image or a crop smaller than 16 pixels on a side.
std::optional<FacePrint> compute(const QImage &faceCrop);

// The distance between two prints; absent when either is empty or their lengths differ.
std::optional<float> distance(const FacePrint &a, const FacePrint &b);

} // namespace FacePrints
