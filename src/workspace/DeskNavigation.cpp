#include "workspace/Desk.h"

#include "library/ProjectLibrary.h"
#include "model/CullError.h"
#include "model/EffectiveRules.h"
#include "model/NoteInterpretation.h"
#include "workspace/ErrorDescription.h"

void Desk::navigate(const DeskRoute &route)
{
    if (route == m_route)
        return;
    const DeskRoute previous = m_route;
    if (!tryActivate(route))
        return;
    // A project route skipped while the workspace is busy leaves the history alone.
    if (m_route == route) {
        backRoutes.append(previous);
        forwardRoutes.clear();
    }
}

void Desk::moveBack()
{
    moveInHistory(backRoutes, forwardRoutes);
}

void Desk::moveForward()
{
    moveInHistory(forwardRoutes, backRoutes);
}

void Desk::moveInHistory(QList<DeskRoute> &from, QList<DeskRoute> &to)
{
    if (m_busy || from.isEmpty())
        return;
    const DeskRoute target = from.last();
    const DeskRoute previous = m_route;
    if (!tryActivate(target))
        return;
    if (m_route == target) {
        from.removeLast();
        to.append(previous);
    }
}

bool Desk::tryActivate(const DeskRoute &route)
{
    try {
        activate(route);
        return true;
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return false;
    }
}

void Desk::activate(const DeskRoute &route)
{
    // Opening a project replaces the open job: while its last changes could not be written, they would
    // exist nowhere else.
    if (const std::optional<QString> failure = flush(); failure && route.isProject())
        throw CullError(*failure);
    leaveDraft();
    if (route.isProject()) {
        if (m_busy)
            return;
        load(ProjectLibrary::activate(route.project), true);
    }
    assign(m_route, route, &Desk::routeChanged);
}

void Desk::leaveDraft()
{
    if (m_busy || !m_route.isProject() || !m_job || m_job->finished)
        return;
    if (!interpretNote(m_rules, m_selectedType).rules.valid())
        throw CullError(QStringLiteral("请先填写有效的筛选张数。"));

    const WeddingJob &open = *m_job;
    const bool subfoldersChanged
        = open.folderImport.value_or(true) && open.photos.isEmpty() && open.recursive != m_recursive;
    if (open.rules == m_rules && type(open) == m_selectedType && !subfoldersChanged)
        return;

    WeddingJob draft = open;
    draft.rules = m_rules;
    draft.shootingType = m_selectedType;
    if (subfoldersChanged) {
        draft.recursive = m_recursive;
        draft.inputs.clear();
    }
    // An older delayed save must not land after the draft and undo it.
    flush();
    ProjectLibrary::importProjects({ draft });
    // Whatever was still pending for this project is older than what was just stored.
    if (pendingSave && pendingSave->id == draft.id)
        pendingSave.reset();
    assign(m_job, std::move(draft), &Desk::jobChanged);
    refreshProjects();
}
