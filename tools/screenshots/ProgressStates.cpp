#include "PageStates.h"

QList<ScreenState> progressStates()
{
    return {};
}
