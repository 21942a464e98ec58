#pragma once

#include <QImage>

// A decoded picture as the publish canvas draws it: 32-bit pixels (premultiplied when it has an alpha
// channel) in sRGB. A picture tagged with another colour space (Display P3, Adobe RGB, a camera
// profile) is converted; an untagged one is taken as sRGB. Pure; any thread.
QImage srgbPicture(const QImage &picture);
