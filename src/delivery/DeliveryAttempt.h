#pragma once

#include <QString>
#include <QUrl>

#include <map>

namespace Delivery {

// The record of one delivery run, kept by the workspace between a run with failures and its retry,
// which resumes in the same folder. Keys of `hashes` and `failures` are source paths (an original's or a
// copied sidecar's path relative to the project folder).
struct Attempt {
    QUrl location; // the final delivery folder
    std::map<QString, QString> hashes; // verified copies: digest text, or "size:N" after a fast copy
    std::map<QString, QString> failures; // files not delivered: the error's message
    // Problems that did not stop a delivery: a colour label, keyed by the source path; an XMP sidecar,
    // keyed by the photo id and " · XMP".
    std::map<QString, QString> warnings;

    bool operator==(const Attempt &) const = default;
};

} // namespace Delivery
