/*
 * Shows a project page in the middle of a scan or an export, with fixed progress figures. Each
 * state stores a project, gives the stage the figures to hold, opens the project's page and starts
 * the work through the desk. It then waits until the desk reports the held figures, because the
 * work does not report them at the moment it is started.
 */
#include "PageStates.h"

#include "workspace/Desk.h"

namespace {

// A project route with a scan held at the given progress.
void scanning(ScreenStage &stage, ScreenStage::HeldScan held)
{
    const WeddingJob job
        = ScreenStage::draftOf(stage.sourceFolder(QStringLiteral("2024-09-21 张伟 & 李娜 婚礼"), 4));
    ScreenStage::store({ job });
    // Set before `start()`, so the held figures are in place when the scan begins.
    stage.heldScan = held;
    stage.desk().navigate(DeskRoute::projectPage(job.id));
    stage.desk().start();
    ScreenStage::waitUntil([&] {
        return stage.desk().total() == held.total && stage.desk().scanningPreviews().size() == held.previews;
    });
}

} // namespace

QList<ScreenState> progressStates()
{
    return {
        { QStringLiteral("progress-scan"),
            [](ScreenStage &stage) {
                scanning(stage, { 37, 1260, QStringLiteral("正在读取 IMG_0037.JPG"), 30 });
            } },
        { QStringLiteral("progress-scan-start"),
            [](ScreenStage &stage) {
                scanning(stage, { 0, 0, QStringLiteral("正在准备底片"), 0 });
            } },
        { QStringLiteral("progress-export"),
            [](ScreenStage &stage) {
                WeddingJob job = ScreenStage::draftOf(stage.sourceFolder(QStringLiteral("林家婚礼"), 0));
                job.finished = true;
                ScreenStage::store({ job });
                // The second figure, 48, is the total that the wait below looks for; change both
                // together.
                stage.heldDelivery = { 12, 48,
                    QStringLiteral(
                        "正在复制并校验 IMG_0012.CR3：这一行很长，用来看当前行最多两行时的省略，"
                        "交付目录位于 /media/photographer/交付盘/2024-10-03 林家婚礼 晚宴/已选原片") };
                stage.desk().navigate(DeskRoute::projectPage(job.id));
                stage.desk().exportTo(QUrl::fromLocalFile(stage.sourceFolder(QStringLiteral("交付"), 0)),
                    false, std::nullopt, OriginalFormat {}, false, false, XMPLabelPreset::bridgeCN, 0, true);
                ScreenStage::waitUntil([&] { return stage.desk().total() == 48; });
            } },
    };
}
