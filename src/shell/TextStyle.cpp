#include "shell/TextStyle.h"

#include <QGuiApplication>

QFont systemFont(int pixels, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QFont textFont(TextStyle style)
{
    switch (style) {
    case TextStyle::title2:
        return systemFont(17);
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
    return systemFont(13);
}
