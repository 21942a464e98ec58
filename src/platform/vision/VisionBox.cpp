/*
 * Converts top-left pixel rectangles to normalised lower-left boxes.
 */
#include "platform/vision/VisionBox.h"

VisionBox visionBoxFromPixels(
    double left, double top, double width, double height, int imageWidth, int imageHeight)
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return {};
    const double W = imageWidth;
    const double H = imageHeight;
    // With height 100, top 10 and box height 20, y is 1 - 30/100 = 0.7.
    return { left / W, 1.0 - (top + height) / H, width / W, height / H };
}
