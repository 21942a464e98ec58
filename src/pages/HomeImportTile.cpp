#include "pages/HomeImportTile.h"

#include "shell/Colors.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QMimeData>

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

// The local files and folders a drag carries, in its order.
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
    followBusy();
    setHighlighted(view.dropping());
}

void HomeImportTile::followBusy()
{
    setEnabled(!m_view.desk().busy().has_value());
}

void HomeImportTile::dragEnterEvent(QDragEnterEvent *event)
{
    if (localFiles(event->mimeData()).isEmpty() || m_view.desk().busy()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_view.setDropping(true);
}

void HomeImportTile::dragLeaveEvent(QDragLeaveEvent *)
{
    m_view.setDropping(false);
}

void HomeImportTile::dropEvent(QDropEvent *event)
{
    m_view.setDropping(false);
    const QList<QUrl> files = localFiles(event->mimeData());
    if (files.isEmpty() || m_view.desk().busy()) {
        event->ignore();
        return;
    }
    m_view.desk().importDropped(files);
    event->acceptProposedAction();
}
