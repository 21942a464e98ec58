#include "workspace/Desk.h"

#include "analysis/GroupEyes.h"
#include "scan/TechnicalRefresh.h"

bool Desk::canRefreshTechnical() const
{
    if (!m_job)
        return false;
    // Judged by the draft settings the rescreen would apply, not by the job's own.
    for (const Photo &photo : m_job->photos) {
        if (Intake::needsRefresh(photo, m_rules, m_selectedType, Intake::needsGroupEyes))
            return true;
    }
    return m_selectedType == ShootingType::portrait && !m_job->peopleGroups;
}
