/*
 * Keeps the message twice, as UTF-8 for what() and as QString.
 */
#include "model/CullError.h"

CullError::CullError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}
