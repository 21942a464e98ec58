/*
 * Maps the named text styles to fonts. Each font comes from one helper that sets family, pixel
 * size and weight, and the styles go through the interface family.
 */
#include "shell/TextStyle.h"

namespace {

QFont fontOf(const QString &family, int pixels, QFont::Weight weight)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

QFont systemFont(int pixels, QFont::Weight weight)
{
    return fontOf(interfaceFamily, pixels, weight);
}

QFont monospacedDigitFont(int pixels, QFont::Weight weight)
{
    return fontOf(monospacedFamily, pixels, weight);
}

QFont textFont(TextStyle style)
{
    switch (style) {
    case TextStyle::title2:
        return systemFont(17);
    case TextStyle::title3:
        return systemFont(15);
    case TextStyle::headline:
        return systemFont(13, QFont::Bold);
    case TextStyle::body:
        return systemFont(13);
    case TextStyle::callout:
        return systemFont(12);
    case TextStyle::subheadline:
        return systemFont(11);
    case TextStyle::caption:
        return systemFont(10);
    case TextStyle::caption2:
        return systemFont(10, QFont::Medium);
    }
    // Reached only with a value outside the enumerators. Without a `default`, compilers can warn
    // when a new style has no case.
    return systemFont(13);
}

QFont textFont(TextStyle style, QFont::Weight weight)
{
    QFont font = textFont(style);
    // Replaces the style's own weight: headline with `QFont::Normal` gives 13 pixels, no longer
    // bold.
    font.setWeight(weight);
    return font;
}
