#pragma once

#include <QString>

#include <system_error>

// A file-system failure as a sentence the photographer can read: the file or folder as the caller
// names it, a full-width colon, then the reason in Chinese for the common cases (no permission, disk
// full, read-only location, missing file, input/output error) or the system's own text otherwise.
// Never a raw "filesystem error: ..." from the standard library.
//
// Thread contract: pure, safe from any thread.
QString systemErrorSentence(const QString &name, const std::error_code &error);
QString systemErrorSentence(const QString &name, int errorNumber);
