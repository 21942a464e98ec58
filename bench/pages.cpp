// Times the window's pages on a large project library: N projects (default 500) are stored through the
// real project library in a temporary data root, then
//
//     pages [--projects N]
//
// prints one line per figure, "<name>\t<ms> ms": "desk" (the workspace controller made, which reads the
// project list), then one line per page step (each page adds its own).
// Runs offscreen unless QT_QPA_PLATFORM names a platform.

#include "pages/Pages.h"
#include "library/ProjectLibrary.h"
#include "model/WeddingJob.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "shell/WindowLook.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

template <class Step> double timed(Step step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char *name, double ms)
{
    std::printf("%s\t%.1f ms\n", name, ms);
}

// A library of `count` projects in every state a row can show: finished, partly scanned, failed, with a
// suggested type, untouched; of all shooting types.
QList<WeddingJob> projects(int count)
{
    QList<WeddingJob> jobs;
    for (int i = 0; i < count; ++i) {
        WeddingJob job;
        job.root = QUrl::fromLocalFile(QStringLiteral("/photos/client-%1/").arg(i, 4, 10, QLatin1Char('0')));
        job.folderImport = true;
        job.shootingType = ShootingType(i % 11);
        job.finished = i % 4 == 0;
        if (i % 5 == 1)
            job.queueFailure = QStringLiteral("源文件夹无法读取：/photos/client-%1").arg(i);
        if (i % 7 == 2)
            job.typeSuggestion
                = TypeSuggestion { job.shootingType.value(), QStringLiteral("文件夹名含“婚礼”") };
        jobs.append(job);
    }
    return jobs;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    applyWindowLook(application);
    int count = 500;
    const QStringList arguments = application.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--projects"));
        at > 0 && at + 1 < arguments.size())
        count = arguments[at + 1].toInt();

    QTemporaryDir data;
    qputenv("LUMARETH_WORKSPACE", data.filePath(QStringLiteral("data")).toUtf8());
    ProjectLibrary::importProjects(projects(count));

    FolderOpenDelegate folders;
    std::unique_ptr<MainView> view;
    report("desk", timed([&] { view = std::make_unique<MainView>(folders); }));
    // The window opens on the home page: it is made when the pages are installed, then laid out and
    // painted once the window shows.
    report("home", timed([&] {
        installPages(*view, [](const QUrl &) {});
        view->resize(Workbench::defaultWidth, Workbench::defaultHeight);
        view->show();
        QCoreApplication::processEvents();
        view->repaint();
    }));
    return 0;
}
