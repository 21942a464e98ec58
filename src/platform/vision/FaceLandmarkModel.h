#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The face-landmark model as dlib stores a shape predictor (`dlib::serialize`, format version 1), held
// in plain arrays. The predictor starts from a mean shape and refines it in stages: each stage reads the
// image at pixels placed relative to the current shape, walks every tree of its forest on differences of
// those pixels, and adds the leaf each tree ends in to the shape.
//
// Shapes are x, y pairs (point after point) in the face box's unit square. A read model is consistent:
// every index in it points inside the arrays it indexes, so the predictor can use it without checks.
//
// Thread contract: a value type; `read` and `parse` may run on any number of threads at once.
struct FaceLandmarkModel {
    // A tree's inner node: the walk goes to the left child when pixel `first` minus pixel `second` is
    // greater than `threshold`, else to the right one.
    struct Split {
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        float threshold = 0;
    };

    // A full binary tree: `splitCount` inner nodes in breadth-first order (children of node i at 2i + 1
    // and 2i + 2) and splitCount + 1 leaves, each a shape offset.
    struct Tree {
        std::uint32_t firstSplit = 0; // into the stage's `splits`
        std::uint32_t splitCount = 0;
        std::uint32_t firstLeaf = 0; // into the stage's `leaves`, in shapes
    };

    struct Stage {
        std::vector<Tree> trees;
        std::vector<Split> splits;
        std::vector<float> leaves; // one shape (`initialShape.size()` values) per leaf
        // Per pixel the stage reads: the point of the mean shape it is placed from, and its x, y offset
        // from that point.
        std::vector<std::uint32_t> anchors;
        std::vector<float> deltas;
    };

    std::vector<float> initialShape;
    std::vector<Stage> stages;

    std::size_t pointCount() const { return initialShape.size() / 2; }

    // The model in `bytes`; absent unless they begin with a whole, consistent model (a truncated or
    // corrupt stream, another format version, or values in dlib's old text encoding). Bytes after the
    // model are ignored, as dlib ignores them.
    static std::optional<FaceLandmarkModel> parse(std::span<const unsigned char> bytes);

    // The model in the file at `path`; absent when the file cannot be read or holds no model (`parse`).
    static std::optional<FaceLandmarkModel> read(const QString &path);
};
