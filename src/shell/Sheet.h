#pragma once

#include <QString>

// The sheets of the window whose content another part of the program supplies, registered with
// `WorkArea::setSheetFactory`. A sheet without a registered content opens as an unfinished sheet: its
// title, "此功能尚未完成" and "关闭", named after it ("sheet-delivery", ...); Escape closes it.
enum class Sheet {
    delivery, // the delivery options for `MainView::exportRequest`
    syncXMP, // the in-place metadata sync while `MainView::showingSyncXMP`
    inspector, // the 100 % eye and focus inspector for `MainView::quickInspectPhoto`
    importReview, // the import confirmation for `Desk::importPreview`
    rescreen, // the rescreen under edited rules while `Desk::editingRules`
    fill, // filling a delivery shortfall for `MainView::fillRequest`
    timeline, // the wedding-moment timeline while `MainView::showingTimeline`
    changes, // the delivery changes of the last rescreen while `MainView::showingChanges`
    rename, // the file name of `MainView::renamingPhoto`
    retainedCheck, // the similar-frame check among kept photos for `MainView::retainedCheck`
    comparison, // the side-by-side comparison for `MainView::comparison`
};

// The object name of the sheet that stands in for a sheet no content is registered for.
QString sheetName(Sheet sheet);
// The sheet's title, as its own content shows it.
QString sheetTitle(Sheet sheet);
