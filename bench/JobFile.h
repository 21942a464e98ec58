#pragma once

#include "model/CullError.h"
#include "model/WeddingJob.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <optional>

// The job document a benchmark works on, read from `path`; nothing, after the reason is printed on
// standard error, when the file can't be opened or the document can't be read.
inline std::optional<WeddingJob> readJobFile(const QString &path)
{
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(input.errorString()));
        return std::nullopt;
    }
    try {
        return readJobDocument(input.readAll());
    } catch (const CullError &error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
        return std::nullopt;
    }
}
