#pragma once

#include <QFont>
#include <QString>

// The named text styles of the interface. Sizes are points of the design, drawn as the same number of
// logical pixels, so a label keeps its size whatever the screen's dots per inch.
enum class TextStyle { title2, title3, headline, body, callout, subheadline, caption, caption2 };

// The interface is Chinese: its text is drawn in the simplified-Chinese face of Noto Sans CJK, named
// outright because fontconfig's choice for Han text follows the locale (the Japanese face under LANG=C).
// Counts that line up in columns use the face's monospaced sibling.
inline const QString interfaceFamily = QStringLiteral("Noto Sans CJK SC");
inline const QString monospacedFamily = QStringLiteral("Noto Sans Mono CJK SC");

// The application's font at the style's size and weight.
QFont textFont(TextStyle style);
// The style's size at another weight: a bold title, a bold callout.
QFont textFont(TextStyle style, QFont::Weight weight);

// The application's font at `pixels` logical pixels and `weight`: what a view that names a size and a
// weight outside the named styles asks for.
QFont systemFont(int pixels, QFont::Weight weight = QFont::Normal);

// The same with digits of equal width, for counts that change while they are watched.
QFont monospacedDigitFont(int pixels, QFont::Weight weight = QFont::Normal);
