#include "workspace/DeskServices.h"

#include "library/ProjectLibrary.h"

DeskServices DeskServices::standard()
{
    DeskServices services;
    services.save = [](const WeddingJob &job) { ProjectLibrary::importProjects({ job }); };
    return services;
}
