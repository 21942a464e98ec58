/*
 * Takes the lock file's flock in the constructor and gives it up in the destructor, with a
 * per-thread flag that turns a nested request into an error instead of an endless wait. The object
 * must be destroyed on the thread that made it, because the flag is cleared only for the thread
 * running the destructor.
 */
#include "library/LibraryLock.h"

#include "library/LibraryFiles.h"
#include "library/LibraryPaths.h"
#include "library/LibrarySteps.h"
#include "model/CullError.h"
#include "model/SystemError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// One flag per thread, whatever the data root: a thread holding one library's lock is also refused
// another's.
thread_local bool holdsLock = false;

// Locks exclusively, retrying at once after an interruption. A first try without waiting tells whether
// the lock is held elsewhere, which the step hook is told before the wait starts.
int lockExclusively(int descriptor, const QString &path)
{
    bool waiting = false;
    for (;;) {
        int result;
        if (!waiting) {
            result = ::flock(descriptor, LOCK_EX | LOCK_NB);
        } else if (const int injected
            = LibrarySteps::injectedFailure(LibrarySteps::Step::waitForLock, path)) {
            errno = injected;
            result = -1;
        } else {
            result = ::flock(descriptor, LOCK_EX);
        }
        if (result == 0)
            return 0;
        if (errno == EINTR)
            continue;
        // EWOULDBLOCK from the first try only switches to the blocking call; the next turn tells
        // the hook and then waits.
        if (!waiting && errno == EWOULDBLOCK) {
            waiting = true;
            continue;
        }
        return errno;
    }
}

} // namespace

LibraryLock::LibraryLock(const LibraryPaths &paths)
{
    if (holdsLock)
        throw CullError(QStringLiteral("项目库正由当前操作使用，不能在其中再次请求。"));
    LibraryFiles::createFolders(paths.root);
    const QString path = paths.lock();
    m_descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_descriptor < 0)
        throw CullError(systemErrorSentence(path, errno));
    // A throwing constructor never reaches the destructor, so the descriptor must be closed here,
    // and holdsLock is set only once nothing more can fail.
    if (const int error = lockExclusively(m_descriptor, path)) {
        ::close(m_descriptor);
        throw CullError(systemErrorSentence(path, error));
    }
    holdsLock = true;
}

LibraryLock::~LibraryLock()
{
    holdsLock = false;
    ::flock(m_descriptor, LOCK_UN);
    ::close(m_descriptor);
}
