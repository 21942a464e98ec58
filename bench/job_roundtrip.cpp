// Reads a job document, writes it back to a second path (atomically) and reports how long each took, the
// read including parsing and building the job, the write including encoding: wall-clock time and the
// process's CPU time, which stays meaningful on a busy shared machine. A seeded document for it comes
// from tools/make-bench-job.cpp (target make_bench_job).
//
//     job_roundtrip <job.json> <output.json>
//
// Exits 0 after a round trip, 1 with the error text when the document is rejected or a file can't be
// read or written, 2 on a usage error.

#include "CommandLine.h"
#include "model/CullError.h"
#include "model/WeddingJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <ctime>

namespace {

// Wall-clock and CPU time of one step, in milliseconds.
class StepTimer {
public:
    StepTimer()
        : m_cpu(cpuMs())
    {
        m_wall.start();
    }
    double wallMs() const { return double(m_wall.nsecsElapsed()) / 1e6; }
    double cpuMsSpent() const { return cpuMs() - m_cpu; }

private:
    static double cpuMs()
    {
        timespec now {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    QElapsedTimer m_wall;
    double m_cpu;
};

int failure(const QString &message)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const CommandLine::Grammar grammar {
        .usage = QStringLiteral("job_roundtrip JOB.json OUTPUT.json"), .minimum = 2, .maximum = 2
    };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    if (!read)
        return CommandLine::usageError(grammar);
    const QString jobFile = read->positional[0], outputFile = read->positional[1];
    try {
        const StepTimer reading;
        QFile input(jobFile);
        if (!input.open(QIODevice::ReadOnly))
            return failure(input.errorString());
        const QByteArray data = input.readAll();
        const WeddingJob job = readJobDocument(data);
        const double readMs = reading.wallMs(), readCpuMs = reading.cpuMsSpent();

        const StepTimer writing;
        QSaveFile output(outputFile);
        if (!output.open(QIODevice::WriteOnly))
            return failure(output.errorString());
        const QByteArray written = writeJobDocument(job);
        if (output.write(written) != written.size() || !output.commit())
            return failure(output.errorString());
        const double writeMs = writing.wallMs(), writeCpuMs = writing.cpuMsSpent();

        std::printf("read:  %.1f ms, cpu %.1f ms (%lld photos, %.1f MB)\n", readMs, readCpuMs,
            static_cast<long long>(job.photos.size()), double(data.size()) / 1e6);
        std::printf(
            "write: %.1f ms, cpu %.1f ms (%.1f MB)\n", writeMs, writeCpuMs, double(written.size()) / 1e6);
        std::printf("total: %.1f ms, cpu %.1f ms\n", readMs + writeMs, readCpuMs + writeCpuMs);
    } catch (const CullError &error) {
        return failure(error.message());
    }
    return 0;
}
