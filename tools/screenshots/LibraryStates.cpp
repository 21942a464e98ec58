/*
 * Fills the library page with projects in different stages and shows it empty, whole, with
 * keyboard focus, limited to weddings and during a scan. The jobs are put together by project and
 * stored as one list by storeMixedLibrary, which every state but the empty one calls before
 * navigating. The focused and scanning states then wait on the window or the desk, because what
 * they show depends on it.
 */
#include "PageStates.h"

#include "pages/LibraryPage.h"
#include "pages/ProjectRowModel.h"
#include "pages/ProjectRows.h"
#include "shell/MainView.h"
#include "shell/WorkArea.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

namespace {

QString name(int index)
{
    // Pads the number with zeros to four digits: 7 gives IMG_0007.JPG.
    return QStringLiteral("IMG_%1.JPG").arg(index, 4, 10, QLatin1Char('0'));
}

// A project of `folder` with `scanned` of `listed` photos scanned.
WeddingJob project(ScreenStage &stage, const QString &folder, ShootingType type, int scanned, int listed,
    bool finished = false)
{
    WeddingJob job = ScreenStage::draftOf(stage.sourceFolder(folder, 0), type);
    for (int i = 1; i <= listed; ++i)
        job.inputs.append(InputPhoto { name(i) });
    // Both loops number from 1, so the scanned photos carry the same names as the first inputs.
    // Keep `scanned` no higher than `listed`, or photos appear that no input names.
    for (int i = 1; i <= scanned; ++i) {
        Photo photo;
        photo.path = name(i);
        job.photos.append(photo);
    }
    job.finished = finished;
    return job;
}

// Rows in every state a row shows.
void storeMixedLibrary(ScreenStage &stage)
{
    WeddingJob failed
        = project(stage, QStringLiteral("2024-10-03 林家婚礼 晚宴"), ShootingType::wedding, 40, 812);
    // The 40 photos this text mentions are the 40 scanned above; change the two together.
    failed.queueFailure
        = QStringLiteral("扫描中断：源文件夹已无法访问（移动硬盘可能已断开）。请重新连接存放原片的磁盘后，"
                         "在项目设置中继续筛选；已筛选的 40 张会保留。");
    WeddingJob suggested
        = project(stage, QStringLiteral("sunset_portraits_ana"), ShootingType::portrait, 0, 86);
    suggested.typeSuggestion = TypeSuggestion { ShootingType::portrait,
        QStringLiteral("文件夹名含“portrait”，多数照片为单人近景") };
    // Nothing listed and nothing scanned, and a title set apart from the folder's name.
    WeddingJob loose = project(stage, QStringLiteral("秋季客片"), ShootingType::general, 0, 0);
    loose.projectTitle = QStringLiteral("待分配 · 秋季客片");
    ScreenStage::store({
        project(
            stage, QStringLiteral("2024-09-21 张伟 & 李娜 婚礼"), ShootingType::wedding, 1260, 1260, true),
        project(stage, QStringLiteral("Studio_Product_0412"), ShootingType::commerce, 120, 300),
        failed,
        suggested,
        loose,
        project(stage, QStringLiteral("宠物 柯基"), ShootingType::animal, 0, 0),
    });
}

} // namespace

QList<ScreenState> libraryStates()
{
    return {
        { QStringLiteral("library-empty"),
            [](ScreenStage &stage) { stage.desk().navigate(DeskRoute::library()); } },
        { QStringLiteral("library-projects"),
            [](ScreenStage &stage) {
                storeMixedLibrary(stage);
                stage.desk().navigate(DeskRoute::library());
            } },
        { QStringLiteral("library-focused"),
            [](ScreenStage &stage) {
                storeMixedLibrary(stage);
                stage.desk().navigate(DeskRoute::library());
                stage.window().activateWindow();
                // Activation is up to the window system and can come after the call returns, and a
                // widget holds keyboard focus only while its window is active.
                ScreenStage::waitUntil([&] { return stage.window().isActiveWindow(); });
                if (auto *page = qobject_cast<LibraryPage *>(stage.view().workArea().page())) {
                    ProjectRows *rows = page->rows();
                    // The first row's open column is made current before the rows take focus, so
                    // focus arrives on that cell, with the reason Qt gives for the Tab key.
                    rows->setCurrentIndex(rows->rows().index(0, ProjectRowModel::open));
                    rows->setFocus(Qt::TabFocusReason);
                }
            } },
        { QStringLiteral("library-wedding"),
            [](ScreenStage &stage) {
                storeMixedLibrary(stage);
                stage.desk().navigate(DeskRoute::library(ShootingType::wedding));
            } },
        { QStringLiteral("library-scanning"),
            [](ScreenStage &stage) {
                storeMixedLibrary(stage);
                stage.heldScan = { 37, 120, QStringLiteral("IMG_0037.JPG"), 0 };
                stage.desk().navigate(DeskRoute::library());
                stage.desk().startQueue();
                // 120 is the total in the held scan above, so the wait ends only once the desk
                // reports that scan; a changed total there must be changed here too.
                ScreenStage::waitUntil([&] { return stage.desk().total() == 120; });
            } },
    };
}
