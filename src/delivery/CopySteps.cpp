/*
 * Holds one hook for the whole process: setHook replaces it, and injectedFailure asks it or
 * answers 0 while it is empty.
 */
#include "delivery/CopySteps.h"

namespace Delivery::CopySteps {

namespace {

Hook &installed()
{
    static Hook hook;
    return hook;
}

} // namespace

void setHook(Hook hook)
{
    installed() = std::move(hook);
}

int injectedFailure(Step step, const QString &path)
{
    const Hook &hook = installed();
    return hook ? hook(step, path) : 0;
}

} // namespace Delivery::CopySteps
