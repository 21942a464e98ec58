#pragma once

// What the benchmarks that report memory share: this process's resident set now and at its peak.

#include <QByteArray>
#include <QFile>
#include <QList>

struct ProcessMemory {
    double residentMiB = 0; // VmRSS
    double peakMiB = 0; // VmHWM
};

// Read from /proc/self/status; zero where it can't be read.
inline ProcessMemory processMemory()
{
    ProcessMemory memory;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0] == "VmRSS:")
            memory.residentMiB = fields[1].toDouble() / 1024;
        if (fields.size() >= 2 && fields[0] == "VmHWM:")
            memory.peakMiB = fields[1].toDouble() / 1024;
    }
    return memory;
}
