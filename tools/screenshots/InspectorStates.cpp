#include "PageStates.h"

#include "sheets/InspectorPane.h"
#include "sheets/QuickFocusInspectorSheet.h"
#include "shell/MainView.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

namespace {

// Opens the stage's scanned project and the inspector on `photo`.
QuickFocusInspectorSheet *inspect(ScreenStage &stage, const Photo &photo)
{
    const WeddingJob &job = stage.scannedProject();
    stage.desk().navigate(DeskRoute::projectPage(job.id));
    stage.view().setQuickInspectPhoto(photo);
    QuickFocusInspectorSheet *sheet = nullptr;
    ScreenStage::waitUntil([&] {
        sheet = stage.window().findChild<QuickFocusInspectorSheet *>();
        return sheet != nullptr;
    });
    return sheet;
}

// Waits until the inspector's detail read has ended.
void awaitDetail(QuickFocusInspectorSheet *sheet)
{
    ScreenStage::waitUntil([sheet] { return sheet && !sheet->loading(); });
}

} // namespace

QList<ScreenState> inspectorStates()
{
    return {
        // The line-up of many faces: the row of faces, the second one chosen.
        { QStringLiteral("inspector-faces"),
            [](ScreenStage &stage) {
                QuickFocusInspectorSheet *sheet
                    = inspect(stage, stage.scannedPhoto(QStringLiteral("group-small-faces-1.jpg")));
                awaitDetail(sheet);
                sheet->chooseFace(1);
            } },
        { QStringLiteral("inspector-closed-eyes"),
            [](ScreenStage &stage) {
                awaitDetail(inspect(stage, stage.scannedPhoto(QStringLiteral("astronaut-eyes-closed.jpg"))));
            } },
        // The read of a detail takes a moment; the state shows the crop pane as it waits.
        { QStringLiteral("inspector-loading"),
            [](ScreenStage &stage) {
                QuickFocusInspectorSheet *sheet
                    = inspect(stage, stage.scannedPhoto(QStringLiteral("rocket.jpg")));
                awaitDetail(sheet);
                sheet->cropPane()->setPicture(std::nullopt);
                sheet->cropPane()->setWaiting(true, QStringLiteral("正在读取原图局部像素…"));
                sheet->referencePane()->setPicture(std::nullopt);
            } },
        // A photo whose original is gone.
        { QStringLiteral("inspector-failure"),
            [](ScreenStage &stage) {
                Photo gone = stage.scannedPhoto(QStringLiteral("coffee.jpg"));
                gone.path = QStringLiteral("已删除的照片.jpg");
                awaitDetail(inspect(stage, gone));
            } },
    };
}
