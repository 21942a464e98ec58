"""Writes the NanoDet graph of the package as an NCHW ONNX opset 11 network that OpenCV 4.6's ONNX
importer reads.

The package's graph came from ONNX through TensorFlow: it keeps its tensors in NCHW and wraps every
convolution, pooling and resizing in a pair of transposes to TensorFlow's NHWC. The converter follows
where each tensor's axes are instead of writing those transposes: a graph tensor is an ONNX tensor
read through a permutation, a Transpose only changes that permutation, and an ONNX Transpose is
written only where a reshape or an output needs the graph's own element order. Besides:

- an explicit zero Pad in front of a "VALID" convolution becomes the convolution's pads, and the
  per-channel Add right after it its bias;
- the -inf PadV2 in front of the max pooling becomes the pooling's pads (ONNX pads with -inf);
- bilinear resizing keeps half-pixel centres, as scales (so the network also runs at another side);
- reshapes of a head's maps take their target from the evaluated shapes, [1, channels, -1].
"""
import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = 11
INPUT = "image"
IDENTITY = (0, 1, 2, 3)
NHWC = (0, 2, 3, 1)  # a graph tensor in NHWC read from an NCHW ONNX tensor

# The graph's outputs: class scores after the sigmoid and box distributions, per stride.
OUTPUTS = {
    "Identity": "scores8",
    "Identity_3": "boxes8",
    "Identity_1": "scores16",
    "Identity_4": "boxes16",
    "Identity_2": "scores32",
    "Identity_5": "boxes32",
}

SHAPE_CONSTANTS = {"SparseToDense", "AddV2"}


