/*
 * Makes the roles' colours from fixed red, green and blue fractions between 0 and 1, with no
 * shared state; the file-manager labels come from a table of 8-bit values instead.
 */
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

QColor Colors::warning()
{
    return QColor::fromRgbF(1.0f, 0.624f, 0.039f);
}
QColor Colors::controlEdge()
{
    return QColor::fromRgbF(0.50f, 0.52f, 0.56f);
}
QColor Colors::focusRing()
{
    // The ring takes the accent by calling gold(), so a change there changes both.
    return gold();
}

QColor Colors::finderLabel(FinderColor color)
{
    // The enum's number is the index, so the rows must stay in FinderColor's order and the number
    // must lie in 0 to 6; 3, for instance, gives green.
    static constexpr QRgb table[] = {
        qRgb(255, 69, 58), // red
        qRgb(255, 159, 10), // orange
        qRgb(255, 214, 10), // yellow
        qRgb(48, 209, 88), // green
        qRgb(10, 132, 255), // blue
        qRgb(191, 90, 242), // purple
        qRgb(152, 152, 157), // gray
    };
    return QColor(table[static_cast<int>(color)]);
}
