/*
 * Keeps the list of project summaries and derives from it the rows the library shows, those a
 * queue run takes and the running project's name. The list is either reread whole or patched for
 * one job.
 */
#include "workspace/Desk.h"

#include "library/ProjectLibrary.h"
#include "workspace/ErrorDescription.h"
#include "workspace/ProjectFolderName.h"

void Desk::refreshProjects()
{
    try {
        // If reading throws, the assignment is never reached and the old list stays.
        assign(m_projects, ProjectLibrary::projects(), &Desk::projectsChanged);
    } catch (...) {
        setError(QStringLiteral("无法读取项目列表。\n") + errorDescription(std::current_exception()));
    }
}

void Desk::updateProjectSummary(const WeddingJob &job)
{
    QList<ProjectSummary> projects = m_projects;
    const auto same = std::find_if(
        projects.begin(), projects.end(), [&](const ProjectSummary &row) { return row.id == job.id; });
    if (same != projects.end())
        projects.erase(same);
    // The job's row moves to the front, and a job without a row gets one.
    projects.prepend(ProjectSummary::of(job));
    assign(m_projects, std::move(projects), &Desk::projectsChanged);
}

QList<ProjectSummary> Desk::libraryProjects() const
{
    // On any page but a typed library nothing is filtered out, so the queue then takes every
    // unfinished project.
    if (m_route.kind != DeskRoute::Kind::library || !m_route.libraryType)
        return m_projects;
    QList<ProjectSummary> shown;
    for (const ProjectSummary &row : m_projects) {
        if (row.type == *m_route.libraryType)
            shown.append(row);
    }
    return shown;
}

QList<ProjectSummary> Desk::queuedProjects() const
{
    QList<ProjectSummary> queued;
    for (const ProjectSummary &row : libraryProjects()) {
        if (!row.finished)
            queued.append(row);
    }
    return queued;
}

std::optional<QString> Desk::runningName() const
{
    if (!m_runningProject)
        return std::nullopt;
    for (const ProjectSummary &row : m_projects) {
        if (row.id == *m_runningProject)
            return projectFolderName(row.root);
    }
    return std::nullopt;
}
