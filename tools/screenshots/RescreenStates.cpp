/*
 * Shows the rescreen sheet over the stage's scanned project in several stages of its work, and the
 * list of changes that a rescreen leaves behind. Each state goes through `openScanned`, which
 * alters a copy of the project, stores it, opens its page and, unless told otherwise, the sheet.
 * Edits to the draft rules go through the desk after that. The sheet and its buttons are reached
 * by object name, so renaming them in the sheet breaks the waits and clicks here.
 */
#include "PageStates.h"

#include "library/ProjectLibrary.h"
#include "model/SelectionChange.h"
#include "shell/MainView.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QDialog>
#include <QPushButton>

namespace {

// Opens the stage's scanned project (changed by `change` first) and, unless `rescreen` is false, its
// rescreen sheet.
template <class Change> void openScanned(ScreenStage &stage, Change change, bool rescreen = true)
{
    WeddingJob job = stage.scannedProject();
    // The change is made before the project is stored, so the page and the sheet open on the
    // altered project.
    change(job);
    ScreenStage::store({ job });
    stage.desk().navigate(DeskRoute::projectPage(job.id));
    if (rescreen)
        stage.desk().openRescreen();
}

// For states that open the project just as it was scanned.
void noChange(WeddingJob &) { }

// A draft that asks for more than the project keeps and for topics it lacks.
void demandingDraft(ScreenStage &stage)
{
    Rules rules = stage.desk().rules();
    rules.quantity = QuantityMode::target;
    rules.count = 12;
    // Replaces whatever minimums the rules had. They add up to 3 + 2 + 1 = 6, which fits within
    // the target of 12.
    rules.topicMinimums
        = std::map<Topic, int> { { Topic::group, 3 }, { Topic::bride, 2 }, { Topic::still, 1 } };
    stage.desk().setRules(rules);
}

// Waits until the preview of the draft has arrived.
void awaitPreview(ScreenStage &stage)
{
    // The sign of arrival is the apply button becoming enabled. With no sheet or no such button
    // yet, the poll answers false and goes on.
    ScreenStage::waitUntil([&stage] {
        for (QDialog *sheet : stage.window().findChildren<QDialog *>(QStringLiteral("sheet-rescreen"))) {
            if (auto *apply = sheet->findChild<QAbstractButton *>(QStringLiteral("rescreen-apply")))
                return apply->isEnabled();
        }
        return false;
    });
}

} // namespace

QList<ScreenState> rescreenStates()
{
    return {
        { QStringLiteral("rescreen-computing"),
            [](ScreenStage &stage) {
                // Set before the sheet opens, so its first preview is already held. Nothing waits
                // for the preview here, as it is not meant to arrive.
                stage.holdRescreenPreview = true;
                openScanned(stage, noChange);
            } },
        { QStringLiteral("rescreen-counts"),
            [](ScreenStage &stage) {
                // A photo analysed by an older version: applying would analyse it again.
                openScanned(stage, [](WeddingJob &job) { job.photos.first().topicRevision = 0; });
                demandingDraft(stage);
                awaitPreview(stage);
            } },
        { QStringLiteral("rescreen-invalid"),
            [](ScreenStage &stage) {
                // A target of no photos.
                openScanned(stage, noChange);
                Rules rules = stage.desk().rules();
                // Set along with the count, because the scanned project's rules need not be in
                // target mode.
                rules.quantity = QuantityMode::target;
                rules.count = 0;
                stage.desk().setRules(rules);
            } },
        { QStringLiteral("rescreen-restore"),
            [](ScreenStage &stage) {
                // Saved before the sheet opens, so that there is an earlier selection to go back
                // to when the restore button is clicked below.
                ProjectLibrary::saveBeforeRescreen(stage.scannedProject());
                openScanned(stage, noChange);
                awaitPreview(stage);
                for (QDialog *sheet :
                    stage.window().findChildren<QDialog *>(QStringLiteral("sheet-rescreen"))) {
                    if (auto *restore
                        = sheet->findChild<QAbstractButton *>(QStringLiteral("rescreen-restore")))
                        restore->click();
                }
            } },
        { QStringLiteral("changes"),
            [](ScreenStage &stage) {
                openScanned(
                    stage,
                    [](WeddingJob &job) {
                        // The entries differ in their optional parts: the first and third name
                        // another photo, the second and fourth have none, the third carries a long
                        // text and the fourth an empty one.
                        job.rescreenChanges = QList<SelectionChange> {
                            { QStringLiteral("astronaut-eyes-closed.jpg"), QStringLiteral("已保留"),
                                QStringLiteral("已排除"), QStringLiteral("astronaut.jpg"),
                                QStringLiteral("闭眼 · 同组已有更好的一张") },
                            { QStringLiteral("coffee.jpg"), QStringLiteral("已排除"),
                                QStringLiteral("已保留"), std::nullopt, QStringLiteral("补足静物主题") },
                            { QStringLiteral("group-small-faces-2.jpg"), QStringLiteral("已保留"),
                                QStringLiteral("待复核"), QStringLiteral("group-small-faces-1.jpg"),
                                QStringLiteral("合影人脸较小 · "
                                               "与同组画面相近，建议核对眼睛与表情后再决定是否交付这一张") },
                            { QStringLiteral("IMG_0412.JPG"), QStringLiteral("已保留"),
                                QStringLiteral("已排除"), std::nullopt, QString() },
                        };
                    },
                    false);
                // The rescreen sheet was left closed by the `false` above, so the changes are
                // shown over the project page itself.
                stage.view().setShowingChanges(true);
            } },
    };
}
