#pragma once

#include "model/Face.h"
#include "model/Photo.h"

// The eye verdict of a face, computed on demand; only the group-eye check stores one (`refinedEye`).
// Pure functions over values: any thread may call them at any time.

// The face's own verdict from its measured eye opening: `unclear` whenever a reflection covers the
// eyes, the head is turned (|yaw| >= 0.49 rad) or tilted (|pitch| >= 0.36 rad), or no opening was
// measured; `closed` when the scan hinted closed eyes and the opening is at most 0.115; `open` from an
// opening of 0.17; `unclear` in between.
Face::EyeState eyeState(const Face &face);

// The face's width in pixels of the photo's 1280-pixel preview, which never enlarges the original:
// w x width x min(1, 1280 / max(width, height, 1)). The eye verdict judges only faces of at least 80 of
// these pixels, and the equivalent-frame test only matches faces below 80 without appearance hashes.
double previewFaceWidth(const Face &face, const Photo &photo);

// The verdict of the face within its photo: the refined verdict of the group-eye check when the photo
// uses it and the stored text is a verdict; otherwise the face's own verdict when the face is at least
// 80 pixels wide in the photo's 1280-pixel preview, else `unclear`.
Face::EyeState eyeState(const Face &face, const Photo &photo);
