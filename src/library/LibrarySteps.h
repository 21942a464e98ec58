#pragma once

#include <QString>

#include <functional>

// The seam under the project library's file steps. Every step that touches the disk (and the wait for
// the library lock) first asks the step hook; tests install one to end the process or to make a step
// fail at a chosen point. Without a hook every step simply runs.
//
// Thread contract: install or remove the hook only while no library operation runs; the hook itself is
// then called from whichever thread runs a step, so it must be thread-safe.
namespace LibrarySteps {

enum class Step {
    createFolder, // a folder and its parents are created
    write, // a temporary file is created and filled
    sync, // the temporary file is flushed to the disk
    rename, // the temporary file replaces the target
    syncFolder, // the folder holding a replaced file is flushed to the disk
    read, // a whole file is read
    remove, // a file, or a folder with everything in it, is removed
    waitForLock, // the library lock is held elsewhere; the operation is about to wait for it
};

// Called before each step with the step and the path it works on. Returns 0 to let the step run, or an
// errno value: the step then fails exactly as if the system had returned that error.
using Hook = std::function<int(Step step, const QString &path)>;

void setHook(Hook hook); // an empty hook removes it

// The errno a step must fail with, or 0 (always 0 without a hook).
int injectedFailure(Step step, const QString &path);

} // namespace LibrarySteps
