#include "workspace/DeskServices.h"

#include "library/ProjectLibrary.h"
#include "selection/Propose.h"

DeskServices DeskServices::standard()
{
    DeskServices services;
    services.save = [](const WeddingJob &job) { ProjectLibrary::importProjects({ job }); };
    services.propose = Selection::propose;
    return services;
}
