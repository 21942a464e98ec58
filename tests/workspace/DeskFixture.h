#pragma once

#include "ScopedEnv.h"
#include "model/WeddingJob.h"
#include "workspace/DeskServices.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>

// A scanned-looking folder project of `photoCount` photos under /photos/<folder>/, its photos analysed up
// to date, with an empty plan.
WeddingJob scannedJob(const QString &folder, int photoCount = 2, bool finished = true);

// The save service around the real project library, recording every save it is asked for. It can hold
// saves at a gate (each started save waits until released) and fail them.
class SaveProbe {
public:
    DeskServices services();

    // Saves started from now on wait at the gate until `release`, which lets the saves started so far
    // through even when `hold` follows at once.
    void hold();
    void release();
    // Saves started from now on throw this message instead of writing (decided when they start).
    void failWith(const std::optional<QString> &message);

    // Blocks until `count` saves have started.
    void waitStarted(int count);
    int started();
    // What the saves wrote and which failed, in the order they ended.
    QList<WeddingJob> written();
    // The trace of starts and ends ("start <n>", "end <n>"), by each job's first rating.
    QStringList trace();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    std::optional<QString> m_failure;
    int m_started = 0;
    int m_released = 0; // saves up to this one pass the gate
    QList<WeddingJob> m_written;
    QStringList m_trace;
};

// Each test in an empty temporary data root, named by LUMARETH_WORKSPACE.
class DeskTest : public testing::Test {
protected:
    QString root() const { return m_dir.path() + QStringLiteral("/data"); }
    // Stores jobs in the library as an import does.
    static void store(const QList<WeddingJob> &jobs);
    // A job that differs from `job` by a rating, so that saves are told apart.
    static WeddingJob edited(WeddingJob job, int mark);
    // Makes the catalog unreadable: every library operation fails.
    void breakCatalog() const;

    SaveProbe probe;

private:
    QTemporaryDir m_dir;
    ScopedEnv m_env { "LUMARETH_WORKSPACE", root().toUtf8() };
};
