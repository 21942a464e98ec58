"""The TensorFlow graph as the package stores it, and a small numpy evaluation of it.

The evaluation follows TensorFlow's definitions of the graph's operations (NHWC layout for
convolutions, pooling and resizing, "SAME" padding, bilinear resizing with half-pixel centres) in
float64, so that it can stand as the reference a converted network is checked against.
"""
import base64

import numpy as np

PREFIXES = ("StatefulPartitionedCall/", "PartitionedCall/")


def short(name):
    """A node or tensor name without the graph's common prefix."""
    for prefix in PREFIXES:
        if name.startswith(prefix) or name.startswith("^" + prefix):
            return name.replace(prefix, "", 1)
    return name


def text_attr(node, key):
    return base64.b64decode(node["attr"][key]["s"]).decode("ascii")


def fused_ops(node):
    return [base64.b64decode(s).decode("ascii") for s in node["attr"]["fused_ops"]["list"].get("s", [])]


def int_list(node, key):
    return [int(i) for i in node["attr"][key]["list"]["i"]]


def int_attr(node, key, default=0):
    attr = node.get("attr", {}).get(key)
    return int(attr["i"]) if attr else default


def same_padding(size, kernel, stride, dilation=1):
    """TensorFlow's "SAME" padding of one axis: (before, after); the odd pixel goes after."""
    out = -(-size // stride)
    total = max((out - 1) * stride + (kernel - 1) * dilation + 1 - size, 0)
    return total // 2, total - total // 2


def conv_padding(node, x_shape, kernel):
    """(top, bottom, left, right) padding of a convolution node on an NHWC input of x_shape."""
    padding = text_attr(node, "padding")
    strides = int_list(node, "strides")
    dilations = int_list(node, "dilations")
    if dilations != [1, 1, 1, 1]:
        raise ValueError(f"{node['name']}: dilated convolutions are not handled")
    if padding == "VALID":
        return 0, 0, 0, 0
    if padding != "SAME":
        raise ValueError(f"{node['name']}: padding {padding}")
    top, bottom = same_padding(x_shape[1], kernel[0], strides[1])
    left, right = same_padding(x_shape[2], kernel[1], strides[2])
    return top, bottom, left, right


def max_pool(x, size, stride):
    """NHWC max pooling with "VALID" padding."""
    oh = (x.shape[1] - size) // stride + 1
    ow = (x.shape[2] - size) // stride + 1
    out = np.full((x.shape[0], oh, ow, x.shape[3]), -np.inf)
    for i in range(size):
        for j in range(size):
            out = np.maximum(out, x[:, i : i + stride * (oh - 1) + 1 : stride, j : j + stride * (ow - 1) + 1 : stride, :])
    return out


def empty_constant(node):
    """The value of a constant whose tensor the package stores in neither the graph nor the weights:
    TensorFlow.js leaves out tensors without elements (an empty dimension)."""
    dims = [int(d.get("size", 0)) for d in node["attr"]["value"]["tensor"].get("tensorShape", {}).get("dim", [])]
    if not dims or np.prod(dims) != 0:
        raise ValueError(f"{node['name']}: constant without stored value")
    return np.zeros(dims, np.int64)


def conv2d(x, w, stride, pads, depthwise):
    """NHWC convolution; w is HWIO (HW, channel, multiplier of 1 for a depthwise one)."""
    top, bottom, left, right = pads
    x = np.pad(x, ((0, 0), (top, bottom), (left, right), (0, 0)))
    kh, kw = w.shape[:2]
    oh = (x.shape[1] - kh) // stride + 1
    ow = (x.shape[2] - kw) // stride + 1
    out = 0
    for i in range(kh):
        for j in range(kw):
            patch = x[:, i : i + stride * (oh - 1) + 1 : stride, j : j + stride * (ow - 1) + 1 : stride, :]
            out = out + (patch * w[i, j, :, 0] if depthwise else patch @ w[i, j])
    return out


def activation(x, ops):
    for op in ops:
        if op == "Relu":
            x = np.maximum(x, 0)
        elif op == "Relu6":
            x = np.clip(x, 0, 6)
        elif op != "BiasAdd":
            raise ValueError(f"fused operation {op} is not handled")
    return x


def resize_bilinear(x, size):
    """TensorFlow's ResizeBilinear with half-pixel centres and no corner alignment (NHWC)."""

    def axis(out_size, in_size):
        source = (np.arange(out_size) + 0.5) * (in_size / out_size) - 0.5
        low = np.floor(source)
        frac = source - low
        return np.maximum(low, 0).astype(int), np.minimum(low + 1, in_size - 1).astype(int), frac

    y0, y1, fy = axis(size[0], x.shape[1])
    x0, x1, fx = axis(size[1], x.shape[2])
    fy = fy[None, :, None, None]
    fx = fx[None, None, :, None]
    top = x[:, y0][:, :, x0] * (1 - fx) + x[:, y0][:, :, x1] * fx
    bottom = x[:, y1][:, :, x0] * (1 - fx) + x[:, y1][:, :, x1] * fx
    return top * (1 - fy) + bottom * fy


class Graph:
    """The graph's nodes by short name, with its constants."""

    def __init__(self, nodes, weights):
        self.nodes = {short(n["name"]): n for n in nodes}
        self.order = [short(n["name"]) for n in nodes]
        self.consts = {short(k): v for k, v in weights.items()}
        for name, node in self.nodes.items():
            if node["op"] == "Const" and name not in self.consts:
                self.consts[name] = empty_constant(node)
        # ResizeBilinear sizes are constants for the input the graph was exported with; evaluated at
        # another input side (evaluate's `side`), they are scaled with it.
        self.side_scale = 1.0

    def inputs(self, name):
        return [short(i) for i in self.nodes[name].get("input", []) if not i.startswith("^")]

    def consumers(self, name):
        """The nodes that take the tensor(s) of node `name` as an input."""
        return [n for n in self.order if any(i.partition(":")[0] == name for i in self.inputs(n))]

    def evaluate(self, image, wanted, values=None, side_scale=1.0):
        """The values of the tensors in `wanted` for an input image (the placeholder's type and
        layout); `values`, when given, is filled with the value of every node computed on the way.
        `side_scale` is the image's side over the side the graph was exported for."""
        values = {} if values is None else values
        self.side_scale = side_scale

        def value(tensor):
            name, _, index = tensor.partition(":")
            if name in self.consts:
                return self.consts[name].astype(np.float64) if self.consts[name].dtype == np.float32 else self.consts[name]
            if name not in values:
                values[name] = self._run(name, [value(t) for t in self.inputs(name)], image)
            result = values[name]
            return result[int(index or 0)] if isinstance(result, list) else result

        return {t: value(t) for t in wanted}

    def _run(self, name, args, image):
        node = self.nodes[name]
        op = node["op"]
        if op == "Placeholder":
            return image
        if op == "Identity":
            return args[0]
        if op == "Transpose":
            return np.transpose(args[0], [int(p) for p in args[1]])
        if op == "Pad":
            return np.pad(args[0], [tuple(int(v) for v in p) for p in args[1]])
        if op == "PadV2":
            return np.pad(args[0], [tuple(int(v) for v in p) for p in args[1]], constant_values=float(args[2]))
        if op == "LeakyRelu":
            alpha = float(node["attr"]["alpha"]["f"])
            return np.where(args[0] >= 0, args[0], alpha * args[0])
        if op == "MaxPool":
            size, stride = int_list(node, "ksize"), int_list(node, "strides")
            if text_attr(node, "padding") != "VALID" or size[1] != size[2] or stride[1] != stride[2]:
                raise ValueError(f"{name}: pooling {size} {stride}")
            return max_pool(args[0], size[1], stride[1])
        if op == "SplitV":
            sizes, axis = [int(s) for s in args[1]], int(args[2])
            return np.split(args[0], np.cumsum(sizes)[:-1], axis=axis)
        if op == "SparseToDense":
            indices, shape, values, default = args
            dense = np.full([int(s) for s in shape], default, dtype=np.asarray(values).dtype)
            for index, value in zip(np.reshape(indices, (-1, len(shape))), np.broadcast_to(values, (len(indices),))):
                dense[tuple(index)] = value
            return dense
        if op == "Cast":
            return args[0].astype(np.float64 if node["attr"]["DstT"]["type"] == "DT_FLOAT" else np.int32)
        if op == "Unpack":
            axis = int_attr(node, "axis")
            return [np.take(args[0], i, axis=axis) for i in range(args[0].shape[axis])]
        if op == "ExpandDims":
            return np.expand_dims(args[0], int(args[1]))
        if op == "Squeeze":
            return np.squeeze(args[0], axis=tuple(int_list(node, "squeeze_dims")))
        if op == "Pack":
            return np.stack(args, axis=int_attr(node, "axis"))
        if op == "ConcatV2":
            return np.concatenate(args[:-1], axis=int(args[-1]))
        if op == "Reshape":
            return args[0].reshape([int(d) for d in args[1]])
        if op in ("Add", "AddV2", "Sub", "Mul", "RealDiv", "SquaredDifference", "FloorDiv"):
            a, b = args
            return {
                "Add": lambda: a + b,
                "AddV2": lambda: a + b,
                "Sub": lambda: a - b,
                "Mul": lambda: a * b,
                "RealDiv": lambda: a / b,
                "SquaredDifference": lambda: (a - b) ** 2,
                "FloorDiv": lambda: np.floor_divide(a, b),
            }[op]()
        if op == "Sqrt":
            return np.sqrt(args[0])
        if op == "Sigmoid":
            return 1 / (1 + np.exp(-args[0]))
        if op == "ArgMax":
            return np.argmax(args[0], axis=int(args[1])).astype(np.int32)
        if op == "GatherNd":
            params, indices = args
            return params[tuple(np.moveaxis(indices, -1, 0))]
        if op == "ResizeBilinear":
            if not node.get("attr", {}).get("half_pixel_centers", {}).get("b", False):
                raise ValueError(f"{name}: resizing without half-pixel centres")
            return resize_bilinear(args[0], [int(round(int(s) * self.side_scale)) for s in args[1]])
        if op == "Conv2D":
            if text_attr(node, "padding") != "VALID" or text_attr(node, "data_format") != "NHWC":
                raise ValueError(f"{name}: convolution padding or layout")
            return conv2d(args[0], args[1], int_list(node, "strides")[1], (0, 0, 0, 0), False)
        if op in ("_FusedConv2D", "FusedDepthwiseConv2dNative", "DepthwiseConv2dNative"):
            x, w = args[0], args[1]
            depthwise = op != "_FusedConv2D"
            out = conv2d(x, w, int_list(node, "strides")[1], conv_padding(node, x.shape, w.shape), depthwise)
            if op == "DepthwiseConv2dNative":
                return out
            return activation(out + args[2], fused_ops(node))
        raise ValueError(f"{name}: operation {op} is not handled")
