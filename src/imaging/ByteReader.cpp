/*
 * Lookups and searches get their bytes through `from`, which serves memory directly and a device
 * through one window that `load` refills on demand. The searches step through the data in
 * overlapping pieces, while `bytes` copies a range without touching the window. A window read that
 * comes back short lowers the stored size, so later calls see the earlier end.
 */
#include "imaging/ByteReader.h"

#include <algorithm>

namespace {

// The longest pattern the searches take.
[[maybe_unused]] constexpr qint64 longestPattern = 16;

} // namespace

ByteReader::ByteReader(QByteArrayView data)
    : m_memory(data)
    , m_size(data.size())
{
}

ByteReader::ByteReader(QIODevice &device, qint64 size)
    : m_device(&device)
    , m_size(std::max<qint64>(size, 0))
{
}

// Needs a device and an offset below `m_size`, which `from` checks first. Refilling the window
// invalidates views handed out earlier.
void ByteReader::load(qint64 offset)
{
    const qint64 wanted = std::min(windowSize, m_size - offset);
    m_windowStart = offset;
    m_window.resize(qsizetype(wanted));
    // Stays -1 when the seek fails, which is then handled like a failed read: the window becomes
    // empty and the data ends at `offset`.
    qint64 got = -1;
    if (m_device->seek(offset))
        got = m_device->read(m_window.data(), wanted);
    if (got < wanted) {
        // The file is shorter than it was, or its volume is gone: the data ends here.
        m_window.resize(qsizetype(std::max<qint64>(got, 0)));
        m_size = offset + m_window.size();
    }
}

QByteArrayView ByteReader::from(qint64 offset, qint64 wanted)
{
    if (offset < 0 || offset >= m_size)
        return {};
    if (!m_device)
        return m_memory.sliced(qsizetype(offset));
    const qint64 windowEnd = m_windowStart + m_window.size();
    // Near the end fewer bytes are enough: with 1000 bytes in all, offset 998 and 16 wanted, a
    // window holding the last 2 counts as a hit.
    const bool held = offset >= m_windowStart
        && windowEnd - offset >= std::max<qint64>(1, std::min(wanted, m_size - offset));
    if (!held)
        load(offset);
    // A short read in `load` may have left nothing at this offset.
    if (offset >= m_windowStart + m_window.size())
        return {};
    return QByteArrayView(m_window).sliced(qsizetype(offset - m_windowStart));
}

std::optional<quint8> ByteReader::at(qint64 offset)
{
    const QByteArrayView data = from(offset, 1);
    if (data.isEmpty())
        return std::nullopt;
    return quint8(data.front());
}

qint64 ByteReader::indexOf(QByteArrayView pattern, qint64 at)
{
    Q_ASSERT(!pattern.isEmpty() && pattern.size() <= longestPattern);
    at = std::max<qint64>(at, 0);
    // `m_size` is read afresh on each pass because `from` can lower it.
    while (at + pattern.size() <= m_size) {
        const QByteArrayView data = from(at, pattern.size());
        if (data.size() < pattern.size())
            return -1;
        const qsizetype found = data.indexOf(pattern);
        if (found >= 0)
            return at + found;
        // The next window overlaps this one by the pattern's length less one byte.
        at += data.size() - (pattern.size() - 1);
    }
    return -1;
}

qint64 ByteReader::lastIndexOf(QByteArrayView pattern, qint64 at, qint64 lowest)
{
    Q_ASSERT(!pattern.isEmpty() && pattern.size() <= longestPattern);
    lowest = std::max<qint64>(lowest, 0);
    // For a pattern longer than the data this goes negative, so the loop doesn't run.
    at = std::min(at, m_size - pattern.size());
    while (at >= lowest) {
        // A window that ends with the last candidate's last byte.
        const qint64 start = std::max(lowest, at + pattern.size() - windowSize);
        const QByteArrayView data = from(start, at + pattern.size() - start);
        // `from` may return more than was asked for; cutting the view here keeps out matches that
        // start after `at`.
        const qint64 length = std::min<qint64>(data.size(), at + pattern.size() - start);
        if (length < pattern.size())
            return -1;
        const qsizetype found = data.first(qsizetype(length)).lastIndexOf(pattern);
        if (found >= 0)
            return start + found;
        if (start == lowest)
            return -1;
        // Candidates from `start` on are ruled out. For a 3-byte pattern and `start` 1000, the
        // next window ends at byte 1001, so a match across the edge is still found.
        at = start - 1;
    }
    return -1;
}

std::optional<QByteArray> ByteReader::bytes(qint64 offset, qint64 length)
{
    // Subtracting from the size avoids the overflow that `offset + length` could cause.
    if (offset < 0 || length < 0 || length > m_size - offset)
        return std::nullopt;
    if (!m_device)
        return m_memory.sliced(qsizetype(offset), qsizetype(length)).toByteArray();
    // Reads straight from the device, so `length` may exceed the window size. Moving the device's
    // position is harmless because `load` seeks before it reads.
    QByteArray copy(qsizetype(length), Qt::Uninitialized);
    if (!m_device->seek(offset) || m_device->read(copy.data(), length) != length)
        return std::nullopt;
    return copy;
}
