#include "sheets/Sheets.h"

#include "imaging/PreviewCache.h"
#include "sheets/ChangesSheet.h"
#include "sheets/DeliveryExportSheet.h"
#include "sheets/FillSheet.h"
#include "sheets/LabelPresetSetting.h"
#include "sheets/MomentTimeline.h"
#include "sheets/QuickFocusInspectorSheet.h"
#include "sheets/RescreenSheet.h"
#include "sheets/RetainedCheckSheet.h"
#include "sheets/SyncBrXMPSheet.h"
#include "sheets/ZoomView.h"
#include "shell/MainView.h"
#include "shell/Sheet.h"
#include "shell/SheetCallbacks.h"
#include "shell/SheetHost.h"
#include "shell/UnfinishedSheet.h"
#include "shell/WorkArea.h"

#include <QDialog>

namespace {

// Until the comparison sheet registers its own opener, a change's comparison opens the comparison's
// stand-in over the changes sheet.
void openComparisonStandIn(QWidget &over, const PhotoComparison &)
{
    QDialog *standIn = unfinishedSheet(sheetTitle(Sheet::comparison), sheetName(Sheet::comparison));
    standIn->setParent(&over, standIn->windowFlags() | Qt::Dialog);
    standIn->setAttribute(Qt::WA_DeleteOnClose);
    standIn->setWindowModality(Qt::WindowModal);
    standIn->open();
}

// Until the comparison sheet is built, a similar pair's page is the comparison's stand-in, whose "关闭"
// closes the check.
QWidget *pairPageStandIn(Desk &, const PhotoComparison &, RetainedPairNavigation, std::function<void()> close)
{
    QDialog *standIn = unfinishedSheet(sheetTitle(Sheet::comparison), sheetName(Sheet::comparison));
    standIn->setWindowFlags(Qt::Widget);
    QObject::connect(standIn, &QDialog::finished, standIn, close);
    return standIn;
}

} // namespace

void installSheets(MainView &view, RevealItem reveal)
{
    WorkArea &area = view.workArea();
    area.setSheetFactory(Sheet::rescreen, [](MainView &view) { return new RescreenSheet(view.desk()); });
    area.setSheetFactory(
        Sheet::changes, [](MainView &view) { return new ChangesSheet(view.desk(), openComparisonStandIn); });
    area.setSheetFactory(Sheet::delivery, [](MainView &view) {
        return new DeliveryExportSheet(
            view.desk(), view.exportRequest().value_or(DeliveryExportRequest {}),
            preferredLabelPreset().preset, [&view] { SheetCallbacks::onSwitchToSyncXMP(view); },
            [&view](const DeliveryChoices &choices) { SheetCallbacks::onExport(view, choices); },
            openComparisonStandIn);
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
    area.setSheetFactory(Sheet::retainedCheck, [](MainView &view) {
        return new RetainedCheckSheet(
            view.desk(), view.retainedCheck().value_or(RetainedCheckRequest {}), pairPageStandIn);
    });
    area.setSheetFactory(Sheet::timeline, [](MainView &view) { return new MomentTimeline(view.desk()); });
    area.setSheetFactory(Sheet::fill, [](MainView &view) {
        return new FillSheet(
            view.desk(), view.fillRequest().value_or(FillRequest {}), PreviewCache::shared());
    });
    area.sheetHost().setZoomFactory([reveal](MainView &view, const SheetHost::ZoomLaunch &launch) {
        return new ZoomView(view.desk(), launch, PreviewCache::shared(), reveal);
    });
}
