#pragma once

#include "model/ManualChoice.h"
#include "model/Photo.h"

class MainView;

// What the work area hands the sheets it presents to call back with.
//
// Thread contract: main thread.
namespace SheetCallbacks {

// The delivery sheet offers the in-place sync instead: the delivery sheet closes, and on the next turn of
// the event loop (after it has closed) the sync sheet opens, so the two are never open together.
void onSwitchToSyncXMP(MainView &view);

// The inspector decided `choice` for `photo`: that one photo takes it.
void onInspectorDecision(MainView &view, const Photo &photo, ManualChoice choice);

} // namespace SheetCallbacks
