#pragma once

#include <QRect>
#include <QSize>

// The pixel rectangle of a normalised box (origin at the image's lower-left corner, x and w fractions of
// the width, y and h of the height), with a top-left origin: left x·W, top (1 − y − h)·H, width w·W,
// height h·H, rounded outward to whole pixels and clipped to the image. An empty rectangle when nothing
// of the box lies inside the image. Pure.
QRect pixelCrop(double x, double y, double w, double h, QSize image);
