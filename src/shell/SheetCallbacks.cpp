/*
 * Carries a sheet's outcome back into the view and its desk.
 */
#include "shell/SheetCallbacks.h"

#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QPointer>
#include <QTimer>

namespace SheetCallbacks {

void onSwitchToSyncXMP(MainView &view)
{
    view.setExportRequest(std::nullopt);
    // The view is the timer's context, so the call is dropped if it is destroyed first.
    QTimer::singleShot(0, &view, [view = QPointer(&view)] { view->setShowingSyncXMP(true); });
}

void onInspectorDecision(MainView &view, const Photo &photo, ManualChoice choice)
{
    view.desk().choices({ photo.path }, choice);
}

} // namespace SheetCallbacks
