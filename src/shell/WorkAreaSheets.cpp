#include "shell/WorkAreaSheets.h"

#include "shell/MainView.h"
#include "shell/SheetBinding.h"
#include "shell/WorkArea.h"
#include "shell/WorkAreaAlerts.h"
#include "workspace/Desk.h"

#include <QDialog>
#include <QMessageBox>

#include <memory>

namespace {

// The identity of a flag's presentation: there is only one.
std::optional<QString> shownWhile(bool flag)
{
    return flag ? std::optional(QStringLiteral("shown")) : std::nullopt;
}

} // namespace

WorkAreaSheets::WorkAreaSheets(MainView &view, WorkArea &area)
    : QObject(&area)
    , m_view(view)
    , m_area(area)
{
    Desk &desk = view.desk();

    bind(new SheetBinding(
             area, [&desk] { return desk.error(); },
             [&desk] { return WorkAreaAlerts::errorAlert(desk.error().value_or(QString())); },
             [&desk] { desk.setError(std::nullopt); }))
        ->follow(&desk, &Desk::errorChanged);

    bind(new SheetBinding(
             area, [&desk] { return desk.syncNotice(); },
             [&view, &desk] {
                 return WorkAreaAlerts::syncNoticeAlert(view, desk.syncNotice().value_or(QString()));
             },
             [&desk] { desk.clearSyncNotice(); }))
        ->follow(&desk, &Desk::syncNoticeChanged);

    bind(new SheetBinding(
             area,
             [&view]() -> std::optional<QString> {
                 if (const auto &project = view.projectPendingDelete())
                     return project->id.toString();
                 return std::nullopt;
             },
             [&view] { return WorkAreaAlerts::removalAlert(view, *view.projectPendingDelete()); },
             [&view] { view.setProjectPendingDelete(std::nullopt); }))
        ->follow(&view, &MainView::projectPendingDeleteChanged);

    bind(new SheetBinding(
             area,
             [&view]() -> std::optional<QString> {
                 if (const auto &request = view.exportRequest())
                     return request->id.toString();
                 return std::nullopt;
             },
             [&area] { return area.makeSheet(Sheet::delivery); },
             [&view] { view.setExportRequest(std::nullopt); }))
        ->follow(&view, &MainView::exportRequestChanged);

    bind(new SheetBinding(
             area, [&view] { return shownWhile(view.showingSyncXMP()); },
             [&area] { return area.makeSheet(Sheet::syncXMP); }, [&view] { view.setShowingSyncXMP(false); }))
        ->follow(&view, &MainView::showingSyncXMPChanged);

    bind(new SheetBinding(
             area,
             [&view]() -> std::optional<QString> {
                 if (const auto &photo = view.quickInspectPhoto())
                     return photo->path;
                 return std::nullopt;
             },
             [&area] { return area.makeSheet(Sheet::inspector); },
             [&view] { view.setQuickInspectPhoto(std::nullopt); }))
        ->follow(&view, &MainView::quickInspectPhotoChanged);

    bind(new SheetBinding(
             area,
             [&desk]() -> std::optional<QString> {
                 if (const auto &preview = desk.importPreview())
                     return preview->id.toString();
                 return std::nullopt;
             },
             [&area] { return area.makeSheet(Sheet::importReview); }, [&desk] { desk.clearImportPreview(); }))
        ->follow(&desk, &Desk::importPreviewChanged);

    auto previewID
        = [&desk] { return desk.importPreview() ? std::optional(desk.importPreview()->id) : std::nullopt; };
    connect(&desk, &Desk::importPreviewChanged, this,
        [&view, previewID, last = std::make_shared<std::optional<QUuid>>(previewID())] {
            const std::optional<QUuid> now = previewID();
            if (now == *last)
                return;
            *last = now;
            view.setImportType(std::nullopt);
            view.setImportCount(QString());
        });

    for (SheetBinding *binding : std::as_const(m_bindings))
        binding->refresh();
}

SheetBinding *WorkAreaSheets::bind(SheetBinding *binding)
{
    m_bindings.append(binding);
    return binding;
}
