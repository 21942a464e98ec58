/*
 * Lists the states that picture the program's window, each a name and a function that brings a
 * ScreenStage into that state. main.cpp makes a stage for the state, runs the function once and
 * then pictures the window at two sizes, so what a function sets up has to last through a resize.
 * States with a project page go through openProject, which stores a made-up job and navigates to
 * it; filters, marks, guides and sheets are set after that, on the desk or the view.
 */
#include "PageStates.h"

#include "library/ProjectSummary.h"
#include "shell/FolderPanel.h"
#include "shell/MainView.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QFileDialog>

namespace {

// A project of `count` photos of the folder, scanned or not, with a title when given.
WeddingJob project(ScreenStage &stage, const QString &folder, int count, bool finished,
    std::optional<QString> title = std::nullopt, ShootingType type = ShootingType::wedding)
{
    WeddingJob job = ScreenStage::draftOf(stage.sourceFolder(folder, 0), type);
    for (int i = 1; i <= count; ++i) {
        Photo photo;
        // The number is padded to four digits, so 7 gives IMG_0007.JPG and 24 gives IMG_0024.JPG.
        // The same path goes into both `inputs` and `photos`.
        photo.path = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        job.inputs.append(InputPhoto { photo.path });
        job.photos.append(photo);
    }
    job.finished = finished;
    job.projectTitle = std::move(title);
    return job;
}

// Opens a stored project, scanned (the review page) or not (the setup page).
void openProject(ScreenStage &stage, bool finished)
{
    const WeddingJob job = project(stage, QStringLiteral("2024-09-21 张伟 & 李娜 婚礼"), 24, finished);
    // The route below carries only the job's id, so the project is stored before the desk is sent
    // to it.
    ScreenStage::store({ job });
    stage.desk().navigate(DeskRoute::projectPage(job.id));
}

} // namespace

QList<ScreenState> workAreaStates()
{
    return {
        { QStringLiteral("masthead-home"), [](ScreenStage &stage) { stage.window(); } },
        { QStringLiteral("masthead-library"),
            [](ScreenStage &stage) { stage.desk().navigate(DeskRoute::library(ShootingType::family)); } },
        { QStringLiteral("masthead-project-unscanned"),
            [](ScreenStage &stage) { openProject(stage, false); } },
        { QStringLiteral("masthead-project-scanned"),
            [](ScreenStage &stage) {
                openProject(stage, true);
                stage.desk().setFilter(GalleryStatus::all);
            } },
        { QStringLiteral("masthead-project-selection"),
            [](ScreenStage &stage) {
                openProject(stage, true);
                stage.desk().setFilter(GalleryStatus::all);
                QSet<QString> marked;
                // openProject hands back no job, so the paths come from the one the desk now has
                // open. All 24 photos end up marked.
                for (const Photo &photo : stage.desk().job()->photos)
                    marked.insert(photo.path);
                stage.view().setMarked(marked);
            } },
        { QStringLiteral("guide-home"),
            [](ScreenStage &stage) { stage.view().setGuidePage(FirstGuidePage::home); } },
        { QStringLiteral("guide-project"),
            [](ScreenStage &stage) {
                openProject(stage, true);
                stage.view().setGuidePage(FirstGuidePage::project);
            } },
        { QStringLiteral("shortcut-list"),
            [](ScreenStage &stage) {
                openProject(stage, true);
                stage.view().setShowShortcutList(true);
            } },
        { QStringLiteral("folder-panel"),
            [](ScreenStage &stage) {
                stage.view().setSawHomeGuide(true);
                FolderPanel::Request request = FolderPanels::importRequest();
                request.start = QUrl::fromLocalFile(stage.sourceFolder(QStringLiteral("2024 婚礼季"), 0));
                // Two subfolders of the start folder give the panel something to list, so they are
                // made before it opens.
                stage.sourceFolder(QStringLiteral("2024 婚礼季/05-18 王家"), 0);
                stage.sourceFolder(QStringLiteral("2024 婚礼季/06-02 林家"), 0);
                QFileDialog *panel = DialogFolderPanel::dialog(&stage.window(), request);
                panel->setAttribute(Qt::WA_DeleteOnClose);
                // open() returns at once and leaves the panel showing; exec() would block here,
                // and main.cpp would not get to take the picture.
                panel->open();
            } },
        { QStringLiteral("sheet-unfinished"),
            [](ScreenStage &stage) {
                openProject(stage, true);
                stage.view().setSawProjectGuide(true);
                stage.view().setShowingTimeline(true);
            } },
        { QStringLiteral("feedback"),
            [](ScreenStage &stage) {
                stage.view().setSawHomeGuide(true);
                stage.view().setShowingFeedback(true);
            } },
        { QStringLiteral("alert-error"),
            [](ScreenStage &stage) {
                stage.window();
                stage.desk().setError(
                    QStringLiteral("无法读取项目列表。\n项目库文件已损坏或无法访问：<project-library.json>"));
            } },
        { QStringLiteral("alert-remove"),
            [](ScreenStage &stage) {
                const WeddingJob job = project(stage, QStringLiteral("2024-10-03 林家婚礼 晚宴"), 3, true);
                ScreenStage::store({ job });
                stage.desk().navigate(DeskRoute::library());
                // The summary is taken from the same job that was stored, so the question is about
                // a project in the library.
                stage.view().setProjectPendingDelete(ProjectSummary::of(job));
            } },
    };
}
