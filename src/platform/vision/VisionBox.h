#pragma once

// A rectangle in the normalised image coordinates of the vision requests: x and y from 0 to 1 across
// the width and height, origin at the bottom-left corner of the upright picture (y grows upwards), so
// (x, y) is the lower-left corner of the box. Plain value; safe to copy between threads.
struct VisionBox {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    bool operator==(const VisionBox &) const = default;
};

// The normalised box of a pixel rectangle given with a top-left origin (left, top, width, height in
// pixels) inside an image of imageWidth × imageHeight pixels.
VisionBox visionBoxFromPixels(
    double left, double top, double width, double height, int imageWidth, int imageHeight);
