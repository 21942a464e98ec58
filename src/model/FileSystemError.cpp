/*
 * Builds the sentence once for the base class, then copies it from `what()`, so both texts agree;
 * an errno is first wrapped in the generic category.
 */
#include "model/FileSystemError.h"

#include "model/SystemError.h"

FileSystemError::FileSystemError(const QString &name, const std::error_code &error)
    : std::runtime_error(systemErrorSentence(name, error).toStdString())
    , m_message(QString::fromUtf8(what()))
    , m_code(error)
{
}

FileSystemError::FileSystemError(const QString &name, int errorNumber)
    : FileSystemError(name, std::error_code(errorNumber, std::generic_category()))
{
}
