#pragma once

struct LibraryPaths;

// The library lock: an exclusive advisory flock on "project-library.lock", taken for the whole body of
// every library operation and released when the lock object goes out of scope (also when the body
// throws). Each lock opens the lock file anew, so two operations in one process exclude each other
// exactly as two processes do; there is no lock in memory. The file is created when missing (owner read
// and write only) and never written, truncated or removed. The descriptor is not inherited by child
// processes.
//
// Thread contract: blocks the calling thread until the lock is free. A thread that already holds the
// lock and asks again is refused at once with a CullError: waiting would never end, since its own
// descriptor holds the lock.
class LibraryLock {
public:
    // Creates the data root folder when missing, then locks. Throws CullError naming the file when the
    // folder, the open or the lock fails.
    explicit LibraryLock(const LibraryPaths &paths);
    ~LibraryLock();

    LibraryLock(const LibraryLock &) = delete;
    LibraryLock &operator=(const LibraryLock &) = delete;

private:
    int m_descriptor;
};
