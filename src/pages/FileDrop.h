#pragma once

#include <QList>
#include <QUrl>

class MainView;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;

// What every page's drop target for files does with a drag: it takes local files and folders only,
// refuses them while work runs (so they go back where they came from), and keeps `MainView.dropping` set
// while an accepted drag hovers, which drives the target's highlight. The target then imports what
// `drop` hands it with `Desk.importDropped`.
//
// Thread contract: main thread, from the target's drag and drop handlers.
namespace FileDrop {

// The local files and folders the drag carries, in its order.
QList<QUrl> localFiles(const QMimeData *data);
// A drag enters the target: accepted, and `dropping` set, when it carries files and nothing runs.
void enter(MainView &view, QDragEnterEvent *event);
// The drag left the target.
void leave(MainView &view);
// The drag was dropped: `dropping` cleared; the files to import, the drop accepted, or none, the drop
// refused.
QList<QUrl> drop(MainView &view, QDropEvent *event);

} // namespace FileDrop
