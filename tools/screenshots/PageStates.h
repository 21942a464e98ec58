/*
 * Declares the functions that each return a list of named screen states for one area of the
 * program. They take no stage: their entries hold callbacks, and a callback is handed the stage to
 * set up only when it is run.
 */
#pragma once

#include "ScreenStage.h"

// The states of each page and sheet, in their own files.
QList<ScreenState> homeStates();
QList<ScreenState> libraryStates();
QList<ScreenState> progressStates();
QList<ScreenState> ruleFormStates();
QList<ScreenState> workAreaStates();
QList<ScreenState> setupStates();
QList<ScreenState> importStates();
QList<ScreenState> reviewStates();
QList<ScreenState> galleryStates();
QList<ScreenState> gallerySheetStates();
QList<ScreenState> galleryPaneStates();
QList<ScreenState> zoomCanvasStates();
QList<ScreenState> comparisonStates();
QList<ScreenState> zoomViewStates();
QList<ScreenState> inspectorStates();
QList<ScreenState> fillStates();
QList<ScreenState> timelineStates();
QList<ScreenState> compareStates();
QList<ScreenState> retainedCheckStates();
QList<ScreenState> rescreenStates();
QList<ScreenState> deliveryStates();
QList<ScreenState> publishStates();
