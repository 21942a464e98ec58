/*
 * Connects the import tile to the window's shared state: drag events go to `FileDrop`, which
 * changes `dropping` on the view, and the tile's highlight follows that flag rather than the
 * events. Enabling follows `Desk`'s busy state in the same way. Clicks are not handled here; the
 * page that holds the tile connects to them.
 */
#include "pages/HomeImportTile.h"

#include "pages/FileDrop.h"

#include "shell/Colors.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QKeySequence>

namespace {

EntryTileFace importFace()
{
    return {
        .symbol = QStringLiteral("folder.badge.plus"),
        .symbolSize = 22,
        .accent = Colors::gold(),
        .chip = QStringLiteral("拖拽或点击导入"),
        .title = QStringLiteral("导入照片，开始选片"),
        .description = QStringLiteral("拖入一个底片文件夹，或一次导入多单婚礼与人像底片。"),
        .tags
        = { QStringLiteral("RAW + JPG"), QStringLiteral("4 路高速扫描"), QStringLiteral("智能分组复核") },
    };
}

} // namespace

HomeImportTile::HomeImportTile(MainView &view, QWidget *parent)
    : EntryTile(importFace(), parent)
    , m_view(view)
{
    setObjectName(QStringLiteral("home-import"));
    setAccessibleName(QStringLiteral("导入文件夹"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    setAcceptDrops(true);
    connect(&view, &MainView::droppingChanged, this, [this] { setHighlighted(m_view.dropping()); });
    connect(&view.desk(), &Desk::busyChanged, this, &HomeImportTile::followBusy);
    // Both signals tell of changes only, so the current states are read once here.
    followBusy();
    setHighlighted(view.dropping());
}

void HomeImportTile::followBusy()
{
    setEnabled(!m_view.desk().busy().has_value());
}

void HomeImportTile::dragEnterEvent(QDragEnterEvent *event)
{
    FileDrop::enter(m_view, event);
}

void HomeImportTile::dragLeaveEvent(QDragLeaveEvent *)
{
    FileDrop::leave(m_view);
}

void HomeImportTile::dropEvent(QDropEvent *event)
{
    // The queued call below takes its own copy of the list, as the event and its data are gone by
    // the time it runs. An empty list is a drop already refused.
    const QList<QUrl> files = FileDrop::drop(m_view, event);
    if (files.isEmpty())
        return;
    // The import makes the workspace busy, which may replace this page: start it once the drop is done.
    QMetaObject::invokeMethod(
        &m_view.desk(), [&desk = m_view.desk(), files] { desk.importDropped(files); }, Qt::QueuedConnection);
}
