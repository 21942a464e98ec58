/*
 * Changes the pixel format first, then the colours in place; pictures untagged or already in sRGB
 * skip the colour conversion.
 */
#include "publish/SrgbPicture.h"

#include <QColorSpace>

QImage srgbPicture(const QImage &picture)
{
    QImage converted = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const QColorSpace space = converted.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        converted.convertToColorSpace(QColorSpace::SRgb);
    return converted;
}
