#pragma once

#include "QueueFixture.h"

#include "pages/PublishStudioCard.h"

#include "shell/FolderOpenDelegate.h"
#include "workspace/DeskRoute.h"

#include <QList>
#include <QUrl>

#include <memory>

class Desk;
class MainView;

// A page test: the window's view with the real `Desk` on the test's empty data root, the real project
// library, the real scan with the scripted read (a file gated there holds a scan open), and the window's
// pages installed with a reveal that records what it was asked to show. The view is made on first use,
// after the test has stored its projects, and shown offscreen at the window's default size.
class PageTest : public QueueTest {
protected:
    PageTest();
    ~PageTest() override;

    MainView &view();
    Desk &desk();
    // The page the work area shows now.
    QWidget *page();
    template <class Page> Page *pageAs() { return qobject_cast<Page *>(page()); }
    // Navigates and lets the window follow.
    void go(const DeskRoute &route);
    // Lets queued work and repaints run.
    static void settle();

    // Stores folder projects as an import does: unfinished drafts of real folders of `photos` files.
    QList<WeddingJob> storeDrafts(const QStringList &folders, int photos = 3);

    QList<QUrl> revealed; // what the pages asked the file manager to show, in order
    // Replaces the delivery when set before the view is made (to hold one open).
    DeskServices::Deliver deliver;
    // The publishing studio the start page's card opens, when set before the view is made.
    PublishStudioFactory studio;

private:
    FolderOpenDelegate m_folders;
    std::unique_ptr<MainView> m_view;
};
