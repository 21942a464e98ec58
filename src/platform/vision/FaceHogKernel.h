#pragma once

// The C entry of dlib's HOG face search, compiled twice: into this library for every processor, and into
// a module of its own for processors with AVX2 (see FaceHogSearch). Plain C types only cross it, so the
// two copies share no C++ type, template or inline function.

extern "C" {

// One detection in the searched picture's pixels: dlib's box (left, top, width, height; top-left origin)
// and its score.
typedef void (*SvFaceHogFound)(void *context, long left, long top, long width, long height, double score);

// Searches the 8-bit grey picture (rows `stride` bytes apart) for faces scoring at least `threshold`,
// calling `found` for each, best first. Returns 0, or 1 when the search threw (nothing was reported
// then). Any thread; each thread searches with its own copy of the detector. `detectorFile` is dlib's
// serialised frontal face detector; the first call of either entry reads it, once per process (dlib's
// built-in copy, unpacked, serves when it cannot be read).
typedef int (*SvFaceHogSearch)(const char *detectorFile, const unsigned char *pixels, long width, long height,
    long stride, double threshold, SvFaceHogFound found, void *context);

// Makes the detector, so that a first search does not wait for it. Any thread.
typedef void (*SvFaceHogPrepare)(const char *detectorFile);

int svFaceHogSearchBaseline(const char *detectorFile, const unsigned char *pixels, long width, long height,
    long stride, double threshold, SvFaceHogFound found, void *context);
void svFaceHogPrepareBaseline(const char *detectorFile);
}
