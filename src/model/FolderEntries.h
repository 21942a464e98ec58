#pragma once

#include <QStringList>

#include <optional>

// The names of a folder's entries, one level, hidden ones included, without "." and "..", in the order
// the file system gives them. Nothing when the folder can't be opened or read (errno tells why).
//
// Thread contract: no shared state; any thread.
std::optional<QStringList> folderEntries(const QString &folder);
// The same for a folder the caller holds open; its descriptor stays open and unchanged.
std::optional<QStringList> folderEntries(int folder);
