#pragma once

#include <functional>

// The Publish Studio's background work, which nothing waits for: a run goes on a thread of its own, and
// live previews go one at a time onto one low-priority thread shared by every studio window.
//
// Closing a studio returns at once whatever is in work: its run writes every file all the same, and a
// preview whose model is gone drops its result. Quitting the program waits for neither: while anything
// is in work when the window has gone, the program ends its process there (app/main.cpp), before the
// application object and the process-wide state this work uses are torn down, so nothing is used after
// it is gone. A run ended so keeps the outputs it has written; an output it was writing leaves only a
// temporary file, which the next run into that folder removes.
//
// Thread contract: any thread.
namespace PublishWork {

// The name of the preview's thread.
inline constexpr const char *previewPoolName = "Sorvani.PublishPreview";

// Starts a run on a new thread that nothing joins.
void startRun(std::function<void()> run);
// Queues a preview render behind the one in work, below the window's and the runs' work.
void startPreview(std::function<void()> preview);
// Runs and previews started (or queued) and not ended yet.
int inWork();

} // namespace PublishWork
