#include "PageStates.h"

#include "sheets/ComparisonPane.h"
#include "sheets/ComparisonState.h"
#include "sheets/PhotoCompareSheet.h"
#include "sheets/PriorityControls.h"
#include "shell/MainView.h"
#include "shell/MenuButton.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

namespace {

// Opens the stage's scanned project and the comparison of `reference` with `candidates` (paths of the
// project's photos); returns the sheet once it shows.
PhotoCompareSheet &showComparison(ScreenStage &stage, const QString &reference,
    const QList<QString> &candidates, std::optional<ReviewEvidence> review = std::nullopt,
    const std::function<void(WeddingJob &)> &prepare = {})
{
    WeddingJob job = stage.scannedProject();
    if (prepare)
        prepare(job);
    ScreenStage::store({ job });
    stage.desk().navigate(DeskRoute::projectPage(job.id));
    PhotoComparison comparison(reference, std::move(review));
    comparison.append(candidates);
    stage.view().setComparison(comparison);
    PhotoCompareSheet *sheet = nullptr;
    ScreenStage::waitUntil(
        [&] { return (sheet = stage.window().findChild<PhotoCompareSheet *>()) != nullptr; });
    return *sheet;
}

const QString portrait = QStringLiteral("astronaut.jpg");
const QString closedEyes = QStringLiteral("astronaut-eyes-closed.jpg");

} // namespace

QList<ScreenState> compareStates()
{
    return {
        // Nothing to compare yet: the photo picker in place of the right pane.
        { QStringLiteral("compare-picking"),
            [](ScreenStage &stage) { showComparison(stage, portrait, {}); } },
        // Two group photos, each with its people listed from the left.
        { QStringLiteral("compare-faces"),
            [](ScreenStage &stage) {
                showComparison(stage, QStringLiteral("group-small-faces-1.jpg"),
                    { QStringLiteral("group-small-faces-2.jpg"), portrait });
            } },
        // The portrait and its closed-eyed copy, zoomed to the main person.
        { QStringLiteral("compare-face-zoom"),
            [](ScreenStage &stage) {
                PhotoCompareSheet &sheet = showComparison(stage, portrait, { closedEyes });
                const Photo photo = stage.desk().photos().value(portrait);
                sheet.state().focusFace(photo.faces.value(0), portrait);
            } },
        // A review with no neighbour to compare: the placeholder that opens the picker.
        { QStringLiteral("compare-review-empty"),
            [](ScreenStage &stage) {
                showComparison(stage, closedEyes, {}, ReviewEvidence { { closedEyes }, std::nullopt });
            } },
        // Both kept by "两张都留": the notice with its undo, and the decisions of two kept photos.
        { QStringLiteral("compare-notice"),
            [](ScreenStage &stage) {
                showComparison(stage, portrait, { closedEyes });
                stage.desk().keepCompared(portrait, closedEyes, true, { portrait, closedEyes });
            } },
        // The closed-eyed copy under review against two neighbours, another photo under review after it.
        { QStringLiteral("compare-review"),
            [](ScreenStage &stage) {
                const QString next = QStringLiteral("coffee.jpg");
                PhotoCompareSheet &sheet
                    = showComparison(stage, closedEyes, { portrait, QStringLiteral("astronaut-close.jpg") },
                        ReviewEvidence { { closedEyes, next }, std::nullopt });
                stage.desk().choices({ closedEyes, next }, ManualChoice::review);
                sheet.state().setFocusRight(false);
            } },
        // The portrait's person marked for its group, and the menu of the group's priority people open.
        ScreenState { .name = QStringLiteral("compare-priority-menu"),
            .enter =
                [](ScreenStage &stage) {
                    // The two portraits as one group of frames (the fixtures carry no capture times).
                    PhotoCompareSheet &sheet
                        = showComparison(stage, portrait, { closedEyes }, std::nullopt, [](WeddingJob &job) {
                              job.groups = { PhotoGroup { QUuid::createUuid(), { portrait, closedEyes } } };
                          });
                    const Photo photo = stage.desk().photos().value(portrait);
                    sheet.state().focusFace(photo.faces.value(0), portrait);
                    stage.desk().updatePriority(photo, 0);
                },
            .open =
                [](ScreenStage &stage) {
                    if (auto *sheet = stage.window().findChild<PhotoCompareSheet *>())
                        sheet->leftPane()->priority()->menu()->popUp();
                } },
    };
}
