#pragma once

#include "delivery/XMPDescription.h"
#include "model/CullError.h"
#include "model/FileSystemError.h"

#include <QString>

#include <optional>

namespace Delivery {

// Runs one step of a delivery that must not end the run, and returns the message of the error it threw
// (the program's own, a file system's or an XMP parser's), or none when it succeeded.
template <class Step> std::optional<QString> fileFailure(Step &&step)
{
    try {
        step();
        return std::nullopt;
    } catch (const CullError &error) {
        return error.message();
    } catch (const FileSystemError &error) {
        return error.message();
    } catch (const ExportXMP::XMLParseError &error) {
        return error.message();
    }
}

} // namespace Delivery
