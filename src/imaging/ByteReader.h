#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <optional>

// Random access to the bytes of a file or of memory. A file is read with ordinary reads through a
// bounded window and is never memory-mapped: a mapped file that shrinks, or whose network volume
// drops, kills the process with SIGBUS, where a read merely comes back short. A short read ends the
// data there, as if the file were that long.
//
// Thread contract: one reader per thread; it owns its window, the device is the caller's.
class ByteReader {
public:
    // Bytes in memory, which must outlive the reader.
    explicit ByteReader(QByteArrayView data);
    // An open, random-access device holding `size` bytes, read at most windowSize bytes at a time.
    ByteReader(QIODevice &device, qint64 size);

    static constexpr qint64 windowSize = 256 * 1024;

    // The length of the data, shortened by a read that came back short.
    qint64 size() const { return m_size; }

    // The byte at `offset`; nothing past the end.
    std::optional<quint8> at(qint64 offset);
    // The first occurrence of `pattern` (at most 16 bytes) at or after `from`; -1 when there is none.
    qint64 indexOf(QByteArrayView pattern, qint64 from);
    // The last occurrence of `pattern` (at most 16 bytes) starting within [lowest, from]; -1 when
    // there is none.
    qint64 lastIndexOf(QByteArrayView pattern, qint64 from, qint64 lowest);
    // A copy of `length` bytes at `offset`; nothing when they reach past the end.
    std::optional<QByteArray> bytes(qint64 offset, qint64 length);

private:
    // The data from `offset` to the end of the window that holds it, at least `wanted` bytes (at most
    // windowSize) unless the data ends sooner; a new window is read when needed. Empty past the end.
    QByteArrayView from(qint64 offset, qint64 wanted);
    void load(qint64 offset);

    QIODevice *m_device = nullptr;
    QByteArrayView m_memory;
    qint64 m_size = 0;
    QByteArray m_window;
    qint64 m_windowStart = 0;
};
