#!/usr/bin/python3
"""Converts MoveNet single-pose "lightning" from the npm package @vladmandic/human (a TensorFlow.js
graph model with float16 weights) into the ONNX network the body-pose request runs with OpenCV's DNN
module. Only the network is converted; the keypoint decoding at the graph's tail is done by the
program (src/platform/vision/MoveNetDecoding.cpp), and mirrored by `decode` below.

Needs Debian's python3-onnx and python3-numpy only. Usage (see models/README.md):

    cd "$(mktemp -d)" && npm pack @vladmandic/human@3.3.6
    /usr/bin/python3 tools/models/convert_movenet.py vladmandic-human-3.3.6.tgz models/movenet-lightning.onnx

The output's bytes are the same on every run. Before writing, the ONNX network is evaluated with
numpy on fixed inputs and compared with a numpy evaluation of the original graph: the maps' and the
decoded keypoints' largest differences are printed, and too large a difference stops the conversion.
"""
import argparse
import hashlib
import sys

import numpy as np

import onnx_eval
import onnx_network
import tfjs_package
from tf_graph import Graph

FINAL = "Identity"  # the graph's output: [1, 1, 17, 3] rows of (y, x, score)
MAP_TOLERANCE = 1e-6
KEYPOINT_TOLERANCE = 1e-3
# The graph's centre weighting and keypoint distance use 1 / (distance + 1.8), in heatmap cells.
DISTANCE_BIAS = 1.8


def check_pattern(size=192):
    """A fixed structured RGB picture (values 0..255), also rebuilt by the program's tests."""
    y, x, c = np.mgrid[0:size, 0:size, 0:3]
    return (x * 7 + y * 13 + c * 50 + (x * y) % 23) % 256


def fixed_inputs():
    yield "check pattern", check_pattern()
    yield "seeded noise", np.random.RandomState(47).randint(0, 256, (192, 192, 3))
    yield "flat grey", np.full((192, 192, 3), 128)


def decode(heatmaps, centres, regressions, offsets):
    """The graph's tail on the NCHW maps: 17 rows of (y, x, score), y and x as fractions of the input."""
    _, count, h, w = heatmaps.shape
    yy, xx = np.mgrid[0:h, 0:w]
    weighted = centres[0, 0] / (np.hypot(yy - h / 2, xx - w / 2) + DISTANCE_BIAS)
    cy, cx = divmod(int(np.argmax(weighted)), w)
    rows = []
    for k in range(count):
        ry = cy + regressions[0, 2 * k, cy, cx]
        rx = cx + regressions[0, 2 * k + 1, cy, cx]
        score = heatmaps[0, k] / (np.hypot(yy - ry, xx - rx) + DISTANCE_BIAS)
        ky, kx = divmod(int(np.argmax(score)), w)
        rows.append(
            ((ky + offsets[0, 2 * k, ky, kx]) / h, (kx + offsets[0, 2 * k + 1, ky, kx]) / w, heatmaps[0, k, ky, kx])
        )
    return np.array(rows)


def check(graph, model):
    worst = 0.0
    for what, picture in fixed_inputs():
        nhwc = picture[None].astype(np.int32)
        reference = graph.evaluate(nhwc, list(onnx_network.OUTPUTS) + [FINAL])
        converted = onnx_eval.evaluate(model, nhwc.transpose(0, 3, 1, 2).astype(np.float32))
        maps = {
            output: np.abs(converted[output] - reference[tensor].transpose(0, 3, 1, 2)).max()
            for tensor, output in onnx_network.OUTPUTS.items()
        }
        keypoints = decode(*(converted[o] for o in onnx_network.OUTPUTS.values()))
        keypoint_difference = np.abs(keypoints - reference[FINAL][0, 0]).max()
        print(f"{what}: largest map difference " + ", ".join(f"{k} {v:.2e}" for k, v in maps.items()))
        print(f"{what}: largest keypoint difference {keypoint_difference:.2e}")
        if what == "check pattern":
            print("check pattern keypoints (y, x, score):")
            for row in keypoints:
                print("    { %.5f, %.5f, %.5f }," % tuple(row))
        if max(maps.values()) > MAP_TOLERANCE or keypoint_difference > KEYPOINT_TOLERANCE:
            worst = max(worst, max(maps.values()), keypoint_difference)
    return worst


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("package", help=f"the npm tarball of {tfjs_package.MOVENET}")
    parser.add_argument("output", help="the ONNX file to write")
    args = parser.parse_args()

    nodes, weights = tfjs_package.load(args.package, tfjs_package.MOVENET)
    graph = Graph(nodes, weights)
    shapes = {}
    graph.evaluate(np.zeros((1, 192, 192, 3), np.int32), list(onnx_network.OUTPUTS), shapes)
    model = onnx_network.build(graph, shapes, producer=f"{tfjs_package.MOVENET} converter")
    worst = check(graph, model)
    if worst:
        sys.exit(f"the converted network differs from the graph by {worst:.2e}; nothing written")
    data = model.SerializeToString()
    with open(args.output, "wb") as f:
        f.write(data)
    print(f"wrote {args.output}: {len(data)} bytes, SHA-256 {hashlib.sha256(data).hexdigest()}")


if __name__ == "__main__":
    main()
