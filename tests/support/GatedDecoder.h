#pragma once

#include "imaging/PreviewRender.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>

// A decoder for the preview caches that reads no file: each call answers a new small picture (told apart
// by its cacheKey), or nothing for the files set to fail. While the gate is held, calls wait inside the
// decoder until their file is let through, so a test can keep renders running; the decoder counts how
// many run at once. Thread-safe.
class GatedDecoder {
public:
    struct Call {
        QString file;
        int maxSize = 0;
        qint64 picture = 0; // cacheKey of the answer, 0 for nothing
    };

    // The decoding function; it refers to this object, which must outlive every render.
    PreviewRender::Decode function();

    void hold(); // later calls wait at the gate
    void release(const QString &file); // lets that file's calls through, now and later
    void releaseAll(); // opens the gate for good
    void fail(const QString &file);

    QList<Call> calls() const;
    QSet<QString> files() const; // the files of the calls made so far
    int inside() const; // calls inside the decoder now, waiting or not
    // The most calls inside at once among those whose long side `counts`.
    int peak(const std::function<bool(int maxSize)> &counts) const;

private:
    std::optional<QImage> decode(const QString &file, int maxSize);

    mutable std::mutex m_mutex;
    std::condition_variable m_gate;
    bool m_held = false;
    QSet<QString> m_released;
    QSet<QString> m_failing;
    QList<Call> m_calls;
    QList<std::pair<int, int>> m_events; // (long side, +1 entering or -1 leaving), in order
};
