/*
 * Builds the home page's screens: empty, with projects, during a scan and with a drop under way.
 * Each state marks the home guide as seen. The projects and the busy state first put jobs in the
 * store, and the busy one then starts the queue and waits for its total. The projects state also
 * keeps the page scrolled to its end.
 */
#include "PageStates.h"

#include "pages/CategoryGroup.h"
#include "pages/HomePage.h"
#include "shell/MainView.h"
#include "shell/WorkArea.h"
#include "workspace/Desk.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

HomePage *homePage(ScreenStage &stage)
{
    // Null when the work area shows another kind of page, so the caller checks before using it.
    return qobject_cast<HomePage *>(stage.view().workArea().page());
}

// Six projects of five kinds, the latest partly scanned and named by its title.
void storeSixProjects(ScreenStage &stage)
{
    const QList<ShootingType> types = { ShootingType::wedding, ShootingType::portrait, ShootingType::general,
        ShootingType::wedding, ShootingType::landscape, ShootingType::animal };
    QList<WeddingJob> jobs;
    for (int i = 0; i < types.size(); ++i) {
        // The number falls by 37 a step, from 2024-1012 for the first project to 2024-827 for the
        // sixth.
        WeddingJob job = ScreenStage::draftOf(
            stage.sourceFolder(QStringLiteral("2024-%1 客户 %2").arg(1012 - i * 37).arg(i + 1)), types.at(i));
        job.finished = i > 0;
        jobs.append(job);
    }
    jobs.first().projectTitle = QStringLiteral("待分配 · 2024 秋季婚礼合集");
    ScreenStage::store(jobs);
}

} // namespace

QList<ScreenState> homeStates()
{
    return {
        { QStringLiteral("home-empty"), [](ScreenStage &stage) { stage.view().setSawHomeGuide(true); } },
        { QStringLiteral("home-projects"),
            [](ScreenStage &stage) {
                storeSixProjects(stage);
                stage.view().setSawHomeGuide(true);
                HomePage *home = homePage(stage);
                if (!home)
                    return;
                home->categories()->setExpanded(true);
                // Scrolled down to the categories, below the recent projects, at every size.
                for (QWidget *up = home->parentWidget(); up; up = up->parentWidget()) {
                    if (auto *area = qobject_cast<QScrollArea *>(up)) {
                        QScrollBar *bar = area->verticalScrollBar();
                        // The scroll range changes as the page is laid out, so one jump to the end
                        // now could stop short. Following every range change lands on the new end.
                        // With the bar as context object, the connection goes when the bar does.
                        QObject::connect(
                            bar, &QScrollBar::rangeChanged, bar, [bar](int, int end) { bar->setValue(end); });
                        break;
                    }
                }
            } },
        { QStringLiteral("home-busy"),
            [](ScreenStage &stage) {
                stage.store({ ScreenStage::draftOf(
                    stage.sourceFolder(QStringLiteral("2024-1105 婚礼")), ShootingType::wedding) });
                // Set before startQueue, so the held progress is in place when the queue begins.
                stage.heldScan = { 14, 120, QStringLiteral("IMG_0014.JPG"), 0 };
                stage.view().setSawHomeGuide(true);
                stage.desk().startQueue();
                stage.waitUntil([&] { return stage.desk().total() > 0; });
            } },
        { QStringLiteral("home-dragging"),
            [](ScreenStage &stage) {
                stage.view().setSawHomeGuide(true);
                stage.view().setDropping(true);
            } },
    };
}
