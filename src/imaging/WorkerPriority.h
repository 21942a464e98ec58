#pragma once

// The background work a photographer waits for (thumbnail, fit and detail renders, the scan's reads,
// the Publish Studio's runs and previews) runs as one class, below the window's own thread.
namespace WorkerPriority {

// Linux keeps a niceness per thread; Qt's thread priorities change nothing there but the idle class,
// which would leave the work waiting for as long as anything else runs. The weakest niceness keeps a
// scrolling grid's frames on a core that renders beside it, and costs a scan running alone nothing.
inline constexpr int backgroundNiceness = 19;

// Puts the calling thread in that class, once: an unprivileged thread can never be made less nice
// again, so only threads that run nothing but such work may call it.
void joinBackgroundClass();

} // namespace WorkerPriority
