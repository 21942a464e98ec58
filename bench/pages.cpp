// Times the window's pages on a large project library: N projects (default 500) are stored through the
// real project library in a temporary data root, then
//
//     pages [--projects N]
//
// prints one line per figure, "<name>\t<ms> ms": "desk" (the workspace controller made, which reads the
// project list), "library" (the library page of every project built, shown and painted), "republish"
// (one project's summary moved to the front of the list and the page painted again); each page adds its
// own lines.
// Runs offscreen unless QT_QPA_PLATFORM names a platform.

#include "StepTiming.h"
#include "library/ProjectLibrary.h"
#include "model/WeddingJob.h"
#include "pages/Pages.h"
#include "pages/QuantityControls.h"
#include "pages/RuleField.h"
#include "pages/RuleForm.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "shell/WindowLook.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QApplication>
#include <QLayout>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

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

template <class Step> double median(int runs, Step step)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times.append(timed([&] { step(i); }));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The rules form at the setup page's width: "ruleform" is a switch of the shooting type applied and laid
// out, "keystroke" one edit of the quantity field through the controller; medians of 200.
void ruleForm(Desk &desk)
{
    RuleForm form(desk, false, true);
    form.setFixedWidth(586);
    form.show();
    QCoreApplication::processEvents();
    const QList<ShootingType> &types = allCases<ShootingType>();
    report("ruleform", median(200, [&](int i) {
        desk.setSelectedType(types[(i + 1) % types.size()]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        form.layout()->activate();
    }));
    RuleField *field = form.quantityControls()->quantityField();
    field->setFocus();
    report("keystroke", median(200, [&](int i) {
        field->selectAll();
        field->insert(QString::number(100 + i));
    }));
    if (desk.rules().count != 299)
        std::fputs("pages: the quantity edits did not reach the controller\n", stderr);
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
    Desk &desk = view->desk();

    // Built and laid out (posted layout requests), then painted.
    const auto paint = [&] {
        QCoreApplication::sendPostedEvents();
        view->repaint();
    };
    report("library", timed([&] {
        desk.navigate(DeskRoute::library());
        paint();
    }));
    // The middle project, as an edit of it would summarise it again.
    WeddingJob republished = projects(count).value(count / 2);
    republished.id = desk.projects().value(count / 2).id;
    report("republish", timed([&] {
        desk.updateProjectSummary(republished);
        paint();
    }));
    ruleForm(desk);
    return 0;
}
