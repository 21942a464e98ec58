// The face-landmark model reader over arbitrary bytes: whatever it accepts, the predictor may index
// without checks.
#include "platform/vision/FaceLandmarkModel.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of exactly the input's size, so that a read past the end shows under AddressSanitizer.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto model = FaceLandmarkModel::parse(
        { reinterpret_cast<const unsigned char *>(bytes.constData()), std::size_t(bytes.size()) });
    if (!model)
        return 0;
    const std::size_t shape = model->initialShape.size();
    if (shape == 0 || shape % 2 != 0)
        __builtin_trap();
    for (const FaceLandmarkModel::Stage &stage : model->stages) {
        if (stage.deltas.size() != 2 * stage.anchors.size())
            __builtin_trap();
        for (const std::uint32_t anchor : stage.anchors) {
            if (anchor >= model->pointCount())
                __builtin_trap();
        }
        for (const FaceLandmarkModel::Tree &tree : stage.trees) {
            if (std::size_t(tree.firstSplit) + tree.splitCount > stage.splits.size()
                || (std::size_t(tree.firstLeaf) + tree.splitCount + 1) * shape > stage.leaves.size())
                __builtin_trap();
            for (std::uint32_t s = 0; s < tree.splitCount; ++s) {
                const FaceLandmarkModel::Split &split = stage.splits[tree.firstSplit + s];
                if (split.first >= stage.anchors.size() || split.second >= stage.anchors.size())
                    __builtin_trap();
            }
        }
    }
    return 0;
}
