#include "platform/vision/FaceHogSearch.h"

#include "platform/vision/FaceHogKernel.h"
#include "platform/vision/FaceLandmarkDetector.h"
#include "platform/vision/ModelFiles.h"

#include <dlfcn.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace {

struct Entries {
    SvFaceHogSearch search = nullptr;
    SvFaceHogPrepare prepare = nullptr;
};

// A program that runs from the build tree uses the module the build made; an installed program only the
// installed one, so that it never loads code from a folder that merely has its build's path.
const char *modulePath()
{
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string_view self(exe, length > 0 ? size_t(length) : 0);
    return self.starts_with(SV_BUILD_DIR "/") ? SV_FACE_HOG_AVX2_BUILT : SV_FACE_HOG_AVX2_INSTALLED;
}

// The module is opened only on a processor with AVX2 (the compiler's check includes the system's support
// for its registers), with its own symbols kept to itself (RTLD_LOCAL, and it exports only its two
// entries), and never closed.
Entries avx2Entries()
{
    if (!__builtin_cpu_supports("avx2"))
        return {};
    void *module = dlopen(modulePath(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return {};
    const Entries entries { reinterpret_cast<SvFaceHogSearch>(dlsym(module, "svFaceHogSearchAvx2")),
        reinterpret_cast<SvFaceHogPrepare>(dlsym(module, "svFaceHogPrepareAvx2")) };
    if (entries.search && entries.prepare)
        return entries;
    dlclose(module);
    return {};
}

const Entries &loadedAvx2()
{
    static const Entries entries = avx2Entries();
    return entries;
}

// dlib's frontal face detector among the model files.
const char *detectorFile()
{
    static const std::string path
        = ModelFiles::path(QString::fromLatin1(FaceLandmarks::detectorModelName)).toStdString();
    return path.c_str();
}

void collect(void *context, long left, long top, long width, long height, double score)
{
    static_cast<std::vector<FaceHogSearch::Hit> *>(context)->push_back({ left, top, width, height, score });
}

} // namespace

namespace FaceHogSearch {

Kernel chosen()
{
    return loadedAvx2().search ? Kernel::avx2 : Kernel::baseline;
}

std::vector<Hit> search(const cv::Mat &grey, double threshold, Kernel kernel)
{
    CV_Assert(grey.type() == CV_8UC1);
    const SvFaceHogSearch entry
        = kernel == Kernel::avx2 && loadedAvx2().search ? loadedAvx2().search : &svFaceHogSearchBaseline;
    std::vector<Hit> hits;
    if (entry(detectorFile(), grey.data, grey.cols, grey.rows, long(grey.step[0]), threshold, &collect, &hits)
        != 0)
        throw std::runtime_error("face search failed");
    return hits;
}

void prepare()
{
    if (chosen() == Kernel::avx2)
        loadedAvx2().prepare(detectorFile());
    else
        svFaceHogPrepareBaseline(detectorFile());
}

} // namespace FaceHogSearch
