#pragma once

#include "model/FrameDirection.h"
#include "model/PhotoColor.h"

#include <optional>

struct Photo;

// What the scan's measurements say about one picture. Pure; any thread may call these.

// Landscape, portrait or square from the pixel size: square while the long side exceeds the short one by
// less than 1.2 % (1000 x 1011 is square, 1000 x 1012 portrait); none without both sides.
std::optional<FrameDirection> frameDirection(const Photo &photo);

// Width over height, as compared between two frames of one set-up: width / max(height, 1), so that a
// photo without a measured height still gives a finite number.
double aspect(const Photo &photo);

// Black and white or colour as the scan found it; none for an unreadable photo or one without colour
// blocks.
std::optional<PhotoColor> imageColor(const Photo &photo);

// An almost empty frame: nearly all of it clipped and hardly any detail.
bool nearlyBlank(const Photo &photo);

// Unsharp as a whole, unless an animal in it is sharp: a measured animal detail of 16 or more keeps the
// photo from being blurred; otherwise a frame sharpness below 2.1 makes it blurred.
bool blurred(const Photo &photo);
