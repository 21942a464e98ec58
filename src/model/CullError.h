#pragma once

#include <QString>

#include <stdexcept>

// The program's one general error: a single case carrying a finished, user-facing Chinese message.
class CullError : public std::runtime_error {
public:
    explicit CullError(const QString &message);

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
