/*
 * Acquires a process-wide semaphore on construction for buffers above the threshold; m_held makes
 * the destructor release only what was acquired.
 */
#include "imaging/LargeDecodePermit.h"

std::counting_semaphore<1> &LargeDecodePermit::semaphore()
{
    static std::counting_semaphore<1> permit(1);
    return permit;
}

LargeDecodePermit::LargeDecodePermit(qint64 bufferBytes)
    : m_held(bufferBytes > thresholdBytes)
{
    if (m_held)
        semaphore().acquire();
}

LargeDecodePermit::~LargeDecodePermit()
{
    if (m_held)
        semaphore().release();
}
