#pragma once

#include <QString>

#include <stdexcept>
#include <system_error>

// A failure of the file system (listing a folder, reading a file's status, copying, writing) passed on
// to the photographer. Its message is the one sentence of `systemErrorSentence`: the file as the
// caller names it and the reason. Thrown beside `CullError`, whose messages are the program's own; a
// caller shows either message the same way.
class FileSystemError : public std::runtime_error {
public:
    FileSystemError(const QString &name, const std::error_code &error);
    FileSystemError(const QString &name, int errorNumber);

    const QString &message() const noexcept { return m_message; }
    const std::error_code &code() const noexcept { return m_code; }

private:
    QString m_message;
    std::error_code m_code;
};
