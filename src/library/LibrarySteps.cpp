/*
 * Keeps one process-wide hook in a function-local static, built on first use; while it is empty,
 * injectedFailure answers 0.
 */
#include "library/LibrarySteps.h"

namespace {

LibrarySteps::Hook &installedHook()
{
    static LibrarySteps::Hook hook;
    return hook;
}

} // namespace

void LibrarySteps::setHook(Hook hook)
{
    installedHook() = std::move(hook);
}

int LibrarySteps::injectedFailure(Step step, const QString &path)
{
    const Hook &hook = installedHook();
    return hook ? hook(step, path) : 0;
}
