/*
 * Computes frame rectangles by taking the margins off, limiting the content size and adding the
 * margins back. `SheetPlacement::place` then decides the position.
 */
#include "shell/WindowFrame.h"

#include "shell/SheetPlacement.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace WindowFrame {

QRect opening(const QRect &available, const QMargins &margins, const QSize &wanted, const QSize &minimum)
{
    const QSize room = available.size().shrunkBy(margins);
    // The minimum is applied last and so wins: with 990 of room, a wanted 1200 becomes 990, but a
    // minimum of 1100 gives 1100.
    const QSize content(std::max(minimum.width(), std::min(wanted.width(), room.width())),
        std::max(minimum.height(), std::min(wanted.height(), room.height())));
    const QSize frame = content.grownBy(margins);
    return QRect(SheetPlacement::place(available, frame, available), frame);
}

QRect within(const QRect &available, const QMargins &margins, const QRect &frame, const QSize &minimum)
{
    if (frame.width() <= available.width() && frame.height() <= available.height())
        return QRect(SheetPlacement::place(frame, frame.size(), available), frame.size());
    return opening(available, margins, frame.size().shrunkBy(margins), minimum);
}

QMargins margins(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    // A widget has no window handle before its native window exists.
    return handle ? handle->frameMargins() : QMargins();
}

} // namespace WindowFrame
