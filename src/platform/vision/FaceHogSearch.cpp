#include "platform/vision/FaceHogSearch.h"

#include "platform/vision/FaceHogKernel.h"

#include <dlfcn.h>

#include <stdexcept>

namespace {

struct Entries {
    SvFaceHogSearch search = nullptr;
    SvFaceHogPrepare prepare = nullptr;
};

// The module is looked for where the program is installed, then where the build put it. It is opened
// only on a processor with AVX2 (the compiler's check includes the system's support for its registers),
// with its own symbols kept to itself (RTLD_LOCAL, and it exports only its two entries), and never
// closed.
Entries avx2Entries()
{
    if (!__builtin_cpu_supports("avx2"))
        return {};
    for (const char *path : { SV_FACE_HOG_AVX2_INSTALLED, SV_FACE_HOG_AVX2_BUILT }) {
        void *module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!module)
            continue;
        const Entries entries { reinterpret_cast<SvFaceHogSearch>(dlsym(module, "svFaceHogSearchAvx2")),
            reinterpret_cast<SvFaceHogPrepare>(dlsym(module, "svFaceHogPrepareAvx2")) };
        if (entries.search && entries.prepare)
            return entries;
        dlclose(module);
    }
    return {};
}

const Entries &loadedAvx2()
{
    static const Entries entries = avx2Entries();
    return entries;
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
    if (entry(grey.data, grey.cols, grey.rows, long(grey.step[0]), threshold, &collect, &hits) != 0)
        throw std::runtime_error("face search failed");
    return hits;
}

void prepare()
{
    if (chosen() == Kernel::avx2)
        loadedAvx2().prepare();
    else
        svFaceHogPrepareBaseline();
}

} // namespace FaceHogSearch
