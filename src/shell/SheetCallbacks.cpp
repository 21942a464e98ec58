#include "shell/SheetCallbacks.h"

#include "shell/FolderPanel.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QPointer>
#include <QTimer>

namespace SheetCallbacks {

void onSwitchToSyncXMP(MainView &view)
{
    view.setExportRequest(std::nullopt);
    QTimer::singleShot(0, &view, [view = QPointer(&view)] { view->setShowingSyncXMP(true); });
}

void onExport(MainView &view, const DeliveryChoices &choices)
{
    view.setExportRequest(std::nullopt);
    QTimer::singleShot(0, &view, [view = QPointer(&view), choices] {
        Desk &desk = view->desk();
        const std::optional<QUrl> root = desk.job() ? std::optional(desk.job()->root) : std::nullopt;
        const std::optional<FolderPanel::Choice> chosen
            = view->folderPanel().choose(view->window(), FolderPanels::destinationRequest(root));
        if (!view || !chosen || chosen->folders.isEmpty())
            return;
        view->desk().exportTo(chosen->folders.first(), false, choices.specificIDs, choices.format,
            choices.copyExistingXMP, choices.writeRatings, choices.labelPreset, choices.keepDefaultRating,
            choices.verifyHashes);
    });
}

void onInspectorDecision(MainView &view, const Photo &photo, ManualChoice choice)
{
    view.desk().choices({ photo.path }, choice);
}

} // namespace SheetCallbacks
