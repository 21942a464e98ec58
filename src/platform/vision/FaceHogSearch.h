#pragma once

#include <opencv2/core.hpp>

#include <vector>

// dlib's HOG frontal face detector over an 8-bit grey picture. On a processor with AVX2 the search runs
// in a copy of the detector compiled for it (the module "sorvani-face-hog-avx2.so", about a quarter
// faster), loaded once and only after the processor was checked; everywhere else, or when the module is
// missing, in the copy compiled into this library. Both copies find the same boxes; a score may differ in
// its last float digits (the vector units sum in another order).
//
// Thread contract: any thread, any number at once; each thread searches with its own detector.
namespace FaceHogSearch {

struct Hit {
    // dlib's box in the searched picture's pixels, top-left origin.
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
    double score = 0;
};

enum class Kernel { baseline, avx2 };

// The kernel searches use: avx2 when the processor has it and its module loads.
Kernel chosen();

// Boxes scoring at least `threshold`, best first; throws std::runtime_error when the detector failed.
std::vector<Hit> search(const cv::Mat &grey, double threshold, Kernel kernel = chosen());

// Loads the module (when it is the one chosen) and unpacks the detector's model.
void prepare();

} // namespace FaceHogSearch
