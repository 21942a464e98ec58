#pragma once

#include <QString>
#include <QUrl>

#include <map>

namespace Delivery {

// The record of one delivery run, kept by the workspace controller between a run and its retry. The
// maps are keyed by a file's source path (its path relative to the project folder); a sidecar warning is
// keyed by the photo id followed by " · XMP".
struct Attempt {
    QUrl location; // the final delivery folder, fixed when the attempt is created
    std::map<QString, QString> hashes; // per verified copy: its digest, or "size:" and the byte count
    std::map<QString, QString> failures; // per failed copy: the failure's description
    std::map<QString, QString> warnings; // problems that did not stop a file from being delivered

    bool operator==(const Attempt &) const = default;
};

} // namespace Delivery
