#pragma once

#include "shell/RoutedPage.h"
#include "shell/Sheet.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class Desk;
class MainView;
class QDialog;
class QFrame;
class QVBoxLayout;
class SheetHost;
class WorkAreaSheets;

// The page column of the window: the masthead slot, a divider and the routed page below. The page follows
// `pageFor` on every change of the route, the busy text or the open job; the home page scrolls over a
// faint gold glow from the top-leading corner, the library and setup pages scroll, the progress page
// stands padded, centred across and at most its width wide, the review page fills the area.
//
// Pages come from factories the program registers; a slot without one shows an empty page named after
// it ("page-home", ...). A page is made when its kind comes up and dropped when another kind replaces
// it; it reads and follows `Desk` itself.
//
// Thread contract: main thread.
class WorkArea : public QWidget {
    Q_OBJECT

public:
    using PageFactory = std::function<QWidget *(MainView &view)>;
    using SheetFactory = std::function<QDialog *(MainView &view)>;

    explicit WorkArea(MainView &view);
    ~WorkArea() override;

    // Registers the page of a slot; the shown page is rebuilt when it is that slot's.
    void setPageFactory(PageKind kind, PageFactory factory);
    // Puts a widget into the masthead slot, replacing what was there.
    void setMasthead(QWidget *masthead);
    // Registers the content of a sheet; it is used from the next opening of that sheet on.
    void setSheetFactory(Sheet sheet, SheetFactory factory);
    // A new dialog holding the sheet's content (an unfinished sheet named after it without a factory).
    QDialog *makeSheet(Sheet sheet);

    // The page shown now, and the slot's decision it follows.
    QWidget *page() const { return m_page; }
    const std::optional<RoutedPage> &routedPage() const { return m_routed; }
    // The alerts, sheets and guide; null until the work area is first shown.
    WorkAreaSheets *sheets() const { return m_sheets; }
    // The review sheets and the update check; their content factories may be registered at any time.
    SheetHost &sheetHost() const { return *m_sheetHost; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void route();
    void build(const RoutedPage &routed);
    QWidget *makePage(PageKind kind);

    MainView &m_view;
    Desk &m_desk;
    QHash<int, PageFactory> m_factories;
    QHash<int, SheetFactory> m_sheetFactories;
    WorkAreaSheets *m_sheets = nullptr;
    SheetHost *m_sheetHost;
    QVBoxLayout *m_layout;
    QWidget *m_masthead;
    QWidget *m_container = nullptr; // what holds the page: a scroll area, a padded frame or the page
    QWidget *m_progressFrame = nullptr; // the progress page's width-bounded frame, while it is shown
    QWidget *m_page = nullptr;
    std::optional<RoutedPage> m_routed;
};
