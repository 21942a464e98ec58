#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPointF>

#include <optional>

// The one look of action buttons: prominent (the main action of a view, dark text on a gold gradient with
// a soft gold shadow) or plain (light text on an almost transparent fill with a faint border). The button
// is as large as its label plus fixed paddings; there is no minimum size.
//
// Lengths are logical pixels; `ActionButton` paints what `look` returns.
namespace ActionStyle {

constexpr double cornerRadius = 9;
constexpr double borderWidth = 1; // stroked inside the shape
constexpr double pressedScale = 0.98;
constexpr double pressedOpacity = 0.82;
constexpr double disabledOpacity = 0.35;
constexpr int pressAnimationMs = 120; // ease-out

// 14 left and right, 8.5 top and bottom.
QMarginsF padding();
// 13 pixels, semibold.
QFont font();

struct Shadow {
    QColor color;
    double blurRadius = 0;
    QPointF offset;

    bool operator==(const Shadow &) const = default;
};

struct Look {
    QColor fillTop; // the gradient runs from the top edge to the bottom edge
    QColor fillBottom;
    QColor border;
    QColor foreground; // text and symbols
    std::optional<Shadow> shadow;
    double scale = 1; // about the centre
    double opacity = 1;

    bool operator==(const Look &) const = default;
};

// The colours of a style, at rest.
Look look(bool prominent);
// The scale and opacity at `pressed` (0 released, 1 held down; values between while animating). The
// scale follows the press alone; a disabled button keeps its low opacity, pressed or not.
double scale(double pressed);
double opacity(bool enabled, double pressed);

} // namespace ActionStyle
