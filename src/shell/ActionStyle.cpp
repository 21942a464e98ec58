/*
 * Supplies the measures, colours and press response of action buttons as values worked out anew on
 * each call.
 */
#include "shell/ActionStyle.h"

#include "shell/Colors.h"
#include "shell/TextStyle.h"

namespace ActionStyle {

QMarginsF padding()
{
    return { 14, 8.5, 14, 8.5 };
}

QFont font()
{
    return systemFont(13, QFont::DemiBold);
}

Look look(bool prominent)
{
    Look look;
    if (prominent) {
        look.fillTop = QColor::fromRgbF(0.99f, 0.82f, 0.48f);
        look.fillBottom = QColor::fromRgbF(0.92f, 0.70f, 0.32f);
        look.border = QColor::fromRgbF(1, 1, 1, 0.25f);
        look.foreground = Colors::canvas();
        QColor shadow = Colors::gold();
        shadow.setAlphaF(0.22f);
        look.shadow = Shadow { shadow, 8, QPointF(0, 3) };
    } else {
        // `shadow` stays empty here, which `ActionButton` takes as the sign to remove its effect.
        look.fillTop = QColor::fromRgbF(1, 1, 1, 0.085f);
        look.fillBottom = QColor::fromRgbF(1, 1, 1, 0.05f);
        look.border = Colors::edgeColor();
        look.foreground = Colors::ink();
    }
    return look;
}

double scale(double pressed)
{
    // Linear in the press: half pressed gives 1 − 0.02 × 0.5 = 0.99.
    return 1 - (1 - pressedScale) * pressed;
}

double opacity(bool enabled, double pressed)
{
    if (!enabled)
        return disabledOpacity;
    // Half pressed gives 1 − 0.18 × 0.5 = 0.91.
    return 1 - (1 - pressedOpacity) * pressed;
}

} // namespace ActionStyle
