/*
 * Binds the dialogs over the work area to optional values held by the desk and the main view. Each
 * binding gets a reader for the value, a maker for the dialog and a closer that clears the value,
 * and is attached to the signal that announces the value. The guide takes a separate path: desk
 * signals recompute the page the screen calls for, applyGuide() writes the outcome into the view's
 * guidePage, and that property's signal has showGuide() replace the overlay. The constructor wires
 * all of this first and then pushes the present state through once.
 */
#include "shell/WorkAreaSheets.h"

#include "shell/FirstGuide.h"
#include "shell/FirstGuideOverlay.h"
#include "shell/MainView.h"
#include "shell/SheetBinding.h"
#include "shell/ShortcutList.h"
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
    // A flag has no identity of its own, so true gives one fixed text and false gives none; true
    // set again yields an equal value.
    return flag ? std::optional(QStringLiteral("shown")) : std::nullopt;
}

} // namespace

WorkAreaSheets::WorkAreaSheets(MainView &view, WorkArea &area)
    : QObject(&area)
    , m_view(view)
    , m_area(area)
{
    Desk &desk = view.desk();

    // The callables are, in order, the value that opens the dialog, the dialog's maker and what
    // clears the value. value_or() gives the maker an empty text should the error be gone by the
    // time it runs.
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
                 // Only the id is reported, so a changed project under the same id reads as the
                 // same presentation.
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
                 // The path stands for the photo: another photo gives another value, a fresh copy
                 // of the same one does not.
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

    bind(new SheetBinding(
             area, [&view] { return shownWhile(view.showShortcutList()); },
             [&view] { return ShortcutList::sheet(view); }, [&view] { view.setShowShortcutList(false); }))
        ->follow(&view, &MainView::showShortcutListChanged);

    // Reduces the preview to its id, because the signal also comes for assignments that leave the
    // same preview in place.
    auto previewID
        = [&desk] { return desk.importPreview() ? std::optional(desk.importPreview()->id) : std::nullopt; };
    // `last` starts as the id present now, so a preview already there keeps its answers. With A
    // stored, a signal for A returns early, A to none resets, and none to B resets again. The
    // shared pointer lets this non-mutable lambda write the remembered id.
    connect(&desk, &Desk::importPreviewChanged, this,
        [&view, previewID, last = std::make_shared<std::optional<QUuid>>(previewID())] {
            const std::optional<QUuid> now = previewID();
            if (now == *last)
                return;
            *last = now;
            view.setImportType(std::nullopt);
            view.setImportCount(QString());
        });

    // Has to be connected before the applyGuide() that ends the constructor, since setGuidePage()
    // reaches showGuide() only through this signal.
    connect(&view, &MainView::guidePageChanged, this, &WorkAreaSheets::showGuide);
    // These four signals announce exactly the values visibleGuidePage() reads; a further input
    // there needs its signal here.
    for (auto changed :
        { &Desk::routeChanged, &Desk::jobChanged, &Desk::importPreviewChanged, &Desk::busyChanged })
        connect(&desk, changed, this, &WorkAreaSheets::followVisibleGuidePage);

    // Signals tell only of later changes, so values set before this point are picked up here.
    for (SheetBinding *binding : std::as_const(m_bindings))
        binding->refresh();
    // A page the view already holds is shown directly, as no signal for it has come since the
    // connection above.
    showGuide();
    // Both members are seeded before applyGuide(), which reads them instead of asking the desk.
    m_visibleGuidePage = visibleGuidePage();
    m_previewPending = desk.importPreview().has_value();
    applyGuide();
}

void WorkAreaSheets::applyGuide()
{
    const FirstGuide::Guide guide = FirstGuide::follow(m_visibleGuidePage, m_previewPending,
        m_view.sawHomeGuide(), m_view.sawProjectGuide(), { m_view.guidePage(), m_waitingGuide });
    // Stored before setGuidePage(), whose signal can run listeners at once: one that led back here
    // would otherwise work from the old waiting page.
    m_waitingGuide = guide.waiting;
    m_view.setGuidePage(guide.shown);
}

std::optional<FirstGuidePage> WorkAreaSheets::visibleGuidePage() const
{
    const Desk &desk = m_view.desk();
    return FirstGuide::visiblePage(
        desk.route(), desk.job().has_value(), desk.importPreview().has_value(), desk.busy().has_value());
}

void WorkAreaSheets::followVisibleGuidePage()
{
    const std::optional<FirstGuidePage> visible = visibleGuidePage();
    const bool pending = m_view.desk().importPreview().has_value();
    // Both have to be unchanged to stop here. The pending state can flip while the page stays
    // equal, and that flip is what puts a guide aside or brings it back.
    if (visible == m_visibleGuidePage && pending == m_previewPending)
        return;
    m_visibleGuidePage = visible;
    m_previewPending = pending;
    applyGuide();
}

// The overlay follows `guidePage`: made anew for a new page, gone with none.
void WorkAreaSheets::showGuide()
{
    const std::optional<FirstGuidePage> page = m_view.guidePage();
    // m_guide is a QPointer: an overlay already destroyed, say with its parent, reads as null and
    // a new one is made.
    if (m_guide && page && m_guide->page() == *page)
        return;
    // The old overlay may be the sender of this change (one of its buttons): it goes once that is done.
    if (m_guide) {
        // deleteLater() takes effect only back in the event loop, so hide() clears the screen now,
        // and the null pointer keeps guide() from returning the old overlay meanwhile.
        m_guide->hide();
        m_guide->deleteLater();
        m_guide = nullptr;
    }
    if (!page)
        return;
    MainView &view = m_view;
    const FirstGuidePage shown = *page;
    m_guide = new FirstGuideOverlay(
        shown,
        [&view] {
            // The flags are set before the page is cleared, so whatever reacts to the page change
            // already finds both pages retired.
            view.setSawHomeGuide(true);
            view.setSawProjectGuide(true);
            view.setGuidePage(std::nullopt);
        },
        [&view, shown] {
            // Every page other than `project` counts as the home guide.
            if (shown == FirstGuidePage::project)
                view.setSawProjectGuide(true);
            else
                view.setSawHomeGuide(true);
            view.setGuidePage(std::nullopt);
        },
        &m_area);
    m_guide->show();
    m_guide->setFocus();
}

// Records the binding for the refresh at the end of the constructor and hands it back so that
// follow() can be chained. The list holds plain pointers and deletes nothing.
SheetBinding *WorkAreaSheets::bind(SheetBinding *binding)
{
    m_bindings.append(binding);
    return binding;
}
