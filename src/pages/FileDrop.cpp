/*
 * Reduces a drag to its local URLs and ties the answer to the window's `dropping` flag: `enter`
 * sets it on acceptance, `leave` and `drop` clear it. Both `enter` and `drop` refuse the event
 * when no local URL is left or `Desk` is busy.
 */
#include "pages/FileDrop.h"

#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace FileDrop {

QList<QUrl> localFiles(const QMimeData *data)
{
    QList<QUrl> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

void enter(MainView &view, QDragEnterEvent *event)
{
    if (localFiles(event->mimeData()).isEmpty() || view.desk().busy()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    view.setDropping(true);
}

void leave(MainView &view)
{
    view.setDropping(false);
}

QList<QUrl> drop(MainView &view, QDropEvent *event)
{
    // Qt sends no leave event after a drop, so the flag is cleared here even when the drop is then
    // refused.
    view.setDropping(false);
    const QList<QUrl> files = localFiles(event->mimeData());
    if (files.isEmpty() || view.desk().busy()) {
        event->ignore();
        return {};
    }
    event->acceptProposedAction();
    return files;
}

} // namespace FileDrop
