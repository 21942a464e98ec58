#pragma once

#include <QString>

// The sheets of the window whose content another part of the program supplies, registered with
// `WorkArea::setSheetFactory`. A sheet without a registered content opens empty, named after it
// ("sheet-delivery", ...), and closes on Escape like any other.
enum class Sheet {
    delivery, // the delivery options for `MainView::exportRequest`
    syncXMP, // the in-place metadata sync while `MainView::showingSyncXMP`
    inspector, // the 100 % eye and focus inspector for `MainView::quickInspectPhoto`
    importReview, // the import confirmation for `Desk::importPreview`
};

// The object name of the empty sheet that stands in for a sheet no content is registered for.
QString sheetName(Sheet sheet);
