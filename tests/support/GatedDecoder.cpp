/*
 * Stands in for the preview decoder, recording calls and holding them until a test lets them
 * through. `decode` logs its call and a +1, waits at the gate, logs a -1, then fails or returns a
 * small picture. One mutex guards the recorded state, so a test can steer the gate while decodes
 * wait on other threads.
 */
#include "GatedDecoder.h"

#include <algorithm>

PreviewRender::Decode GatedDecoder::function()
{
    return [this](const QString &file, int maxSize) { return decode(file, maxSize); };
}

void GatedDecoder::hold()
{
    const std::lock_guard lock(m_mutex);
    m_held = true;
}

void GatedDecoder::release(const QString &file)
{
    const std::lock_guard lock(m_mutex);
    // Stays in the set, so a release before the call, or before a later hold, still lets the file
    // pass.
    m_released.insert(file);
    m_gate.notify_all();
}

void GatedDecoder::releaseAll()
{
    const std::lock_guard lock(m_mutex);
    m_held = false;
    m_gate.notify_all();
}

void GatedDecoder::fail(const QString &file)
{
    const std::lock_guard lock(m_mutex);
    m_failing.insert(file);
}

QList<GatedDecoder::Call> GatedDecoder::calls() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

QSet<QString> GatedDecoder::files() const
{
    QSet<QString> files;
    for (const Call &call : calls())
        files.insert(call.file);
    return files;
}

int GatedDecoder::inside() const
{
    const std::lock_guard lock(m_mutex);
    int count = 0;
    for (const auto &[size, step] : m_events)
        count += step;
    return count;
}

int GatedDecoder::peak(const std::function<bool(int maxSize)> &counts) const
{
    const std::lock_guard lock(m_mutex);
    int now = 0, most = 0;
    for (const auto &[size, step] : m_events) {
        // Steps +1, +1, -1, +1 give 1, 2, 1, 2, so the peak is 2.
        if (counts(size))
            most = std::max(most, now += step);
    }
    return most;
}

std::optional<QImage> GatedDecoder::decode(const QString &file, int maxSize)
{
    std::unique_lock lock(m_mutex);
    const qsizetype index = m_calls.size();
    m_calls.append({ file, maxSize, 0 });
    m_events.append({ maxSize, +1 });
    m_gate.wait(lock, [&] { return !m_held || m_released.contains(file); });
    m_events.append({ maxSize, -1 });
    if (m_failing.contains(file))
        return std::nullopt;
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(qRgb(int(index * 40 % 256), 120, 200));
    // By index, as calls arriving during the wait may have moved the list's storage.
    m_calls[index].picture = picture.cacheKey();
    return picture;
}
