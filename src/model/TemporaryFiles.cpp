/*
 * Names temporary files and decides which of them are leftovers. Removal requires an exact name
 * match first, then a regular file whose status time is older than the given limit, by default the
 * start of this run.
 */
#include "model/TemporaryFiles.h"

#include "model/UuidText.h"

#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TemporaryFiles {

namespace {

// The pattern has no anchors of its own; matches adds them, so extra text around the name is
// refused.
const QString uuidPattern = QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");

timespec readClock()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

// Read during static initialisation, before `main`: nothing the run writes can be older. A file the
// previous run touched within the same clock tick compares equal and is kept, never removed early.
const timespec started = readClock();

bool before(const timespec &a, const timespec &b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

QString besideName(const QString &target)
{
    return target + QStringLiteral(".tmp-") + uuidText(QUuid::createUuid());
}

QString folderName()
{
    return QStringLiteral("sv-tmp-") + uuidText(QUuid::createUuid());
}

bool matches(Pattern pattern, const QString &name)
{
    static const QRegularExpression beside(QStringLiteral("^.+\\.tmp-") + uuidPattern + u'$');
    static const QRegularExpression folder(QStringLiteral("^sv-tmp-") + uuidPattern + u'$');
    return (pattern == Pattern::beside ? beside : folder).match(name).hasMatch();
}

timespec runStart()
{
    return started;
}

timespec clockNow()
{
    return readClock();
}

// The status change time is used because, unlike the modification time, a program cannot set it
// back to an older date. An entry that is missing or cannot be examined counts as not older, so it
// is kept.
bool isOlder(int folder, const QString &name, const timespec &time)
{
    struct stat status;
    return ::fstatat(folder, QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(status.st_mode) && before(status.st_ctim, time);
}

bool changedBefore(int fd, const timespec &time)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && before(status.st_ctim, time);
}

bool removeIfLeftover(int folder, const QString &name, Pattern pattern, const timespec &time)
{
    if (!matches(pattern, name) || !isOlder(folder, name, time))
        return false;
    // Flag 0 removes a directory entry for a file, never a folder.
    return ::unlinkat(folder, QFile::encodeName(name).constData(), 0) == 0;
}

} // namespace TemporaryFiles
