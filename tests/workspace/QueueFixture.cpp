/*
 * Lets queue tests steer a scan without decoding images. ScriptedRead supplies a read function
 * that answers by file name, and QueueTest puts it into services whose scan is otherwise the real
 * one. The test scripts failures and gates while reads may run on other threads, so the shared
 * state is guarded by one mutex.
 */
#include "QueueFixture.h"

#include "scan/Read.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

Intake::ScanRead ScriptedRead::read()
{
    // Captures `this`, so the ScriptedRead must outlive every scan that uses the function.
    return [this](const InputPhoto &input, const QString &, const QString &, int index, ShootingType, bool) {
        const QString name = input.path.section(u'/', -1);
        bool failing = false;
        {
            std::unique_lock lock(m_mutex);
            m_names.append(name);
            // Decided on arrival: a fail() called while this read waits at its gate no longer
            // changes its result.
            failing = m_failing.contains(name);
            if (m_gated.contains(name)) {
                m_arrived.insert(name);
                m_changed.notify_all();
                // Waiting releases the mutex, so the test can still call arrived() and open(). The
                // condition also lets a read through that arrives after the opening.
                m_changed.wait(lock, [&] { return m_open; });
            }
        }
        Photo photo = Intake::unreadablePhoto(input);
        if (!failing) {
            photo.error.reset();
            photo.preview = QStringLiteral("%1.jpg").arg(index);
        }
        return photo;
    };
}

void ScriptedRead::fail(const QString &name)
{
    std::lock_guard lock(m_mutex);
    m_failing.insert(name);
}

void ScriptedRead::clearFailures()
{
    std::lock_guard lock(m_mutex);
    m_failing.clear();
}

void ScriptedRead::gate(const QString &name)
{
    std::lock_guard lock(m_mutex);
    m_gated.insert(name);
}

void ScriptedRead::open()
{
    std::lock_guard lock(m_mutex);
    // Stays set, so gates added later no longer hold anything.
    m_open = true;
    m_changed.notify_all();
}

bool ScriptedRead::arrived(const QString &name)
{
    std::lock_guard lock(m_mutex);
    return m_arrived.contains(name);
}

QStringList ScriptedRead::names()
{
    std::lock_guard lock(m_mutex);
    return m_names;
}

QString QueueTest::sourceFolder(const QString &name, int count)
{
    const QString folder = m_sources.filePath(name);
    QDir().mkpath(folder);
    for (int i = 1; i <= count; ++i) {
        // A name with a path uses its last part: "a/b" gives b_0001.JPG inside a/b.
        QFile file(QDir(folder).filePath(
            QStringLiteral("%1_%2.JPG").arg(name.section(u'/', -1)).arg(i, 4, 10, QLatin1Char('0'))));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not decoded: the read is scripted");
    }
    return folder;
}

WeddingJob QueueTest::draftOf(const QString &folder)
{
    WeddingJob job;
    job.root = QUrl::fromLocalFile(folder + u'/');
    job.recursive = true;
    job.folderImport = true;
    job.shootingType = ShootingType::general;
    return job;
}

DeskServices QueueTest::services()
{
    DeskServices services = probe.services();
    services.scanEnvironment.read = reads.read();
    // `scan` is looked up on each call, so a test may set it after the services are made.
    services.scan = [this, real = services.scan](const WeddingJob &job,
                        const Intake::ScanEnvironment &environment, const Intake::ScanProgress &progress,
                        const std::function<bool()> &cancelled, const Intake::ScanPreviews &previews) {
        return (scan ? scan : real)(job, environment, progress, cancelled, previews);
    };
    return services;
}

bool QueueTest::waitUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Without a running event loop, processEvents leaves deleteLater objects alive, so their
        // deletion is delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}
