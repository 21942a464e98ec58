#pragma once

#include <QRect>
#include <QSize>

// Pixel crops of an image. Rectangles use a top-left origin in image pixels. Pure; any thread.

// The rectangle (left, top, width, height in pixels, fractional) rounded outward to whole pixels and
// intersected with the image rectangle (0, 0, size); empty when nothing is left or a value is not finite.
QRect pixelRect(double left, double top, double width, double height, QSize image);

// The pixel rectangle of a normalised box (origin at the image's lower-left corner, x and w fractions of
// the width, y and h of the height): left x·W, top (1 − y − h)·H, width w·W, height h·H, then as
// `pixelRect`.
QRect pixelCrop(double x, double y, double w, double h, QSize image);
