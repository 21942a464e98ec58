#include "shell/Colors.h"

QColor Colors::canvas()
{
    return QColor::fromRgbF(0.059f, 0.065f, 0.075f);
}
QColor Colors::panel()
{
    return QColor::fromRgbF(0.102f, 0.111f, 0.125f);
}
QColor Colors::edgeColor()
{
    return QColor::fromRgbF(1, 1, 1, 0.095f);
}
QColor Colors::ink()
{
    return QColor::fromRgbF(0.96f, 0.95f, 0.92f);
}
QColor Colors::muted()
{
    return QColor::fromRgbF(0.62f, 0.64f, 0.68f);
}
QColor Colors::gold()
{
    return QColor::fromRgbF(0.96f, 0.76f, 0.40f);
}
QColor Colors::mint()
{
    return QColor::fromRgbF(0.43f, 0.85f, 0.68f);
}
QColor Colors::coral()
{
    return QColor::fromRgbF(0.98f, 0.49f, 0.48f);
}
QColor Colors::photoMat()
{
    return QColor::fromRgbF(0, 0, 0);
}
QColor Colors::photoMark()
{
    return QColor::fromRgbF(1, 1, 1);
}

QString cssColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(rgb.red())
        .arg(rgb.green())
        .arg(rgb.blue())
        .arg(rgb.alphaF());
}
