/*
 * Puts a copy of a scanned shoot into the test's library, opens it on the review page and
 * simulates drops on the status buttons. Opening goes in a fixed order: edit the job, copy the
 * previews, store the job, refresh the desk's projects, then go to the page. Drops are sent to the
 * button as Qt events, so no real drag runs.
 */
#include "ReviewFixture.h"

#include "model/UuidText.h"
#include "pages/ReviewPage.h"
#include "pages/ReviewSidebar.h"
#include "pages/StatusButton.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>

WeddingJob ReviewTest::openShoot(const std::function<void(WeddingJob &job)> &edit)
{
    return openShoot(Shoot::review(), edit);
}

WeddingJob ReviewTest::openShoot(const Shoot::Scanned &shoot, const std::function<void(WeddingJob &job)> &edit)
{
    WeddingJob job = shoot.job;
    // The edit comes before the id is used, so the preview folder and the stored job agree even if
    // it changes the id.
    if (edit)
        edit(job);
    const QDir previews(root() + u'/' + uuidText(job.id));
    QDir().mkpath(previews.path());
    for (QDirIterator files(shoot.previewFolder, QDir::Files); files.hasNext();) {
        files.next();
        // QFile::copy does not overwrite, so a preview that is already there under the same name
        // stays as it is.
        QFile::copy(files.filePath(), previews.filePath(files.fileName()));
    }
    store({ job });
    desk().refreshProjects();
    go(DeskRoute::projectPage(job.id));
    return job;
}

ReviewPage *ReviewTest::reviewPage()
{
    return pageAs<ReviewPage>();
}

StatusButton *ReviewTest::statusButton(GalleryStatus status)
{
    // The lookup goes by object name, "status-" and the raw value of the status; findChild gives
    // null if no button carries that name.
    return page()->findChild<StatusButton *>(QStringLiteral("status-") + rawValue(status));
}

ReviewTest::Dropped ReviewTest::drop(GalleryStatus status, const QMimeData &data)
{
    StatusButton *button = statusButton(status);
    const QPoint middle = button->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &enter);
    // The drop is sent even when the button refused the drag on entering, which Qt itself would
    // not do. That way each of the two answers is tested independently of the other.
    QDropEvent drop(QPointF(middle), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &drop);
    return { enter.isAccepted(), drop.isAccepted() };
}
