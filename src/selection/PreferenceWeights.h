#pragma once

#include <array>
#include <optional>

struct Photo;
struct WeddingJob;

// What the photographer's own swaps say they favour: three features of a photo, and the mean of the
// chosen photos' features less those of the photos they were chosen over. Pure; any thread may call
// these on its own copy of a job.

// A photo's features, in this order: its main subject's detail (or, without one, its sharpness) over
// 40, within 0 to 1 and 0 when not a number; its tallest face's height, at most 1 (0 without faces);
// 1 for a black-and-white frame, else 0.
std::array<double, 3> preferenceFeatures(const Photo &photo);

// The learned weights, one per feature: absent unless the stored rules use the swaps and at least one
// stored swap names two photos of the job (the first record of a path listed twice). Every swap counts,
// a repeated one as often as it is stored.
std::optional<std::array<double, 3>> preferenceWeights(const WeddingJob &job);
