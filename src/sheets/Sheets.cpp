/*
 * Registers how each kind of sheet, and the zoom view, is built. The factories run later and read
 * the request from the view at that time, with an empty value in place of an absent one. Sheets
 * that are handed a preview cache all get the shared one.
 */
#include "sheets/Sheets.h"

#include "imaging/PreviewCache.h"
#include "sheets/ChangesSheet.h"
#include "sheets/DeliveryExportSheet.h"
#include "sheets/FillSheet.h"
#include "sheets/LabelPresetSetting.h"
#include "sheets/MomentTimeline.h"
#include "sheets/PhotoCompareSheet.h"
#include "sheets/QuickFocusInspectorSheet.h"
#include "sheets/RescreenSheet.h"
#include "sheets/RetainedCheckSheet.h"
#include "sheets/SyncBrXMPSheet.h"
#include "sheets/ZoomView.h"
#include "shell/MainView.h"
#include "shell/Sheet.h"
#include "shell/SheetCallbacks.h"
#include "shell/SheetHost.h"
#include "shell/WorkArea.h"

// The comparison opener keeps `view` by reference, so the view must outlive the sheets that use
// it; `area` is used during this call only.
void installSheets(MainView &view, RevealItem reveal)
{
    WorkArea &area = view.workArea();
    // The changes sheet, also when the delivery sheet opens it over itself, opens its comparisons over
    // itself.
    const auto compareOver = [&view](QWidget &over, const PhotoComparison &comparison) {
        openComparison(view.desk(), PreviewCache::shared(), over, comparison);
    };
    area.setSheetFactory(Sheet::rescreen, [](MainView &view) { return new RescreenSheet(view.desk()); });
    area.setSheetFactory(
        Sheet::changes, [compareOver](MainView &view) { return new ChangesSheet(view.desk(), compareOver); });
    // The comparison must be set on the view before this runs, or the dialog opens on an empty
    // one.
    area.setSheetFactory(Sheet::comparison, [](MainView &view) {
        return comparisonDialog(
            view.desk(), view.comparison().value_or(PhotoComparison {}), PreviewCache::shared());
    });
    // The preferred preset is read each time the sheet is built, so a changed preference shows at
    // the next opening. The callbacks capture the `MainView` behind the parameter and stay usable
    // after the factory returns.
    area.setSheetFactory(Sheet::delivery, [compareOver](MainView &view) {
        return new DeliveryExportSheet(
            view.desk(), view.exportRequest().value_or(DeliveryExportRequest {}),
            preferredLabelPreset().preset, [&view] { SheetCallbacks::onSwitchToSyncXMP(view); },
            [&view](const DeliveryChoices &choices) { SheetCallbacks::onExport(view, choices); },
            compareOver);
    });
    area.setSheetFactory(Sheet::syncXMP, [](MainView &view) { return new SyncBrXMPSheet(view.desk()); });
    area.setSheetFactory(Sheet::inspector, [](MainView &view) {
        return new QuickFocusInspectorSheet(
            view.desk(), view.quickInspectPhoto().value_or(Photo {}),
            [&view](const Photo &photo, ManualChoice choice) {
                SheetCallbacks::onInspectorDecision(view, photo, choice);
            },
            PreviewCache::shared());
    });
    // The check sheet calls the inner function for each pair it shows and sees the result only as
    // a `QWidget`, so the choice of page stays here.
    area.setSheetFactory(Sheet::retainedCheck, [](MainView &view) {
        return new RetainedCheckSheet(view.desk(), view.retainedCheck().value_or(RetainedCheckRequest {}),
            [](Desk &desk, const PhotoComparison &comparison, RetainedPairNavigation navigation,
                std::function<void()> close) -> QWidget * {
                return new PhotoCompareSheet(
                    desk, comparison, std::move(navigation), PreviewCache::shared(), std::move(close));
            });
    });
    area.setSheetFactory(Sheet::timeline, [](MainView &view) { return new MomentTimeline(view.desk()); });
    area.setSheetFactory(Sheet::fill, [](MainView &view) {
        return new FillSheet(
            view.desk(), view.fillRequest().value_or(FillRequest {}), PreviewCache::shared());
    });
    // Zoom has a factory of its own kind because it needs the launch data besides the view.
    // `reveal` is copied into it and passed to each zoom view.
    area.sheetHost().setZoomFactory([reveal](MainView &view, const SheetHost::ZoomLaunch &launch) {
        return new ZoomView(view.desk(), launch, PreviewCache::shared(), reveal);
    });
}
