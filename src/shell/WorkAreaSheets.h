#pragma once

#include <QList>
#include <QObject>

class MainView;
class SheetBinding;
class WorkArea;

// The alerts, sheets and overlay the work area carries, each bound to the value of the view or the
// workspace that opens it: the error alert (`Desk::error`), the sync notice (`Desk::syncNotice`), the
// removal confirmation (`MainView::projectPendingDelete`), the delivery sheet (`exportRequest`, one per
// request id), the sync sheet (`showingSyncXMP`), the inspector (`quickInspectPhoto`, one per photo), the
// import confirmation (`Desk::importPreview`, one per preview id; closing it drops the preview).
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

private:
    SheetBinding *bind(SheetBinding *binding);

    MainView &m_view;
    WorkArea &m_area;
    QList<SheetBinding *> m_bindings;
};
