#pragma once

// The background work a photographer waits for (thumbnail, fit and detail renders, the scan's reads,
// the Publish Studio's runs and previews) runs as one class, below the window's own thread.
namespace WorkerPriority {

// Linux keeps a niceness per thread; Qt's thread priorities change nothing there but the idle class,
// which would leave the work waiting for as long as anything else runs. One step below the window's
// thread: the window's frames keep their core beside a full scan, and the work still holds its own
// against other programs on a busy machine, where a weaker niceness lets a preview starve for seconds.
inline constexpr int backgroundNiceness = 5;

// The library's background saves yield to the window and to that class.
inline constexpr int saveNiceness = backgroundNiceness + 5;
static_assert(saveNiceness > backgroundNiceness && saveNiceness <= 19);

// Puts the calling thread in that class, once: an unprivileged thread can never be made less nice
// again, so only threads that run nothing but such work may call it.
void joinBackgroundClass();

} // namespace WorkerPriority
