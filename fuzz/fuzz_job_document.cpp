// The job document reader over arbitrary bytes: any input is a job or a thrown error, never a crash.
#include "model/WeddingJob.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const WeddingJob job = readJobDocument(bytes);
        // A document that reads must write again.
        (void)writeJobDocument(job);
    } catch (const std::exception &) {
    }
    return 0;
}