class Builder:
    def __init__(self, graph, shapes):
        self.graph = graph
        self.shapes = shapes  # the evaluated value of every node
        self.nodes = []
        self.initializers = []
        self.tensors = {}  # graph tensor -> (ONNX tensor, permutation)
        self.consumers = {}

    def constant(self, name, value):
        self.initializers.append(numpy_helper.from_array(np.ascontiguousarray(value), name))
        return name

    def emit(self, op, inputs, output, outputs=None, **attrs):
        self.nodes.append(helper.make_node(op, inputs, outputs or [output], name=output, **attrs))
        return output

    def only_consumer(self, name, of):
        if self.graph.consumers(name) != [of]:
            raise ValueError(f"{name}: folded into {of}, but read elsewhere too")

    def tensor(self, ref):
        """(ONNX tensor, permutation) of a graph tensor "node" or "node:index"."""
        if ref not in self.tensors:
            self.tensors[ref] = self.convert(ref)
        return self.tensors[ref]

    def laid_out(self, ref, perm):
        """The ONNX tensor of `ref` whose axes are read through exactly `perm`."""
        name, current = self.tensor(ref)
        if tuple(current) == tuple(perm):
            return name
        # onnx_value.transpose(current) = (t.transpose(q)).transpose(perm) for t the new tensor.
        order = [0] * len(perm)
        for axis, p in enumerate(perm):
            order[p] = current[axis]
        out = f"{name}/as{''.join(map(str, perm))}"
        if out not in {n.output[0] for n in self.nodes}:
            self.emit("Transpose", [name], out, perm=order)
        return out

    def value_of(self, ref):
        name, _, index = ref.partition(":")
        value = self.shapes[name]
        return value[int(index or 0)] if isinstance(value, list) else value

    def convert(self, ref):
        name, _, index = ref.partition(":")
        node = self.graph.nodes[name]
        op = node["op"]
        inputs = self.graph.inputs(name)
        if op == "Placeholder":
            return INPUT, IDENTITY
        if op == "Identity":
            return self.tensor(inputs[0])
        if op == "Transpose":
            source, perm = self.tensor(inputs[0])
            return source, tuple(perm[int(p)] for p in self.graph.consts[inputs[1]])
        if op in ("LeakyRelu", "Sigmoid"):
            source, perm = self.tensor(inputs[0])
            attrs = {"alpha": float(node["attr"]["alpha"]["f"])} if op == "LeakyRelu" else {}
            return self.emit(op, [source], name, **attrs), perm
        if op == "Conv2D":
            raise ValueError(f"{name}: a convolution without its bias Add")
        if op == "Add":
            return self.add(name, inputs)
        if op == "ConcatV2":
            axis = int(self.graph.consts[inputs[-1]])
            _, perm = self.tensor(inputs[0])
            parts = [self.laid_out(i, perm) for i in inputs[:-1]]
            return self.emit("Concat", parts, name, axis=perm[axis]), perm
        if op == "MaxPool":
            return self.max_pool(name, node, inputs)
        if op == "ResizeBilinear":
            return self.resize(name, inputs)
        if op == "SplitV":
            return self.split(name, inputs, int(index or 0))
        if op == "Reshape":
            source = self.laid_out(inputs[0], tuple(range(self.value_of(inputs[0]).ndim)))
            target = list(self.value_of(name).shape[:-1]) + [-1]
            shape = self.constant(name + "/shape", np.array(target, np.int64))
            rank = len(target)
            return self.emit("Reshape", [source, shape], name), tuple(range(rank))
        raise ValueError(f"{name}: operation {op} is not part of the network")

    def add(self, name, inputs):
        a, b = inputs
        if b in self.graph.consts and self.graph.nodes[a]["op"] == "Conv2D":
            self.only_consumer(a, name)
            return self.conv(name, a, self.graph.consts[b].astype(np.float32))
        if a in self.graph.consts or b in self.graph.consts:
            raise ValueError(f"{name}: an Add of a constant that is no convolution's bias")
        _, perm = self.tensor(a)
        return self.emit("Add", [self.laid_out(a, perm), self.laid_out(b, perm)], name), perm

    def through_pad(self, x, pad_op):
        """When the NHWC graph tensor `x` is a `pad_op` node seen through transposes: the ONNX tensor
        that, read as NCHW, is `x` before the padding, and the pads (top, left, bottom, right) and
        fill; otherwise nothing."""
        chain = []
        source = x
        while self.graph.nodes[source]["op"] == "Transpose":
            chain.insert(0, [int(p) for p in self.graph.consts[self.graph.inputs(source)[1]]])
            source = self.graph.inputs(source)[0]
        if self.graph.nodes[source]["op"] != pad_op:
            return None
        for step_from, step_to in zip([source] + self._chain_nodes(x, source)[:-1], self._chain_nodes(x, source)):
            self.only_consumer(step_from, step_to)
        padded, amounts, *fill = self.graph.inputs(source)
        # x = padded.transpose(T); padded must be read from the ONNX tensor D through q, where
        # x = D.transpose(NHWC), so q[T[i]] = NHWC[i].
        composed = list(IDENTITY)
        for step in chain:
            composed = [composed[t] for t in step]
        q = [0] * 4
        for i, t in enumerate(composed):
            q[t] = NHWC[i]
        onnx_pads = [None] * 4
        for axis, amount in enumerate(self.graph.consts[amounts]):
            onnx_pads[q[axis]] = [int(v) for v in amount]
        if onnx_pads[0] != [0, 0] or onnx_pads[1] != [0, 0]:
            raise ValueError(f"{source}: pads batch or channels")
        pads = [onnx_pads[2][0], onnx_pads[3][0], onnx_pads[2][1], onnx_pads[3][1]]
        value = float(self.graph.consts[fill[0]]) if fill else 0.0
        return self.laid_out(padded, tuple(q)), pads, value

    def conv(self, name, conv_name, bias):
        node = self.graph.nodes[conv_name]
        x, w = self.graph.inputs(conv_name)
        folded = self.through_pad(x, "Pad")
        data, pads = (folded[0], folded[1]) if folded else (self.laid_out(x, NHWC), [0, 0, 0, 0])
        kernel = self.graph.consts[w].astype(np.float32).transpose(3, 2, 0, 1)  # HWIO -> OIHW
        stride = [int(s) for s in node["attr"]["strides"]["list"]["i"]][1]
        self.emit(
            "Conv",
            [data, self.constant(name + "/weights", kernel), self.constant(name + "/bias", bias)],
            name,
            kernel_shape=list(kernel.shape[2:]),
            strides=[stride, stride],
            pads=pads,
        )
        return name, NHWC

    def _chain_nodes(self, x, source):
        """The transposes from just after `source` up to `x`, in graph order."""
        nodes = []
        while x != source:
            nodes.insert(0, x)
            x = self.graph.inputs(x)[0]
        return nodes

    def max_pool(self, name, node, inputs):
        folded = self.through_pad(inputs[0], "PadV2")
        data, pads = (folded[0], folded[1]) if folded else (self.laid_out(inputs[0], NHWC), [0, 0, 0, 0])
        if folded and not np.isneginf(folded[2]):
            raise ValueError(f"{name}: pooling padded with {folded[2]}")
        size = [int(s) for s in node["attr"]["ksize"]["list"]["i"]][1]
        stride = [int(s) for s in node["attr"]["strides"]["list"]["i"]][1]
        self.emit("MaxPool", [data], name, kernel_shape=[size, size], strides=[stride, stride], pads=pads)
        return name, NHWC

    def resize(self, name, inputs):
        source, size = self.value_of(inputs[0]).shape, self.value_of(name).shape
        scales = np.array([1, 1, size[1] / source[1], size[2] / source[2]], np.float32)
        self.emit(
            "Resize",
            [
                self.laid_out(inputs[0], NHWC),
                self.constant(name + "/roi", np.zeros(0, np.float32)),
                self.constant(name + "/scales", scales),
            ],
            name,
            mode="linear",
            coordinate_transformation_mode="half_pixel",
        )
        return name, NHWC

    def split(self, name, inputs, index):
        sizes = [int(s) for s in self.graph.consts[inputs[1]]]
        axis = int(self.graph.consts[inputs[2]])
        _, perm = self.tensor(inputs[0])
        outputs = [f"{name}/{i}" for i in range(len(sizes))]
        if not any(outputs[0] == n.output[0] for n in self.nodes):
            self.emit("Split", [self.laid_out(inputs[0], perm)], name, outputs=outputs, axis=perm[axis], split=sizes)
        return outputs[index], perm


def build(graph, shapes, producer):
    """The ONNX model of the graph; `shapes` holds every node's evaluated value."""
    builder = Builder(graph, shapes)
    outputs = []
    for tensor, output in OUTPUTS.items():
        value = shapes[tensor]
        source = builder.laid_out(tensor, tuple(range(value.ndim)))
        builder.emit("Identity", [source], output)
        outputs.append(helper.make_tensor_value_info(output, TensorProto.FLOAT, list(value.shape)))
    placeholder = next(name for name in graph.order if graph.nodes[name]["op"] == "Placeholder")
    inputs = [helper.make_tensor_value_info(INPUT, TensorProto.FLOAT, list(shapes[placeholder].shape))]
    model = helper.make_model(
        helper.make_graph(builder.nodes, "nanodet", inputs, outputs, builder.initializers),
        opset_imports=[helper.make_opsetid("", OPSET)],
        producer_name=producer,
    )
    model.ir_version = 6  # the newest IR that opset 11 tools expect
    onnx.checker.check_model(model)
    return model
