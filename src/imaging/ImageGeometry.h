#pragma once

#include <QImage>
#include <QSize>

// Size and orientation arithmetic on bitmaps. Sizes are in pixels; orientations are the eight Exif
// values (1 upright, 2 mirrored, 3 turned 180°, 4 flipped, 5 transposed, 6 needs a quarter turn
// clockwise, 7 transversed, 8 needs a quarter turn anticlockwise). Pure; any thread.

inline int longSide(QSize size)
{
    return qMax(size.width(), size.height());
}

// The size with its long side at most maxLongSide, aspect ratio kept (short side rounded, at least 1).
// A size already within the limit is returned unchanged: nothing is ever enlarged.
QSize fitLongSide(QSize size, int maxLongSide);

// The bitmap shrunk with smooth filtering to fitLongSide of its size; unchanged when it already fits.
QImage shrinkToFit(const QImage &image, int maxLongSide);

// The stored bitmap turned upright for its Exif orientation; values outside 1...8 leave it unchanged.
QImage applyOrientation(const QImage &stored, int orientation);
