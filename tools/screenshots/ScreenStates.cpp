#include "ScreenStage.h"

#include "PageStates.h"

QList<ScreenState> screenStates()
{
    QList<ScreenState> states;
    states += homeStates();
    states += libraryStates();
    states += progressStates();
    states += ruleFormStates();
    return states;
}
