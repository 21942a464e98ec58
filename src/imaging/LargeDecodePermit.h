#pragma once

#include <QtGlobal>

#include <semaphore>

// Decodes that hold a large buffer for the whole picture run one at a time in the whole process, so
// that several scan workers, preview renders and studio workers meeting such pictures together hold one
// buffer between them, not one each. A decode needs the permit when its buffer exceeds 256 MiB: a
// JPEG's coefficient buffer (JpegCoefficientBuffer), or the full frame of a picture of another type,
// which its decoder holds whole whatever size is asked for.
//
// The permit is held around the decoder's call alone: never while its holder waits on a queue, a lock or
// the window's thread. A caller that also needs the group-eye permit (Intake::highResolutionDecode) takes
// that one first and this one second, never the other way round, so that the two never wait on each
// other.
//
// Thread contract: any thread; one object per decode, destroyed on the thread that made it.
class LargeDecodePermit {
public:
    static constexpr qint64 thresholdBytes = qint64(256) << 20;

    // The process-wide single permit, created on first use.
    static std::counting_semaphore<1> &semaphore();

    // Waits for the permit and holds it until destroyed when `bufferBytes` exceeds the threshold;
    // otherwise holds nothing.
    explicit LargeDecodePermit(qint64 bufferBytes);
    ~LargeDecodePermit();
    LargeDecodePermit(const LargeDecodePermit &) = delete;
    LargeDecodePermit &operator=(const LargeDecodePermit &) = delete;

private:
    bool m_held = false;
};
