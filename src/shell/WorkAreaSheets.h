#pragma once

#include "shell/FirstGuideOverlay.h"
#include "shell/Presentations.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class MainView;
class SheetBinding;
class WorkArea;

// The alerts, sheets and overlay the work area carries, each bound to the value of the view or the
// workspace that opens it: the error alert (`Desk::error`), the sync notice (`Desk::syncNotice`), the
// removal confirmation (`MainView::projectPendingDelete`), the delivery sheet (`exportRequest`, one per
// request id), the sync sheet (`showingSyncXMP`), the inspector (`quickInspectPhoto`, one per photo), the
// import confirmation (`Desk::importPreview`, one per preview id; closing it drops the preview), the
// shortcut list (`showShortcutList`) and the first-run guide over the whole area (`guidePage`).
//
// The guide opens itself by the page the screen calls for (`FirstGuide::triggered`), for the screen at
// the first showing and at every change of it; it never closes itself, but steps aside while an import
// confirmation shows and comes back after it (`FirstGuide::follow`): never two layers at once. "开始使用"
// retires the page shown, "不再自动弹出引导" both; both then close the guide.
//
// Every change of the import preview's id (a new preview, or none) resets the confirmation's answers
// `importType` and `importCount`; the preview the view starts with does not.
//
// Made when the work area is first shown; each presentation opens at once for a value set then.
//
// Thread contract: main thread.
class WorkAreaSheets : public QObject {
    Q_OBJECT

public:
    WorkAreaSheets(MainView &view, WorkArea &area);

    // The guide on screen, or null.
    FirstGuideOverlay *guide() const { return m_guide; }

private:
    SheetBinding *bind(SheetBinding *binding);
    void showGuide();
    void followVisibleGuidePage();
    void applyGuide();
    std::optional<FirstGuidePage> visibleGuidePage() const;

    MainView &m_view;
    WorkArea &m_area;
    QList<SheetBinding *> m_bindings;
    QPointer<FirstGuideOverlay> m_guide;
    std::optional<FirstGuidePage> m_visibleGuidePage;
    bool m_previewPending = false;
    std::optional<FirstGuidePage> m_waitingGuide; // put aside while an import confirmation shows
};
