/*
 * Ties values in the view and the desk to the dialogs that show them. The first time the work area
 * shows, bindAll() creates the bindings; each gets one function that reads the identity to show,
 * one that makes the dialog and one that clears the value, and follows the signal that announces a
 * change. Showing the area also starts an update check, and hiding it deletes that check. These
 * functions hold the view, the area and the desk by reference, so all three must stay alive as
 * long as the bindings can call them.
 */
#include "shell/SheetHost.h"

#include "shell/AppUpdateChecker.h"
#include "shell/AppUpdateSheet.h"
#include "shell/BuildSettings.h"
#include "shell/FeedbackSheet.h"
#include "shell/MainView.h"
#include "shell/Network.h"
#include "shell/SheetBinding.h"
#include "shell/UnfinishedSheet.h"
#include "shell/WorkArea.h"
#include "workspace/Desk.h"

#include <QDialog>
#include <QEvent>

#include <memory>

namespace {

// The identity of a flag's presentation: there is only one.
std::optional<QString> shownWhile(bool flag)
{
    return flag ? std::optional(QStringLiteral("shown")) : std::nullopt;
}

// The identity of a request's presentation: its id.
template <class Request> std::optional<QString> idOf(const std::optional<Request> &request)
{
    return request ? std::optional(request->id.toString()) : std::nullopt;
}

// A photo's identity here is its path alone, so a change in its other fields leaves the identity
// as it was.
std::optional<QString> pathOf(const std::optional<Photo> &photo)
{
    return photo ? std::optional(photo->path) : std::nullopt;
}

} // namespace

SheetHost::SheetHost(MainView &view, WorkArea &area)
    : QObject(&area)
    , m_view(view)
    , m_area(area)
    , m_updateDeadline(AppUpdateChecker::deadline)
{
    area.installEventFilter(this);

    // Whenever the rescreen sheet closes, by the photographer or because the workspace ended the editing,
    // unapplied edits of the rules are dropped.
    Desk &desk = view.desk();
    connect(&desk, &Desk::editingRulesChanged, this, [&desk, editing = desk.editingRules()]() mutable {
        // The lambda is mutable and keeps the flag's last value in `editing`, swapping in the new
        // one on each signal. Only the step from true to false goes on to the reset; opening the
        // sheet, or a signal without a change, returns here.
        const bool was = std::exchange(editing, desk.editingRules());
        if (!was || editing)
            return;
        const SheetHostRules::RulesDraft draft = SheetHostRules::rescreenReset(desk.job());
        desk.setRules(draft.rules);
        desk.setSelectedType(draft.type);
    });
}

bool SheetHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_area) {
        if (event->type() == QEvent::Show) {
            // Binding waits for the first show, which leaves time after construction to set the
            // factories. Later shows find the list filled and don't bind a second time.
            if (m_bindings.isEmpty())
                bindAll();
            checkForUpdate();
        } else if (event->type() == QEvent::Hide) {
            // The guarded pointer becomes null when its object is deleted, so a repeated hide, or
            // one after the check has gone, deletes nothing.
            delete m_check;
        }
    }
    return false;
}

void SheetHost::checkForUpdate()
{
    // At most one check is kept: a second show without a hide between them replaces the running
    // one, whose result can then no longer arrive.
    delete m_check;
    m_check = new UpdateCheck(sharedNetwork(), BuildSettings::serverBaseURL(),
        AppUpdateChecker::currentVersion(), m_updateDeadline, this);
    connect(m_check, &UpdateCheck::finished, this,
        [this, check = m_check](const std::optional<AppUpdateInfo> &update) {
            if (update)
                m_view.setAvailableUpdate(*update);
            // The check is still emitting its signal at this point, so it must not be deleted
            // directly; deletion waits for the event loop.
            check->deleteLater();
        });
}

// Records the binding and hands it back, so that bindAll() can chain follow() onto it. The order
// of the calls is the order in which bindings() lists them.
SheetBinding *SheetHost::bind(SheetBinding *binding)
{
    m_bindings.append(binding);
    return binding;
}

