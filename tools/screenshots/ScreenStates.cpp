/*
 * Joins the lists that the page functions return, so a state is reachable from here only once its
 * function is added. These functions take no stage: they hand back descriptions, and a stage is
 * first needed when a callback runs.
 */
#include "ScreenStage.h"

#include "PageStates.h"

QList<ScreenState> screenStates()
{
    QList<ScreenState> states;
    states += homeStates();
    states += libraryStates();
    states += progressStates();
    states += ruleFormStates();
    states += workAreaStates();
    states += setupStates();
    states += importStates();
    states += reviewStates();
    states += galleryStates();
    states += gallerySheetStates();
    states += galleryPaneStates();
    states += zoomCanvasStates();
    states += comparisonStates();
    states += zoomViewStates();
    states += inspectorStates();
    states += fillStates();
    states += timelineStates();
    states += compareStates();
    states += retainedCheckStates();
    states += rescreenStates();
    states += deliveryStates();
    states += publishStates();
    return states;
}
