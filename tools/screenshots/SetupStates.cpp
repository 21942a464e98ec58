/*
 * Builds states of the setup page from unscanned projects that differ in type, in listed inputs
 * and in photos already read. project makes the job in memory, and open stores it and navigates
 * the desk to it. Changes to the desk or view follow open, because they apply to what is then
 * showing.
 */
#include "PageStates.h"

#include "shell/MainView.h"
#include "workspace/Desk.h"

namespace {

// An unscanned project of a folder with a long name, its photos listed, `scanned` of them read so far.
WeddingJob project(ScreenStage &stage, ShootingType type, int inputs, int scanned)
{
    WeddingJob job = ScreenStage::draftOf(
        stage.sourceFolder(
            QStringLiteral("2024-05-18 王先生与李女士婚礼 全天跟拍/上海外滩华尔道夫酒店 仪式与晚宴")),
        type);
    for (int i = 1; i <= inputs; ++i) {
        const QString name = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        job.inputs.append(InputPhoto { .path = name, .size = 1000, .modified = 100.0 * i });
        // The photos read are the first ones of the inputs, under the same names: with 1286 and
        // 412, IMG_0001 to IMG_0412 are read and 874 remain.
        if (i <= scanned) {
            Photo photo;
            photo.path = name;
            job.photos.append(photo);
        }
    }
    // The suggestion names the job's own type, so the two agree in every state.
    job.typeSuggestion
        = TypeSuggestion { type, QStringLiteral("文件夹名包含“婚礼”，抽看的 12 张里多为仪式与合影。") };
    return job;
}

void open(ScreenStage &stage, const WeddingJob &job)
{
    ScreenStage::store({ job });
    stage.desk().navigate(DeskRoute::projectPage(job.id));
}

} // namespace

QList<ScreenState> setupStates()
{
    return {
        { QStringLiteral("setup-new"),
            [](ScreenStage &stage) { open(stage, project(stage, ShootingType::wedding, 1286, 0)); } },
        { QStringLiteral("setup-paused"),
            [](ScreenStage &stage) { open(stage, project(stage, ShootingType::portrait, 1286, 412)); } },
        { QStringLiteral("setup-dragging"),
            [](ScreenStage &stage) {
                open(stage, project(stage, ShootingType::wedding, 1286, 0));
                stage.view().setDropping(true);
            } },
        { QStringLiteral("setup-invalid"),
            [](ScreenStage &stage) {
                open(stage, project(stage, ShootingType::wedding, 1286, 0));
                // Starting from the open project's rules leaves its other settings alone; only the
                // range is turned round, from 300 down to 200.
                Rules rules = stage.desk().rules();
                rules.quantity = QuantityMode::range;
                rules.count = 300;
                rules.upper = 200;
                stage.desk().setRules(rules);
            } },
        { QStringLiteral("setup-plant"),
            [](ScreenStage &stage) { open(stage, project(stage, ShootingType::plant, 64, 0)); } },
    };
}
