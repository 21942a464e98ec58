#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The data root folder, under which the program keeps everything it writes for itself (the project
// library, the scan previews of each project, feedback copies).
//
// Thread contract: `root` is a pure computation over the process environment, recomputed on every call
// and never cached; it may be called from any thread. It touches no file: it neither creates nor checks
// the folder, so every writer creates the folders it needs below it.
namespace Workspace {

// The folder named by the environment variable LUMARETH_WORKSPACE whenever the variable is set (its value
// used unchanged: not trimmed or expanded; a relative path, the empty one included, resolves against the
// current working directory); otherwise "Lumareth" in the user's data folder. Always a file URL of a
// directory, ending in "/".
QUrl root();

// The folder named by LUMARETH_WORKSPACE, resolved as `root` resolves it, or nothing when the variable is
// not set. Everything else the variable moves (the disk preview cache) takes its base folder from here.
std::optional<QString> environmentFolder();

} // namespace Workspace
