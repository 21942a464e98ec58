#pragma once

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

// The zoom view's paging as the photographer sees it, for measuring in the real window: when the
// environment variable SORVANI_TRACE_PAGING is 1, every "→" pressed in the view's window writes one line on
// standard error once the canvas has finished its first paint of the next photo's picture:
//
//     paging\t<position of the photo, from 1>\t<ms> ms
//
// counted from the key event: its window-system time stamp where that is on the monotonic clock (X11),
// else the moment the program saw it. A press that turns no page writes nothing, and so does a press
// followed by another key before the new picture was painted: fewer lines than presses tell of those.
//
// Thread contract: main thread.
class PagingTrace : public QObject {
public:
    // Whether the environment asks for the trace.
    static bool wanted();

    // Watches the keys of `view`'s window and the paints of `canvas`; `position` tells the position of
    // the photo shown, `pictured` whether the canvas draws its picture.
    PagingTrace(
        QWidget &view, QWidget &canvas, std::function<int()> position, std::function<bool()> pictured);
    ~PagingTrace() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_view;
    QWidget &m_canvas;
    std::function<int()> m_position;
    std::function<bool()> m_pictured;
    std::optional<int> m_from; // the position shown when "→" was pressed
    qint64 m_pressedMs = 0; // on the monotonic clock
};