void SheetHost::bindAll()
{
    MainView &view = m_view;
    WorkArea &area = m_area;
    Desk &desk = view.desk();

    // The signal to follow must announce the same value that the first function reads and the last
    // one clears. If the three don't match, the sheet misses changes or its value stays set after
    // closing.
    bind(new SheetBinding(
             area, [&desk] { return shownWhile(desk.editingRules()); },
             [&area] { return area.makeSheet(Sheet::rescreen); }, [&desk] { desk.setEditingRules(false); }))
        ->follow(&desk, &Desk::editingRulesChanged);
    bind(new SheetBinding(
             area, [&view] { return idOf(view.fillRequest()); },
             [&area] { return area.makeSheet(Sheet::fill); }, [&view] { view.setFillRequest(std::nullopt); }))
        ->follow(&view, &MainView::fillRequestChanged);
    bind(
        new SheetBinding(
            area, [&view] { return shownWhile(view.showingTimeline()); },
            [&area] { return area.makeSheet(Sheet::timeline); }, [&view] { view.setShowingTimeline(false); }))
        ->follow(&view, &MainView::showingTimelineChanged);
    bind(new SheetBinding(
             area, [&view] { return shownWhile(view.showingChanges()); },
             [&area] { return area.makeSheet(Sheet::changes); }, [&view] { view.setShowingChanges(false); }))
        ->follow(&view, &MainView::showingChangesChanged);
    // This form and the update sheet are made right here, not by the area's factories.
    bind(new SheetBinding(
             area, [&view] { return shownWhile(view.showingFeedback()); },
             [] { return new FeedbackSheet(sharedNetwork()); }, [&view] { view.setShowingFeedback(false); }))
        ->follow(&view, &MainView::showingFeedbackChanged);
    bind(new SheetBinding(
             area, [&view] { return shownWhile(view.showingUpdateSheet()); },
             [&view] { return new AppUpdateSheet(view.availableUpdate()); },
             [&view] { view.setShowingUpdateSheet(false); }))
        ->follow(&view, &MainView::showingUpdateSheetChanged);
    bind(new SheetBinding(
             area, [&view] { return pathOf(view.renamingPhoto()); },
             [&area] { return area.makeSheet(Sheet::rename); },
             [&view] { view.setRenamingPhoto(std::nullopt); }))
        ->follow(&view, &MainView::renamingPhotoChanged);
    bind(new SheetBinding(
             area, [&view] { return idOf(view.topicEdit()); }, [this] { return topicEditor(); },
             [&view] { view.setTopicEdit(std::nullopt); }))
        ->follow(&view, &MainView::topicEditChanged);
    bind(new SheetBinding(
             area, [&view] { return idOf(view.retainedCheck()); },
             [&area] { return area.makeSheet(Sheet::retainedCheck); },
             [&view] { view.setRetainedCheck(std::nullopt); }))
        ->follow(&view, &MainView::retainedCheckChanged);
    bind(new SheetBinding(
             area, [&view] { return idOf(view.comparison()); },
             [&area] { return area.makeSheet(Sheet::comparison); },
             [&view] { view.setComparison(std::nullopt); }))
        ->follow(&view, &MainView::comparisonChanged);
    bind(new SheetBinding(
             area, [&view] { return pathOf(view.zoomPhoto()); }, [this] { return zoomView(); },
             [&view] { view.setZoomPhoto(std::nullopt); }))
        ->follow(&view, &MainView::zoomPhotoChanged);

    // A value may have been set before its binding existed, when its signal had no binding to
    // reach. Refreshing once all are in place picks up such values.
    for (SheetBinding *binding : std::as_const(m_bindings))
        binding->refresh();
}

// Needs a topic edit to be set, because the optional is read without a check. The session is
// copied, so the apply callback still has its photos after the view's value is cleared.
QDialog *SheetHost::topicEditor()
{
    const TagSession session = *m_view.topicEdit();
    if (!m_topicEditor)
        return unfinishedSheet(session.ids.size() == 1
                ? QStringLiteral("编辑照片主题")
                : QStringLiteral("为 %1 张照片添加主题").arg(session.ids.size()),
            QStringLiteral("sheet-topicEditor"));
    MainView &view = m_view;
    // Runs when the editor applies its choice: the photos are tagged from the session's own ids,
    // not from the current marks, so emptying the marks afterwards loses nothing.
    return m_topicEditor(view, session, [&view, session](const QSet<Topic> &chosen) {
        const SheetHostRules::TopicCommit commit = SheetHostRules::topicCommit(session, chosen);
        view.desk().tag(commit.ids, commit.topics, commit.replace);
        view.setMarked({});
    });
}

QDialog *SheetHost::zoomView()
{
    // As with the topic editor, the request must hold a value here: the photo is read from it
    // without a check.
    Desk &desk = m_view.desk();
    const Photo photo = *m_view.zoomPhoto();
    if (!m_zoom)
        return unfinishedSheet(QStringLiteral("大图预览"), QStringLiteral("sheet-zoom"));
    const SheetHostRules::ZoomList list
        = SheetHostRules::zoomList(desk.galleryIDs(), desk.photos(), photo.path);
    MainView &view = m_view;
    const QPointer<MainView> alive(&view);
    // The callback owns copies of the list and the opened path, because the zoom view may call it
    // after the request has been cleared. It reaches the view through a guarded pointer and does
    // nothing once that is gone.
    ZoomLaunch launch { photo, list, desk.fileFormatFilter(),
        [alive, list, opened = photo.path](const QString &shown) {
            if (!alive)
                return;
            // The gallery is read again at closing, as filters or the photos may have changed
            // since the list was made.
            const std::optional<SheetHostRules::ZoomClose> close
                = SheetHostRules::zoomClose(list, opened, shown, alive->desk().galleryIDs());
            if (!close)
                return;
            alive->setMarked(close->marked);
            alive->setSelectionAnchor(close->anchor);
            // Closing on the photo that was opened gives no target, and the gallery's scroll
            // target is left untouched.
            if (close->scrollTarget)
                alive->setGalleryScrollTarget(close->scrollTarget);
        } };
    return m_zoom(view, launch);
}
