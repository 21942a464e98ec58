/*
 * Gives the rescreen tests a selection engine with a gate and a desk that uses it. Engine runs
 * take their number under the mutex, wait on the condition variable while held, and work out the
 * plan outside the lock; the test thread opens the gate and reads the counters under the same
 * mutex. Waiting is done by running the event loop, so that timers and results from the pool's
 * threads reach the sheets meanwhile.
 */
#include "RescreenFixture.h"

#include "workspace/DeskRoute.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

ScanServices::Propose GatedEngine::function()
{
    // The function keeps a pointer to the engine, so the engine must outlive the runs.
    return [this](const WeddingJob &job) {
        {
            std::unique_lock lock(m_mutex);
            const int index = ++m_started;
            m_counts.append(job.rules.count);
            m_changed.notify_all();
            // After release(2), runs 1 and 2 pass and run 3 goes on waiting.
            m_changed.wait(lock, [&] { return !m_holding || index <= m_released; });
        }
        std::map<QString, Proposal> result = plan(job);
        std::lock_guard lock(m_mutex);
        ++m_finished;
        return result;
    };
}

std::map<QString, Proposal> GatedEngine::plan(const WeddingJob &job)
{
    // With four photos and a count of 2 the states are keep, keep, review, alternate. When the
    // count reaches the number of photos, or the quantity is unlimited, all are kept and none goes
    // to review.
    const qsizetype kept
        = job.rules.quantity == QuantityMode::unlimited ? job.photos.size() : qsizetype(job.rules.count);
    std::map<QString, Proposal> plan;
    for (qsizetype i = 0; i < job.photos.size(); ++i) {
        Proposal proposal;
        proposal.state = i < kept ? ProposalState::keep
            : i == kept           ? ProposalState::review
                                  : ProposalState::alternate;
        plan[job.photos[i].path] = proposal;
    }
    return plan;
}

void GatedEngine::hold()
{
    std::lock_guard lock(m_mutex);
    m_holding = true;
}

void GatedEngine::release(int runs)
{
    std::lock_guard lock(m_mutex);
    // The limit only grows: a smaller number later doesn't shut out runs already let through.
    m_released = std::max(m_released, runs);
    m_changed.notify_all();
}

void GatedEngine::releaseAll()
{
    std::lock_guard lock(m_mutex);
    m_holding = false;
    m_changed.notify_all();
}

int GatedEngine::started()
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

int GatedEngine::finished()
{
    std::lock_guard lock(m_mutex);
    return m_finished;
}

QList<int> GatedEngine::counts()
{
    std::lock_guard lock(m_mutex);
    return m_counts;
}

RescreenTest::RescreenTest()
{
    pool.setMaxThreadCount(2);
}

RescreenTest::~RescreenTest()
{
    // Runs still held would keep the pool from ending.
    engine.releaseAll();
    pool.waitForDone();
}

WeddingJob RescreenTest::makeJob()
{
    WeddingJob job = scannedJob(QStringLiteral("rescreen"), 4);
    job.shootingType = ShootingType::general;
    job.rules.quantity = QuantityMode::target;
    job.rules.count = 2;
    // The stored plan is the engine's own, so an unchanged draft previews as no change.
    job.plan = GatedEngine::plan(job);
    return job;
}

Desk &RescreenTest::desk(const std::function<void(WeddingJob &)> &prepare)
{
    if (!m_desk) {
        // Later calls return the same desk and ignore `prepare`.
        if (prepare)
            prepare(m_job);
        store({ m_job });
        DeskServices services = probe.services();
        services.propose = engine.function();
        m_desk = std::make_unique<Desk>(services);
        m_desk->navigate(DeskRoute::projectPage(m_job.id));
        m_desk->openRescreen();
    }
    return *m_desk;
}

void RescreenTest::editRules(const std::function<void(Rules &)> &change)
{
    Rules rules = desk().rules();
    change(rules);
    desk().setRules(rules);
}

bool RescreenTest::until(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(5000);
    // The condition is tested before the deadline, so one met in the last round still counts.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void RescreenTest::spin(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}
