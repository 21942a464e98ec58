#pragma once

#include <QFont>

// The named text styles of the interface. Sizes are points of the design, drawn as the same number of
// logical pixels, so a label keeps its size whatever the screen's dots per inch.
enum class TextStyle { title2, headline, body, callout, subheadline, caption, caption2 };

// The application's font at the style's size and weight.
QFont textFont(TextStyle style);

// The application's font at `pixels` logical pixels and `weight`: what a view that names a size and a
// weight outside the named styles asks for.
QFont systemFont(int pixels, QFont::Weight weight = QFont::Normal);
