/*
 * Makes the window's view when it is first asked for and moves it between pages. desk(), page()
 * and go() all pass through view(), so a test sets `deliver` and `studio` before calling any of
 * them.
 */
#include "PageFixture.h"

#include "pages/Pages.h"
#include "shell/MainView.h"
#include "shell/WorkArea.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QTest>

PageTest::PageTest() = default;

PageTest::~PageTest()
{
    if (m_view) {
        // A held scan must end before the controller goes.
        reads.open();
        m_view->desk().stopScan();
        m_view->desk().cancelExport();
        // Stopping and cancelling are followed by a wait for the desk to become idle, before the
        // view is destroyed.
        waitUntil([this] { return !m_view->desk().busy(); });
    }
}

MainView &PageTest::view()
{
    if (!m_view) {
        DeskServices pageServices = services();
        if (deliver)
            pageServices.deliver = deliver;
        m_view = std::make_unique<MainView>(m_folders, pageServices);
        installPages(
            *m_view, [this](const QUrl &item) { revealed.append(item); }, makeGalleryPane, studio);
        m_view->resize(Workbench::defaultWidth, Workbench::defaultHeight);
        m_view->show();
        settle();
    }
    return *m_view;
}

Desk &PageTest::desk()
{
    return view().desk();
}

QWidget *PageTest::page()
{
    return view().workArea().page();
}

void PageTest::go(const DeskRoute &route)
{
    desk().navigate(route);
    settle();
}

void PageTest::settle()
{
    // Handling one event may post others, hence several rounds. Deferred deletes are sent
    // explicitly because processEvents() alone may leave them queued.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QList<WeddingJob> PageTest::storeDrafts(const QStringList &folders, int photos)
{
    QList<WeddingJob> jobs;
    for (const QString &folder : folders)
        jobs.append(draftOf(sourceFolder(folder, photos)));
    store(jobs);
    return jobs;
}
