#include "pages/Pages.h"
#include "publish/PublishWork.h"
#include "publish/ui/PublishStudioSheet.h"
#include "sheets/Sheets.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/InstanceChannel.h"
#include "shell/InstanceMessage.h"
#include "shell/QtTranslations.h"
#include "shell/WindowLook.h"
#include "shell/Workbench.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

QList<QUrl> fileUrls(const QStringList &locations)
{
    QList<QUrl> urls;
    for (const QString &location : locations)
        urls.append(QUrl::fromLocalFile(location));
    return urls;
}

// The application: one window on the data root, fed the locations it was started on and those later
// launches on the same data root hand over.
class LumarethApp {
public:
    int run(int argc, char **argv)
    {
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("sorvani"));
        QApplication::setApplicationVersion(QStringLiteral(SORVANI_VERSION));
        QGuiApplication::setDesktopFileName(QStringLiteral("sorvani"));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/sorvani.png")));
        applyWindowLook(application);
        // Without Qt's catalogue its own dialogs fall back to English; the program still runs.
        installQtChinese(application);

        // What Qt leaves of the command line are locations, relative ones meant in the caller's folder.
        const QStringList locations
            = InstanceMessage::absoluteLocations(application.arguments().mid(1), QDir::currentPath());
        const InstanceChannel::Claim claim = InstanceChannel::claim(InstanceChannel::socketPath(), locations);
        if (claim.role == InstanceChannel::Role::forwarded)
            return 0;
        if (claim.role == InstanceChannel::Role::failed) {
            std::fputs("sorvani: the running instance did not answer\n", stderr);
            return 1;
        }

        const int status = runWindow(claim, locations);
        // A publish run or preview still in work is not waited for (publish/PublishWork.h): the process
        // ends here, before the application object and the state that work uses are torn down.
        if (PublishWork::inWork() > 0) {
            std::fflush(nullptr);
            std::_Exit(status);
        }
        return status;
    }

private:
    // Shows the window and runs the event loop until the application quits; the window is gone after.
    int runWindow(const InstanceChannel::Claim &claim, const QStringList &locations)
    {
        Workbench window(m_folderOpenDelegate);
        installPages(window.mainView(), revealInFileManager, makeGalleryPane,
            [](MainView &view) { return new PublishStudioSheet(view); });
        installSheets(window.mainView());
        if (claim.server) {
            QObject::connect(claim.server.get(), &InstanceServer::locationsReceived, &window,
                [this, &window](const QList<QUrl> &urls) {
                    m_folderOpenDelegate.open(urls);
                    window.raiseToFront();
                });
        }
        window.show();
        // The window exists now: its view receives the start-up locations like any later ones.
        if (!locations.isEmpty())
            QTimer::singleShot(
                0, &window, [this, locations] { m_folderOpenDelegate.open(fileUrls(locations)); });
        return QApplication::exec();
    }

    FolderOpenDelegate m_folderOpenDelegate;
};

} // namespace

int main(int argc, char **argv)
{
    return LumarethApp().run(argc, argv);
}
