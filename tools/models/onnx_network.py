"""Writes the network part of the graph (input to the four output maps) as ONNX opset 11, in forms
OpenCV 4.6's ONNX importer reads:

- NHWC becomes NCHW; weights are transposed to OIHW, depthwise ones to grouped Conv weights;
- TensorFlow's "SAME" padding becomes explicit (possibly uneven) Conv pads;
- Relu6 becomes Relu(x) - Relu(x - 6), since the importer refuses Clip with min/max inputs;
- bilinear resizing keeps the graph's half-pixel coordinate mode;
- constant element-wise operands that are equal across channels become scalars, and the
  identity steps of the input's resizing wrapper (batch of one, already 192 x 192) disappear.
"""
import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

from tf_graph import conv_padding, fused_ops, int_list

OPSET = 11
INPUT = "image"

# The graph's tensors that the network ends in, and the names the ONNX outputs take.
OUTPUTS = {
    "Sigmoid": "heatmaps",
    "Sigmoid_1": "centres",
    "kpt_regress_0/conv2d_6/BiasAdd": "regressions",
    "kpt_offset_0/conv2d_7/BiasAdd": "offsets",
}

PASS_THROUGH = {"Cast", "Unpack", "ExpandDims", "Squeeze"}


def single(value):
    """A node's one value (an Unpack of a batch of one gives a list of one)."""
    if isinstance(value, list):
        if len(value) != 1:
            raise ValueError("an Unpack into several tensors is not handled")
        return value[0]
    return value


class Builder:
    def __init__(self, graph, shapes):
        self.graph = graph
        self.shapes = shapes  # NHWC shape of every evaluated node
        self.nodes = []
        self.initializers = []
        self.names = {}  # graph tensor -> ONNX tensor

    def constant(self, name, value):
        self.initializers.append(numpy_helper.from_array(np.ascontiguousarray(value), name))
        return name

    def emit(self, op, inputs, output, **attrs):
        self.nodes.append(helper.make_node(op, inputs, [output], name=output, **attrs))
        return output

    def tensor(self, name):
        if name not in self.names:
            self.names[name] = self.convert(name)
        return self.names[name]

    def convert(self, name):
        node = self.graph.nodes[name]
        op = node["op"]
        inputs = self.graph.inputs(name)
        if op == "Placeholder":
            return INPUT
        if op in PASS_THROUGH:
            if single(self.shapes[name]).size != single(self.shapes[inputs[0]]).size:
                raise ValueError(f"{name}: {op} changes more than the layout")
            return self.tensor(inputs[0])
        if op in ("Sub", "Mul", "AddV2"):
            return self.elementwise(name, op, inputs)
        if op == "Sigmoid":
            return self.emit("Sigmoid", [self.tensor(inputs[0])], name)
        if op == "ResizeBilinear":
            return self.resize(name, node, inputs)
        if op in ("_FusedConv2D", "FusedDepthwiseConv2dNative", "DepthwiseConv2dNative"):
            return self.conv(name, node, inputs)
        raise ValueError(f"{name}: operation {op} is not part of the network")

    def elementwise(self, name, op, inputs):
        onnx_op = {"Sub": "Sub", "Mul": "Mul", "AddV2": "Add"}[op]
        a, b = inputs
        if a in self.graph.consts:
            raise ValueError(f"{name}: a constant first operand is not handled")
        if b not in self.graph.consts:
            return self.emit(onnx_op, [self.tensor(a), self.tensor(b)], name)
        c = self.graph.consts[b].astype(np.float32)
        if not np.all(c == c.flat[0]):
            raise ValueError(f"{name}: a per-channel constant is not handled")
        value = np.float32(c.flat[0])
        if (onnx_op in ("Sub", "Add") and value == 0) or (onnx_op == "Mul" and value == 1):
            return self.tensor(a)
        return self.emit(onnx_op, [self.tensor(a), self.constant(name + "/value", np.array(value))], name)

    def resize(self, name, node, inputs):
        size = [int(s) for s in self.graph.consts[inputs[1]]]
        source = self.shapes[inputs[0]].shape
        scales = np.array([1, 1, size[0] / source[1], size[1] / source[2]], np.float32)
        roi = self.constant(name + "/roi", np.zeros(0, np.float32))
        return self.emit(
            "Resize",
            [self.tensor(inputs[0]), roi, self.constant(name + "/scales", scales)],
            name,
            mode="linear",
            coordinate_transformation_mode="half_pixel",
        )

    def conv(self, name, node, inputs):
        w = self.graph.consts[inputs[1]].astype(np.float32)
        depthwise = node["op"] != "_FusedConv2D"
        if depthwise:
            if w.shape[3] != 1:
                raise ValueError(f"{name}: depthwise multiplier {w.shape[3]}")
            kernel = w.transpose(2, 3, 0, 1)  # HW,C,1 -> C,1,HW
        else:
            kernel = w.transpose(3, 2, 0, 1)  # HWIO -> OIHW
        top, bottom, left, right = conv_padding(node, self.shapes[inputs[0]].shape, w.shape)
        conv_inputs = [self.tensor(inputs[0]), self.constant(name + "/weights", kernel)]
        ops = []
        if node["op"] != "DepthwiseConv2dNative":
            conv_inputs.append(self.constant(name + "/bias", self.graph.consts[inputs[2]].astype(np.float32)))
            ops = fused_ops(node)
            if ops[0] != "BiasAdd" or len(ops) > 2:
                raise ValueError(f"{name}: fused operations {ops}")
        stride = int_list(node, "strides")[1]
        out = name if len(ops) < 2 else name + "/conv"
        self.emit(
            "Conv",
            conv_inputs,
            out,
            kernel_shape=list(kernel.shape[2:]),
            strides=[stride, stride],
            pads=[top, left, bottom, right],
            group=kernel.shape[0] if depthwise else 1,
        )
        if len(ops) < 2:
            return out
        if ops[1] == "Relu":
            return self.emit("Relu", [out], name)
        if ops[1] != "Relu6":
            raise ValueError(f"{name}: activation {ops[1]}")
        # min(max(x, 0), 6) as Relu(x) - Relu(x - 6).
        lower = self.emit("Relu", [out], name + "/relu")
        shifted = self.emit("Sub", [out, self.constant(name + "/six", np.array(6, np.float32))], name + "/minus6")
        upper = self.emit("Relu", [shifted], name + "/relu_minus6")
        return self.emit("Sub", [lower, upper], name)


def build(graph, shapes, producer):
    """The ONNX model of the graph's network part; `shapes` holds every node's evaluated value."""
    builder = Builder(graph, shapes)
    outputs = []
    for tensor, output in OUTPUTS.items():
        builder.emit("Identity", [builder.tensor(tensor)], output)
        n, h, w, c = shapes[tensor].shape
        outputs.append(helper.make_tensor_value_info(output, TensorProto.FLOAT, [n, c, h, w]))
    placeholder = next(name for name in graph.order if graph.nodes[name]["op"] == "Placeholder")
    n, h, w, c = shapes[placeholder].shape
    inputs = [helper.make_tensor_value_info(INPUT, TensorProto.FLOAT, [n, c, h, w])]
    model = helper.make_model(
        helper.make_graph(builder.nodes, "movenet_singlepose_lightning", inputs, outputs, builder.initializers),
        opset_imports=[helper.make_opsetid("", OPSET)],
        producer_name=producer,
    )
    model.ir_version = 6  # the newest IR that opset 11 tools expect
    onnx.checker.check_model(model)
    return model
