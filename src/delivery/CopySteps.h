#pragma once

#include <QString>

#include <functional>

// The seam under the delivery's file steps. Each step that writes into the delivery folder first asks
// the step hook; tests install one to make a step fail as a full or broken disk would, to change a copy
// behind the check's back, or to end the process at a chosen point. Without a hook every step runs.
//
// Thread contract: install or remove the hook only while no delivery runs; the hook is then called
// from the thread that runs the copy.
namespace Delivery::CopySteps {

enum class Step {
    write, // one block is about to be written to a temporary file
    check, // a finished copy has reached the disk and is about to be checked
    move, // a checked temporary file is about to take its final name
};

// Called before each step with the step and its file: the copy's target for `write`, the temporary
// file for `check` and `move`. Returns 0 to let the step
// run, or an errno value: the step then fails as if the system had returned that error (`check`
// ignores it).
using Hook = std::function<int(Step step, const QString &path)>;

void setHook(Hook hook); // an empty hook removes it

// The errno the step must fail with, or 0 (always 0 without a hook).
int injectedFailure(Step step, const QString &path);

} // namespace Delivery::CopySteps
