#!/usr/bin/python3
"""Makes the face fixtures under tests/fixtures/faces from public-domain sample photos.

Sources (Debian package python3-skimage, skimage/data): astronaut.png (NASA, public domain),
rocket.jpg (SpaceX, public domain). Run with Debian's python3 (python3-skimage, python3-opencv):

    /usr/bin/python3 tools/make_face_fixtures.py

The crowd frames are made from photographs already committed under tests/fixtures only (the face crops
of tests/fixtures/faceprints, the portrait and the backgrounds of tests/fixtures/faces and
tests/fixtures/vision), so they can be made again with python3-opencv alone:

    /usr/bin/python3 tools/make_face_fixtures.py crowd

Outputs are deterministic (fixed seed); commit what it writes.
"""
import json
import os
import sys

import cv2
import numpy as np

DATA = "/usr/lib/python3/dist-packages/skimage/data"
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures")
OUT = os.path.join(FIXTURES, "faces")

# The astronaut's face in astronaut.png (512 x 512), as the landmark layer finds it: the detector
# box and the eye contours (six points each, image pixels).
FACE_BOX = (184, 84, 90, 90)  # left, top, width, height
LEFT_EYE = [(195, 101), (200, 98), (207, 98), (212, 103), (206, 104), (200, 103)]
RIGHT_EYE = [(238, 105), (243, 100), (250, 100), (255, 104), (250, 106), (243, 106)]


def write_jpeg(name, image, quality=92):
    cv2.imwrite(os.path.join(OUT, name), image, [cv2.IMWRITE_JPEG_QUALITY, quality])


def close_eye(image, contour):
    """Paints a lid over one eye: skin sampled just below the eye fills the eye's outline (widened a
    little), blended with a soft edge, and a thin dark line marks where the lids meet."""
    pts = np.array(contour, np.float32)
    cx, cy = pts.mean(axis=0)
    width = pts[:, 0].max() - pts[:, 0].min()
    # Skin colour: the median of a patch on the cheek just below the eye.
    x0, x1 = int(cx - width * 0.35), int(cx + width * 0.35)
    y0 = int(pts[:, 1].max() + width * 0.35)
    skin = np.median(image[y0:y0 + max(3, int(width * 0.25)), x0:x1].reshape(-1, 3), axis=0)
    mask = np.zeros(image.shape[:2], np.float32)
    grown = (pts - [cx, cy]) * [1.25, 1.9] + [cx, cy]
    cv2.fillPoly(mask, [np.round(grown).astype(np.int32)], 1.0)
    mask = cv2.GaussianBlur(mask, (0, 0), width * 0.08)[..., None]
    lid = np.empty_like(image, np.float32)
    lid[:] = skin
    out = image.astype(np.float32) * (1 - mask) + lid * mask
    left, right = pts[pts[:, 0].argmin()], pts[pts[:, 0].argmax()]
    lash = np.array([left, [cx, cy + width * 0.12], right], np.float32)
    line = np.zeros(image.shape[:2], np.float32)
    cv2.polylines(line, [np.round(lash).astype(np.int32)], False, 1.0, thickness=max(1, int(width * 0.07)))
    line = cv2.GaussianBlur(line, (0, 0), 0.7)[..., None]
    out = out * (1 - 0.8 * line) + (skin * 0.3) * (0.8 * line)
    return np.clip(out, 0, 255).astype(np.uint8)


def head_sprite(astronaut):
    """The astronaut's head with a soft elliptical alpha, cut generously around the face box."""
    left, top, w, h = FACE_BOX
    x0, y0 = left - int(0.35 * w), top - int(0.45 * h)
    x1, y1 = left + w + int(0.35 * w), top + h + int(0.3 * h)
    sprite = astronaut[y0:y1, x0:x1].copy()
    alpha = np.zeros(sprite.shape[:2], np.float32)
    cy, cx = sprite.shape[0] / 2, sprite.shape[1] / 2
    cv2.ellipse(alpha, (int(cx), int(cy)), (int(cx * 0.92), int(cy * 0.95)), 0, 0, 360, 1.0, -1)
    alpha = cv2.GaussianBlur(alpha, (0, 0), 4)
    face = (left - x0, top - y0, w, h)
    return sprite, alpha, face


