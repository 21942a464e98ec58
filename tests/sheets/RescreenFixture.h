#pragma once

#include "DeskFixture.h"

#include "model/ScanServices.h"
#include "workspace/Desk.h"

#include <QList>
#include <QThreadPool>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// A selection engine for the rescreen tests: it keeps the first `rules.count` photos of a job (all of
// them when the quantity is unlimited), sends the next one to review and makes the rest alternates. It
// records the count of every run's rules and can hold runs at a gate: a run started while holding waits
// until `release` lets it through, runs being let through in the order they started.
class GatedEngine {
public:
    ScanServices::Propose function();

    void hold();
    // Lets the first `runs` runs (counted from the engine's start) through the gate.
    void release(int runs);
    void releaseAll();

    int started();
    int finished();
    // The rules' count of each run, in the order they started.
    QList<int> counts();

    // The plan the engine makes for a job, without counting a run.
    static std::map<QString, Proposal> plan(const WeddingJob &job);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    int m_released = 0;
    int m_started = 0;
    int m_finished = 0;
    QList<int> m_counts;
};

// A rescreen test: the real controller on the test's data root with `engine` as its proposal function,
// over a stored, scanned project of four photos whose rules keep two (a target of 2), opened and
// editing its rules.
class RescreenTest : public DeskTest {
protected:
    RescreenTest();
    ~RescreenTest() override;

    // The project, stored and opened on first use; `prepare` may change it before.
    Desk &desk(const std::function<void(WeddingJob &)> &prepare = {});
    WeddingJob &job() { return m_job; }
    // A copy of the draft with `change` made to it, set on the controller.
    void editRules(const std::function<void(Rules &)> &change);

    // Runs the event loop until `done` holds; false after 5 s.
    static bool until(const std::function<bool()> &done);
    // Runs the event loop for `ms` milliseconds.
    static void spin(int ms);

    GatedEngine engine;
    // The pool the sheets under test compute on: two threads, so that a held run leaves room for the
    // next one.
    QThreadPool pool;

private:
    WeddingJob m_job = makeJob();
    std::unique_ptr<Desk> m_desk;

    static WeddingJob makeJob();
};
