// Under ThreadSanitizer only: starts child processes (the RAW decoder) as a fork, not a vfork.
//
// Debian's Qt starts a QProcess child with clone(CLONE_VM | CLONE_VFORK), so the child runs in the
// parent's memory until it calls exec. The sanitizer runtime treats every clone() as a fork and
// resets its own state in the child; with shared memory that reset lands in the parent, which then
// either stops on a failed internal check (clang's runtime) or silently stops watching the thread
// that started the child (GCC's). Recent Qt makes the same switch itself when it is built with the
// sanitizer: a child with its own copy of memory leaves the parent's state alone, and Qt's child code
// only talks back through a pipe, as it does where vfork is not used. The parent still waits for the
// exec (CLONE_VFORK stays); thread creation (CLONE_THREAD) passes through untouched.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SV_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define SV_THREAD_SANITIZER 1
#endif

#ifdef SV_THREAD_SANITIZER

#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

// The sanitizer's clone() under its own name; the definition below takes the plain name for the whole
// test program.
extern "C" int __interceptor_clone(int (*function)(void *), void *stack, int flags, void *argument,
    pid_t *parentTid, void *tls, pid_t *childTid);

extern "C" int clone(int (*function)(void *), void *stack, int flags, void *argument, ...)
{
    va_list rest;
    va_start(rest, argument);
    auto *parentTid = va_arg(rest, pid_t *);
    auto *tls = va_arg(rest, void *);
    auto *childTid = va_arg(rest, pid_t *);
    va_end(rest);
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK) && !(flags & CLONE_THREAD))
        flags &= ~CLONE_VM;
    return __interceptor_clone(function, stack, flags, argument, parentTid, tls, childTid);
}

#endif
