// dlib's frontal face detector over a grey picture held elsewhere. This file is compiled twice (see
// FaceHogKernel.h): SV_FACE_HOG_SEARCH and SV_FACE_HOG_PREPARE name its two entries in each copy. It
// includes dlib and the standard library only.
#include "platform/vision/FaceHogKernel.h"

#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>

#include <vector>

namespace {

// A read-only view of the caller's pixels in dlib's generic image interface, so that the full-size
// picture is not copied.
struct GreyView {
    const unsigned char *pixels;
    long width;
    long height;
    long stride;
};

const void *image_data(const GreyView &view)
{
    return view.pixels;
}
long width_step(const GreyView &view)
{
    return view.stride;
}
long num_rows(const GreyView &view)
{
    return view.height;
}
long num_columns(const GreyView &view)
{
    return view.width;
}

} // namespace

namespace dlib {
template <> struct image_traits<GreyView> {
    typedef unsigned char pixel_type;
};
} // namespace dlib

namespace {

// The detector, made once per process. dlib ships it compressed inside its header, and unpacking it takes
// a third of a second, which a scan's first photo waited for; the same bytes uncompressed are one of our
// model files (checked against dlib's by a test), read in a few milliseconds. Should that file be missing
// or unreadable, dlib's own copy serves: the detector cannot fail to load.
const dlib::frontal_face_detector &prototype(const char *detectorFile)
{
    static const dlib::frontal_face_detector made = [detectorFile] {
        dlib::frontal_face_detector detector;
        try {
            dlib::deserialize(detectorFile) >> detector;
        } catch (...) {
            detector = dlib::get_frontal_face_detector();
        }
        return detector;
    }();
    return made;
}

// The detector keeps scratch state while it runs, so each thread searches with its own copy.
dlib::frontal_face_detector &threadDetector(const char *detectorFile)
{
    thread_local dlib::frontal_face_detector detector = prototype(detectorFile);
    return detector;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int SV_FACE_HOG_SEARCH(const char *detectorFile,
    const unsigned char *pixels, long width, long height, long stride, double threshold, SvFaceHogFound found,
    void *context)
{
    std::vector<dlib::rect_detection> detections;
    try {
        threadDetector(detectorFile)(GreyView { pixels, width, height, stride }, detections, threshold);
    } catch (...) {
        return 1;
    }
    for (const dlib::rect_detection &d : detections) {
        found(context, d.rect.left(), d.rect.top(), long(d.rect.width()), long(d.rect.height()),
            d.detection_confidence);
    }
    return 0;
}

extern "C" __attribute__((visibility("default"))) void SV_FACE_HOG_PREPARE(const char *detectorFile)
{
    prototype(detectorFile);
}
