"""A small numpy evaluation of the ONNX networks the converters write (NCHW, float64), written from
ONNX's operator definitions and independent of the TensorFlow evaluation it is compared with."""
import numpy as np
from onnx import numpy_helper


def conv(x, w, b, strides, pads, group):
    top, left, bottom, right = pads
    x = np.pad(x, ((0, 0), (0, 0), (top, bottom), (left, right)))
    n, c, h, width = x.shape
    out_channels, per_group, kh, kw = w.shape
    oh = (h - kh) // strides[0] + 1
    ow = (width - kw) // strides[1] + 1
    out = np.zeros((n, out_channels, oh, ow))
    outs_per_group = out_channels // group
    for g in range(group) if group > 1 else [0]:
        xs = x[:, g * per_group : (g + 1) * per_group]
        ws = w[g * outs_per_group : (g + 1) * outs_per_group]
        for i in range(kh):
            for j in range(kw):
                patch = xs[:, :, i : i + strides[0] * (oh - 1) + 1 : strides[0], j : j + strides[1] * (ow - 1) + 1 : strides[1]]
                out[:, g * outs_per_group : (g + 1) * outs_per_group] += np.einsum("nchw,oc->nohw", patch, ws[:, :, i, j])
    return out + (b[None, :, None, None] if b is not None else 0)


def depthwise(x, w, b, strides, pads):
    """Conv with one input channel per group, evaluated channel-wise (the same result, much faster)."""
    top, left, bottom, right = pads
    x = np.pad(x, ((0, 0), (0, 0), (top, bottom), (left, right)))
    kh, kw = w.shape[2:]
    oh = (x.shape[2] - kh) // strides[0] + 1
    ow = (x.shape[3] - kw) // strides[1] + 1
    out = 0
    for i in range(kh):
        for j in range(kw):
            patch = x[:, :, i : i + strides[0] * (oh - 1) + 1 : strides[0], j : j + strides[1] * (ow - 1) + 1 : strides[1]]
            out = out + patch * w[None, :, 0, i, j, None, None]
    return out + (b[None, :, None, None] if b is not None else 0)


def resize_linear_half_pixel(x, scales):
    """ONNX Resize, mode "linear", coordinate mode "half_pixel", on the two spatial axes."""

    def axis(in_size, scale):
        out_size = int(np.floor(in_size * scale))
        source = np.clip((np.arange(out_size) + 0.5) / scale - 0.5, 0, in_size - 1)
        low = np.floor(source).astype(int)
        high = np.minimum(low + 1, in_size - 1)
        return low, high, source - low

    y0, y1, fy = axis(x.shape[2], scales[2])
    x0, x1, fx = axis(x.shape[3], scales[3])
    fy = fy[None, None, :, None]
    fx = fx[None, None, None, :]
    rows0, rows1 = x[:, :, y0], x[:, :, y1]
    top = rows0[..., x0] * (1 - fx) + rows0[..., x1] * fx
    bottom = rows1[..., x0] * (1 - fx) + rows1[..., x1] * fx
    return top * (1 - fy) + bottom * fy


def max_pool(x, kernel, strides, pads):
    top, left, bottom, right = pads
    x = np.pad(x, ((0, 0), (0, 0), (top, bottom), (left, right)), constant_values=-np.inf)
    oh = (x.shape[2] - kernel[0]) // strides[0] + 1
    ow = (x.shape[3] - kernel[1]) // strides[1] + 1
    out = np.full(x.shape[:2] + (oh, ow), -np.inf)
    for i in range(kernel[0]):
        for j in range(kernel[1]):
            out = np.maximum(out, x[:, :, i : i + strides[0] * (oh - 1) + 1 : strides[0], j : j + strides[1] * (ow - 1) + 1 : strides[1]])
    return out


def attributes(node):
    def value(a):
        if a.ints:
            return list(a.ints)
        if a.type == a.INT:
            return a.i
        if a.type == a.FLOAT:
            return a.f
        return a.s.decode()

    return {a.name: value(a) for a in node.attribute}


def evaluate(model, image):
    """The model's outputs by name for an NCHW float input."""
    values = {i.name: numpy_helper.to_array(i).astype(np.float64) for i in model.graph.initializer}
    values[model.graph.input[0].name] = image.astype(np.float64)
    for node in model.graph.node:
        args = [values[i] for i in node.input]
        a = attributes(node)
        op = node.op_type
        if op == "Conv":
            bias = args[2] if len(args) > 2 else None
            if a.get("group", 1) > 1 and a["group"] == args[0].shape[1] == args[1].shape[0]:
                out = depthwise(args[0], args[1], bias, a["strides"], a["pads"])
            else:
                out = conv(args[0], args[1], bias, a["strides"], a["pads"], a.get("group", 1))
        elif op == "Relu":
            out = np.maximum(args[0], 0)
        elif op == "Sigmoid":
            out = 1 / (1 + np.exp(-args[0]))
        elif op in ("Add", "Sub", "Mul"):
            out = {"Add": np.add, "Sub": np.subtract, "Mul": np.multiply}[op](args[0], args[1])
        elif op == "Resize":
            if a.get("mode") != "linear" or a.get("coordinate_transformation_mode") != "half_pixel":
                raise ValueError(f"{node.name}: resize mode {a}")
            out = resize_linear_half_pixel(args[0], args[2])
        elif op == "Identity":
            out = args[0]
        elif op == "LeakyRelu":
            out = np.where(args[0] >= 0, args[0], a["alpha"] * args[0])
        elif op == "MaxPool":
            out = max_pool(args[0], a["kernel_shape"], a["strides"], a.get("pads", [0, 0, 0, 0]))
        elif op == "Concat":
            out = np.concatenate(args, axis=a["axis"])
        elif op == "Transpose":
            out = np.transpose(args[0], a["perm"])
        elif op == "Reshape":
            out = args[0].reshape([int(d) for d in args[1]])
        elif op == "Split":
            for name, part in zip(node.output, np.split(args[0], np.cumsum(a["split"])[:-1], axis=a["axis"])):
                values[name] = part
            continue
        else:
            raise ValueError(f"{node.name}: operation {op} is not handled")
        values[node.output[0]] = out
    return {o.name: values[o.name] for o in model.graph.output}
