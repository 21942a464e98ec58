/*
 * Builds jobs for the desk tests and puts a probe around the standard save. The probe counts and
 * traces each save, and can hold it or make it fail; one mutex and condition variable join the
 * saving thread and the test.
 */
#include "DeskFixture.h"

#include "LibraryFixture.h"

#include "analysis/Inspect.h"
#include "library/ProjectLibrary.h"
#include "model/CullError.h"

#include <QDir>
#include <QFile>

WeddingJob scannedJob(const QString &folder, int photoCount, bool finished)
{
    WeddingJob job = sampleJob(folder, photoCount);
    job.folderImport = true;
    job.finished = finished;
    // An empty plan, not an absent one.
    job.plan = std::map<QString, Proposal>();
    for (Photo &photo : job.photos) {
        photo.technical = TechnicalEvidence {};
        photo.topicRevision = Intake::currentTopicRevision;
    }
    return job;
}

DeskServices SaveProbe::services()
{
    DeskServices services = DeskServices::standard();
    // The standard save is copied into the lambda before being replaced. The probe must outlive
    // every user of these services.
    services.save = [this, store = services.save](const WeddingJob &job) {
        const QString mark = QString::number(job.ratings ? job.ratings->begin()->second : 0);
        std::optional<QString> failure;
        {
            std::unique_lock lock(m_mutex);
            const int index = ++m_started;
            // Fixed at the start: a later failWith does not affect a save already held.
            failure = m_failure;
            m_trace.append(QStringLiteral("start ") + mark);
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return !m_holding || index <= m_released; });
        }
        // Runs without the lock, so the test can query the probe meanwhile.
        if (!failure)
            store(job);
        std::lock_guard lock(m_mutex);
        m_trace.append(QStringLiteral("end ") + mark);
        if (!failure)
            m_written.append(job);
        m_changed.notify_all();
        if (failure)
            throw CullError(*failure);
    };
    return services;
}

void SaveProbe::hold()
{
    std::lock_guard lock(m_mutex);
    m_holding = true;
}

void SaveProbe::release()
{
    std::lock_guard lock(m_mutex);
    m_holding = false;
    // Lets the saves already started pass even if hold follows at once: with 2 started, the third
    // waits.
    m_released = m_started;
    m_changed.notify_all();
}

void SaveProbe::failWith(const std::optional<QString> &message)
{
    std::lock_guard lock(m_mutex);
    m_failure = message;
}

// Counts from the probe's creation and has no timeout.
void SaveProbe::waitStarted(int count)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_started >= count; });
}

int SaveProbe::started()
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

QList<WeddingJob> SaveProbe::written()
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

QStringList SaveProbe::trace()
{
    std::lock_guard lock(m_mutex);
    return m_trace;
}

void DeskTest::store(const QList<WeddingJob> &jobs)
{
    ProjectLibrary::importProjects(jobs);
}

WeddingJob DeskTest::edited(WeddingJob job, int mark)
{
    // The mark that the probe's trace reads back.
    job.ratings = std::map<QString, int> { { QStringLiteral("IMG_0001.JPG"), mark } };
    return job;
}

void DeskTest::breakCatalog() const
{
    QDir().mkpath(root());
    QFile catalog(root() + QStringLiteral("/project-library.json"));
    ASSERT_TRUE(catalog.open(QIODevice::WriteOnly | QIODevice::Truncate));
    catalog.write("{ not json");
}
