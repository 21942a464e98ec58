#pragma once

#include "shell/Presentations.h"
#include "shell/SheetHostRules.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

class MainView;
class QDialog;
class SheetBinding;
class UpdateCheck;
class WorkArea;

// The review sheets of the work area and its update check. Each sheet is bound to the value that opens
// it (`SheetBinding`): the rescreen sheet to `Desk::editingRules`; the fill sheet, the rename sheet, the
// topic editor, the similar-frame check, the comparison and the zoom view to their requests (a request
// with another id opens a fresh sheet); the moment timeline, the rescreen changes, the feedback form and
// the update sheet to their flags. Closing a sheet clears its value; `availableUpdate` stays.
//
// What it decides itself (`SheetHostRules`): whenever the rescreen sheet closes (also when the workspace
// ends the editing) the rules and type go back to the open job's; the topic editor's choice tags the
// session's photos and empties the selection; the zoom view pages through the readable gallery and its
// closing selects the photo it stopped on.
//
// Sheet contents come from factories: those of the work area (`WorkArea::setSheetFactory`) for the
// sheets that need only the window, and the two here for the sheets that also get the host's callbacks.
// A sheet without content opens as an unfinished sheet (`unfinishedSheet`), named after it.
//
// Each time the work area comes on screen it asks the update server once (`UpdateCheck`); an update
// found is kept in `MainView::availableUpdate`, a failure changes nothing, and a check still running
// when the work area leaves the screen is dropped.
//
// Thread contract: main thread.
class SheetHost : public QObject {
    Q_OBJECT

public:
    // The topic editor for a session; `apply` takes the chosen topics.
    using TopicEditorFactory = std::function<QDialog *(
        MainView &view, const TagSession &session, std::function<void(const QSet<Topic> &)> apply)>;
    // What the zoom view is opened with.
    struct ZoomLaunch {
        Photo photo;
        SheetHostRules::ZoomList list;
        std::optional<QString> format; // the gallery's file format filter when it opens
        std::function<void(const QString &shownID)> onClose; // call with the photo shown when closing
    };
    using ZoomFactory = std::function<QDialog *(MainView &view, const ZoomLaunch &launch)>;

    SheetHost(MainView &view, WorkArea &area);

    void setTopicEditorFactory(TopicEditorFactory factory) { m_topicEditor = std::move(factory); }
    void setZoomFactory(ZoomFactory factory) { m_zoom = std::move(factory); }
    // For tests: a shorter deadline for the update check.
    void setUpdateDeadline(std::chrono::milliseconds deadline) { m_updateDeadline = deadline; }

    // The sheets' bindings, in the order of the host's table, for tests.
    const QList<SheetBinding *> &bindings() const { return m_bindings; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindAll();
    SheetBinding *bind(SheetBinding *binding);
    QDialog *topicEditor();
    QDialog *zoomView();
    void checkForUpdate();

    MainView &m_view;
    WorkArea &m_area;
    QList<SheetBinding *> m_bindings;
    TopicEditorFactory m_topicEditor;
    ZoomFactory m_zoom;
    std::chrono::milliseconds m_updateDeadline;
    QPointer<UpdateCheck> m_check;
};