def group_frame(astronaut, rocket, seed):
    """A 1280 x 853 frame with heads whose face boxes are 48 to 80 px wide, in rows like a group
    line-up, each mirrored, lit and turned a little differently. Returns the frame and the face boxes."""
    rng = np.random.default_rng(seed)
    frame = cv2.resize(rocket, (1280, 853), interpolation=cv2.INTER_CUBIC)
    frame = cv2.GaussianBlur(frame, (0, 0), 1.2)
    sprite, alpha, face = head_sprite(astronaut)
    boxes = []
    rows = [(150, 8), (400, 8), (650, 7)]
    for row_y, count in rows:
        xs = np.linspace(90, 1190, count)
        for cx in xs:
            face_w = int(rng.integers(48, 81))
            scale = face_w / face[2]
            s = cv2.resize(sprite, None, fx=scale, fy=scale, interpolation=cv2.INTER_AREA)
            a = cv2.resize(alpha, (s.shape[1], s.shape[0]), interpolation=cv2.INTER_AREA)
            if rng.random() < 0.5:
                s, a = s[:, ::-1].copy(), a[:, ::-1].copy()
            angle = float(rng.uniform(-8, 8))
            m = cv2.getRotationMatrix2D((s.shape[1] / 2, s.shape[0] / 2), angle, 1.0)
            s = cv2.warpAffine(s, m, (s.shape[1], s.shape[0]), borderMode=cv2.BORDER_REFLECT)
            a = cv2.warpAffine(a, m, (a.shape[1], a.shape[0]))
            gain = float(rng.uniform(0.75, 1.2))
            s = np.clip(s.astype(np.float32) * gain, 0, 255)
            px = int(cx + rng.integers(-25, 26) - s.shape[1] / 2)
            py = int(row_y + rng.integers(-20, 21) - s.shape[0] / 2)
            region = frame[py:py + s.shape[0], px:px + s.shape[1]].astype(np.float32)
            a3 = a[..., None]
            frame[py:py + s.shape[0], px:px + s.shape[1]] = (s * a3 + region * (1 - a3)).astype(np.uint8)
            fx = px + face[0] * scale
            fy = py + face[1] * scale
            boxes.append([round(fx), round(fy), round(face[2] * scale), round(face[3] * scale)])
    return frame, boxes


# Committed face crops (tests/fixtures/faceprints, 128 x 128) and the face box the landmark layer finds
# in each (left, top, width, height in the crop's pixels, read on the crop enlarged three times).
CROWD_HEADS = [
    ("footballer.jpg", (16.7, 26.3, 86.3, 86.3)),
    ("grace-hopper.jpg", (8.7, 20.3, 103.7, 103.3)),
    ("man-beard.jpg", (8.7, 20.3, 103.7, 103.3)),
    ("mona-lisa.jpg", (8.7, 20.3, 103.7, 103.3)),
]


def crowd_heads():
    """The crowd's heads: the committed portrait cut like the group frames' sprite, then the face crops
    with a soft elliptical alpha over nearly the whole crop. Each is (sprite, alpha, face box)."""
    heads = [head_sprite(cv2.imread(os.path.join(OUT, "astronaut.jpg")))]
    for name, face in CROWD_HEADS:
        sprite = cv2.imread(os.path.join(FIXTURES, "faceprints", name))
        alpha = np.zeros(sprite.shape[:2], np.float32)
        cy, cx = sprite.shape[0] / 2, sprite.shape[1] / 2
        cv2.ellipse(alpha, (int(cx), int(cy)), (int(cx * 0.97), int(cy * 0.99)), 0, 0, 360, 1.0, -1)
        alpha = cv2.GaussianBlur(alpha, (0, 0), 3)
        heads.append((sprite, alpha, face))
    return heads


def paste(frame, sprite, alpha, face, face_w, centre, rng):
    """Lays one head into the frame with its face box face_w px wide around centre, mirrored, turned
    and lit at random; returns the face box in the frame's pixels."""
    scale = face_w / face[2]
    s = cv2.resize(sprite, None, fx=scale, fy=scale, interpolation=cv2.INTER_AREA)
    a = cv2.resize(alpha, (s.shape[1], s.shape[0]), interpolation=cv2.INTER_AREA)
    fx, fy = face[0] * scale, face[1] * scale
    if rng.random() < 0.5:
        s, a = s[:, ::-1].copy(), a[:, ::-1].copy()
        fx = s.shape[1] - fx - face[2] * scale
    angle = float(rng.uniform(-8, 8))
    m = cv2.getRotationMatrix2D((s.shape[1] / 2, s.shape[0] / 2), angle, 1.0)
    s = cv2.warpAffine(s, m, (s.shape[1], s.shape[0]), borderMode=cv2.BORDER_REFLECT)
    a = cv2.warpAffine(a, m, (a.shape[1], a.shape[0]))
    s = np.clip(s.astype(np.float32) * float(rng.uniform(0.75, 1.2)), 0, 255)
    px = int(centre[0] - fx - face[2] * scale / 2)
    py = int(centre[1] - fy - face[3] * scale / 2)
    region = frame[py:py + s.shape[0], px:px + s.shape[1]].astype(np.float32)
    a3 = a[..., None]
    frame[py:py + s.shape[0], px:px + s.shape[1]] = (s * a3 + region * (1 - a3)).astype(np.uint8)
    return [round(px + fx), round(py + fy), round(face[2] * scale), round(face[3] * scale)]


