/*
 * Sets the application's style, palette and font. The palette derives from a few shared colours
 * and fills the same roles in all three colour groups, so a disabled control differs only in its
 * text.
 */
#include "shell/WindowLook.h"

#include "shell/Colors.h"
#include "shell/ControlStyle.h"
#include "shell/TextStyle.h"

#include <QApplication>
#include <QPalette>

QPalette windowPalette()
{
    const QColor canvas = Colors::canvas();
    const QColor panel = Colors::panel();
    const QColor ink = Colors::ink();
    const QColor muted = Colors::muted();

    // Gives a starting set of roles; the ones named in the loop replace it in each group.
    QPalette palette(ink, canvas);
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        // Applies to window, field and button text. Bright and tooltip text keep the ink colour
        // even when disabled.
        const QColor text = group == QPalette::Disabled ? muted : ink;
        palette.setColor(group, QPalette::Window, canvas);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, panel);
        // The factors are percentages of brightness: a panel value of 40 becomes 46 at
        // `lighter(115)` and 64 at `lighter(160)`, while `darker(120)` divides it to about 33.
        palette.setColor(group, QPalette::AlternateBase, panel.lighter(115));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, panel);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, ink);
        palette.setColor(group, QPalette::PlaceholderText, muted);
        palette.setColor(group, QPalette::ToolTipBase, panel);
        palette.setColor(group, QPalette::ToolTipText, ink);
        palette.setColor(group, QPalette::Highlight, Colors::gold());
        palette.setColor(group, QPalette::HighlightedText, canvas);
        palette.setColor(group, QPalette::Link, Colors::gold());
        palette.setColor(group, QPalette::LinkVisited, Colors::gold());
        palette.setColor(group, QPalette::Light, panel.lighter(160));
        palette.setColor(group, QPalette::Midlight, panel.lighter(130));
        palette.setColor(group, QPalette::Mid, panel.darker(120));
        palette.setColor(group, QPalette::Dark, canvas.darker(150));
        palette.setColor(group, QPalette::Shadow, Qt::black);
    }
    return palette;
}

void applyWindowLook(QApplication &application)
{
    // The style comes before the palette because a change of style can reset the palette. The
    // application takes ownership of the style object.
    application.setStyle(new ControlStyle);
    application.setPalette(windowPalette());
    application.setFont(textFont(TextStyle::body));
}
