/*
 * Sets the calling thread's niceness once; a failed attempt is remembered too, never retried.
 */
#include "imaging/WorkerPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace WorkerPriority {

void joinBackgroundClass()
{
    static thread_local const bool joined
        = setpriority(PRIO_PROCESS, id_t(gettid()), backgroundNiceness) == 0;
    (void)joined;
}

} // namespace WorkerPriority
