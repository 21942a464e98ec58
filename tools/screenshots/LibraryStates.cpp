#include "PageStates.h"

#include "workspace/Desk.h"

QList<ScreenState> libraryStates()
{
    return {
        { QStringLiteral("library-empty"),
            [](ScreenStage &stage) { stage.desk().navigate(DeskRoute::library(std::nullopt)); } },
    };
}