def crowd_frame(background, heads, seed):
    """A 1280 x 853 frame with twelve heads of several people whose face boxes are 40 to 70 px wide,
    scattered in three loose rows over a busy background. Returns the frame and the face boxes."""
    rng = np.random.default_rng(seed)
    frame = cv2.resize(background, (1280, 853), interpolation=cv2.INTER_CUBIC)
    boxes = []
    for row, row_y in enumerate((170, 420, 670)):
        for column, cx in enumerate(np.linspace(150, 1130, 4)):
            sprite, alpha, face = heads[(row * 4 + column + seed) % len(heads)]
            face_w = int(rng.integers(40, 71))
            centre = (cx + rng.integers(-60, 61), row_y + rng.integers(-40, 41))
            boxes.append(paste(frame, sprite, alpha, face, face_w, centre, rng))
    return frame, boxes


def write_crowd():
    heads = crowd_heads()
    truth = {}
    for seed, background in ((1, os.path.join(FIXTURES, "vision", "coffee.jpg")),
                             (2, os.path.join(FIXTURES, "vision", "rocket.jpg"))):
        frame, boxes = crowd_frame(cv2.imread(background), heads, seed)
        name = f"crowd-small-faces-{seed}.jpg"
        write_jpeg(name, frame, 88)
        truth[name] = boxes
    with open(os.path.join(OUT, "crowd-small-faces.json"), "w") as f:
        json.dump(truth, f, indent=1)


def compact_group(astronaut, rocket):
    """A 1600 x 900 frame with six heads close together right of centre, two rows of three with face
    boxes 84 to 96 px wide: the whole group is narrower than a 9:16 crop of the frame (506 px), but a
    centred crop misses it. Returns the frame and the face boxes."""
    rng = np.random.default_rng(6)
    frame = cv2.resize(rocket, (1600, 900), interpolation=cv2.INTER_CUBIC)
    frame = cv2.GaussianBlur(frame, (0, 0), 1.2)
    sprite, alpha, face = head_sprite(astronaut)
    boxes = []
    for index, (cx, cy) in enumerate([(1050, 330), (1180, 320), (1310, 335), (1000, 480), (1130, 490), (1260, 475)]):
        face_w = int(rng.integers(84, 97))
        scale = face_w / face[2]
        s = cv2.resize(sprite, None, fx=scale, fy=scale, interpolation=cv2.INTER_AREA)
        a = cv2.resize(alpha, (s.shape[1], s.shape[0]), interpolation=cv2.INTER_AREA)
        if index % 2:
            s, a = s[:, ::-1].copy(), a[:, ::-1].copy()
        s = np.clip(s.astype(np.float32) * float(rng.uniform(0.9, 1.1)), 0, 255)
        # The sprite is placed so that its face box is centred on (cx, cy).
        fx, fy = face[0] * scale, face[1] * scale
        if index % 2:
            fx = s.shape[1] - fx - face_w
        px, py = int(round(cx - fx - face_w / 2)), int(round(cy - fy - face[3] * scale / 2))
        region = frame[py:py + s.shape[0], px:px + s.shape[1]].astype(np.float32)
        a3 = a[..., None]
        frame[py:py + s.shape[0], px:px + s.shape[1]] = (s * a3 + region * (1 - a3)).astype(np.uint8)
        boxes.append([round(px + fx), round(py + fy), face_w, round(face[3] * scale)])
    return frame, boxes


def main():
    if sys.argv[1:] == ["crowd"]:
        write_crowd()
        return
    os.makedirs(OUT, exist_ok=True)
    astronaut = cv2.imread(os.path.join(DATA, "astronaut.png"))
    rocket = cv2.imread(os.path.join(DATA, "rocket.jpg"))
    write_jpeg("astronaut.jpg", astronaut)
    closed = close_eye(close_eye(astronaut, LEFT_EYE), RIGHT_EYE)
    write_jpeg("astronaut-eyes-closed.jpg", closed)
    write_jpeg("no-faces.jpg", cv2.resize(rocket, (480, 320), interpolation=cv2.INTER_AREA), 85)
    truth = {}
    for seed in (1, 2):
        frame, boxes = group_frame(astronaut, rocket, seed)
        name = f"group-small-faces-{seed}.jpg"
        write_jpeg(name, frame, 88)
        truth[name] = boxes
    with open(os.path.join(OUT, "group-small-faces.json"), "w") as f:
        json.dump(truth, f, indent=1)
    write_crowd()
    frame, boxes = compact_group(astronaut, rocket)
    write_jpeg("group-six-off-centre.jpg", frame, 90)
    with open(os.path.join(OUT, "group-six-off-centre.json"), "w") as f:
        json.dump({"group-six-off-centre.jpg": boxes}, f, indent=1)


if __name__ == "__main__":
    main()
