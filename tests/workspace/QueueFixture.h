#pragma once

#include "DeskFixture.h"

#include "scan/Scan.h"
#include "workspace/DeskServices.h"

#include <QSet>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>

// The per-photo read of a scan, scripted by file name: instant by default, unreadable when told, or
// waiting at a gate until the test opens it. Records the names it was asked for.
class ScriptedRead {
public:
    Intake::ScanRead read();

    void fail(const QString &name);
    void clearFailures();
    // Reads of this file wait until `open`.
    void gate(const QString &name);
    void open();
    // Whether a read of this file has reached its gate.
    bool arrived(const QString &name);
    QStringList names();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QSet<QString> m_failing;
    QSet<QString> m_gated;
    QSet<QString> m_arrived;
    bool m_open = false;
    QStringList m_names;
};

// Each test in an empty data root with source folders made on demand, and a controller whose scans run
// the real scan and library with the scripted read.
class QueueTest : public DeskTest {
protected:
    // A folder of `count` small files <name>_0001.JPG ... under the test's source folder.
    QString sourceFolder(const QString &name, int count = 3);
    // A new unlisted, unscanned folder project of the folder.
    static WeddingJob draftOf(const QString &folder);
    // The controller's services: the save probe's, the real scan with the scripted read.
    DeskServices services();
    // Runs the event loop until `done` holds (false after 20 s).
    static bool waitUntil(const std::function<bool()> &done);

    ScriptedRead reads;
    // Replaces the scan when set (to script a failure or keep a callback).
    DeskServices::Scan scan;

private:
    QTemporaryDir m_sources;
};
