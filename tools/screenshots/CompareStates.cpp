#include "PageStates.h"

#include "sheets/ComparisonState.h"
#include "sheets/PhotoCompareSheet.h"
#include "shell/MainView.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

namespace {

// Opens the stage's scanned project and the comparison of `reference` with `candidates` (paths of the
// project's photos); returns the sheet once it shows.
PhotoCompareSheet &showComparison(ScreenStage &stage, const QString &reference,
    const QList<QString> &candidates, std::optional<ReviewEvidence> review = std::nullopt)
{
    const WeddingJob &job = stage.scannedProject();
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
    };
}
