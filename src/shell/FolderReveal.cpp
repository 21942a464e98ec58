/*
 * Shows a file or folder in the desktop's file manager without blocking the window. Each request
 * goes down a chain of three steps: a D-Bus call, then the default handler, then an alert. The
 * steps are the functions of a `FileManagerDesktop`, which the returned closures hold by value, so
 * a late bus reply can still continue the chain.
 */
#include "shell/FolderReveal.h"

#include "shell/ModalSheet.h"
#include "shell/WorkAreaAlerts.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace {

// Calls `answer` once: with false before returning when there is no bus, otherwise from the event
// loop when the reply or error arrives.
void askBus(const QString &method, const QUrl &item, const FileManagerDesktop::Answer &answer)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answer(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        method);
    // The interface takes a list of URIs and a startup id, so even one item travels as a list.
    call << QStringList { item.toString(QUrl::FullyEncoded) } << QString();
    // The answer comes later: the window never waits for a file manager that is slow to start.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The watcher has no parent and therefore deletes itself, through `deleteLater` because it is
    // still emitting its own signal here.
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, [answer](QDBusPendingCallWatcher *finished) {
            answer(!QDBusPendingReply<>(*finished).isError());
            finished->deleteLater();
        });
}

// Asks the file manager to show `item` with `method`; failing that, opens it with the desktop's default
// handler; failing that too, says so.
RevealItem asking(QString method, FileManagerDesktop desktop)
{
    return [method = std::move(method), desktop = std::move(desktop)](const QUrl &item) {
        // Dropped before the first step, so neither the handler nor the alert sees a non-local
        // URL.
        if (!item.isLocalFile())
            return;
        // Captured by copy, since the answer may come after the closure and its caller's URL are
        // gone.
        desktop.ask(method, item, [desktop, item](bool shown) {
            if (!shown && !desktop.open(item))
                desktop.unavailable(item);
        });
    };
}

} // namespace

FileManagerDesktop FileManagerDesktop::system()
{
    return { askBus, [](const QUrl &item) { return QDesktopServices::openUrl(item); },
        showFileManagerMissing };
}

RevealItem fileManagerReveal(FileManagerDesktop desktop)
{
    return asking(QStringLiteral("ShowItems"), std::move(desktop));
}

RevealItem fileManagerFolderOpener(FileManagerDesktop desktop)
{
    return asking(QStringLiteral("ShowFolders"), std::move(desktop));
}

void revealInFileManager(const QUrl &item)
{
    fileManagerReveal()(item);
}

void openInFileManager(const QUrl &folder)
{
    fileManagerFolderOpener()(folder);
}

QMessageBox *fileManagerMissingAlert(const QUrl &item)
{
    QMessageBox *box
        = WorkAreaAlerts::messageBox(QStringLiteral("alert-file-manager"), QStringLiteral("操作提示"),
            QStringLiteral("没有找到可用的文件管理器，无法显示这个位置。可以手动打开：\n")
                + QDir::toNativeSeparators(item.toLocalFile()));
    // Found by the object name Qt gives this label; when the lookup finds none, the text merely
    // stays unselectable.
    if (auto *informative = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setEscapeButton(box->addButton(QStringLiteral("知道了"), QMessageBox::RejectRole));
    return box;
}

void showFileManagerMissing(const QUrl &item)
{
    QMessageBox *box = fileManagerMissingAlert(item);
    // `open` returns at once, so nobody is left holding the box to delete it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // An open sheet comes first, so that the alert lies over it and not over the window it blocks.
    QWidget *over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    if (over) {
        // Passing the flags keeps the box a window of its own; `setParent` without them would
        // embed it in the parent.
        box->setParent(over->window(), box->windowFlags() | Qt::Dialog);
        makeModalSheet(*box);
    }
    box->open();
}
