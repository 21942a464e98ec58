#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a sheet stands on the screen: centred on the window it stands over (its parent's window), when
// it opens and again whenever its size changes (a progress panel that grows into a pair's page), and
// kept inside the available area of that window's screen, which wins over the centring: a window that
// reaches past the screen's edge never takes its sheet with it.
//
// Every window-modal sheet and alert of the program is placed so (`SheetBinding` places the ones it
// opens); a sheet the photographer moved stays where it was put until its size changes.
//
// Thread contract: main thread.
class SheetPlacement : public QObject {
    Q_OBJECT

public:
    // The top-left corner of a sheet's frame of size `frame`, centred on `over` (the frame of the window
    // below it) and then moved inside `available`; a frame larger than `available` starts at its top or
    // left edge, so that the title bar and the first controls stay reachable.
    static QPoint place(const QRect &over, const QSize &frame, const QRect &available);

    // Keeps `sheet`, a window over its parent's window, placed as above; the placement goes with the
    // sheet. A sheet without a parent is left where the window system puts it.
    static void keep(QWidget &sheet);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SheetPlacement(QWidget &sheet);
    void apply();

    QWidget &m_sheet;
};
