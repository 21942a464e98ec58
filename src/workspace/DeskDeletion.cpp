#include "workspace/Desk.h"

#include "library/ProjectLibrary.h"
#include "workspace/ErrorDescription.h"

void Desk::deleteProject(const QUuid &id)
{
    if (m_busy)
        return;
    if (pendingSave && pendingSave->id == id) {
        // The change is dropped unwritten. A save of this project that has already started must end
        // before the library forgets the project, or it would store the project again.
        if (saveWorkItem)
            saveWorkItem->cancel();
        saveWorkItem.reset();
        pendingSave.reset();
        SaveQueue::shared().sync([] {});
    } else {
        flushPendingSave();
    }

    try {
        ProjectLibrary::deleteProject(id);
    } catch (...) {
        setError(QStringLiteral("无法移除项目。\n") + errorDescription(std::current_exception()));
        return;
    }

    const Batch batch(*this);
    const DeskRoute gone = DeskRoute::projectPage(id);
    backRoutes.removeAll(gone);
    forwardRoutes.removeAll(gone);
    if (m_job && m_job->id == id) {
        closeJob();
        if (m_route == gone)
            assign(m_route, DeskRoute::home(), &Desk::routeChanged);
    }
    refreshProjects();
}

void Desk::closeJob()
{
    assign(m_job, std::nullopt, &Desk::jobChanged);
    assign(m_photos, PhotoMap(), &Desk::photosChanged);
    assign(m_proposals, ProposalMap(), &Desk::proposalsChanged);
    statusByID.clear();
    tagsByID.clear();
    orderedPhotoIDs.clear();
    capturePlace.clear();
    reviewClusters.clear();
    recentEdits.clear();
}
