#pragma once

#include <QString>

#include <exception>

// The user-facing description of a caught failure, as the controller shows it after its heading lines:
// the finished sentence of the program's own errors (CullError and the errors built on it,
// FileSystemError), the text of any other standard exception, and a general sentence for anything else.
//
// Thread contract: pure; any thread.
QString errorDescription(const std::exception_ptr &failure);
