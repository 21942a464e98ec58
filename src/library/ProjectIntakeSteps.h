#pragma once

// The steps of preparing an import, shared by its own files; nothing else includes this header.
//
// Paths here are absolute local paths, cleaned: no trailing "/" (except the file-system root "/"), no
// "." or ".." components.

#include "library/ProjectIntake.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ProjectIntake {

// ---- Paths ----

// The cleaned local path of a file URL.
QString pathOf(const QUrl &url);
// The URL of a folder as every job root is written: a directory URL ending in "/".
QUrl folderUrl(const QString &path);
// The folder's or file's name: its last non-empty component ("" for "/").
QString nameOf(const QString &path);
// The folder holding a path; "/" for "/" itself.
QString parentOf(const QString &path);
// The folder's path followed by "/", the text a path inside it begins with ("/" for "/").
QString prefixOf(const QString &folder);
// The deepest folder that holds every path, starting from the first path's parent; "/" at the least.
QString commonFolder(const QStringList &paths);

// ---- Drafts ----

// The originals of a folder through the listing service. A file-system failure is passed on as a
// CullError sentence naming what could not be read; the listing's own CullError passes unchanged.
QList<InputPhoto> list(const Services &services, const QString &folder, bool recursive);

// A new draft: root `root`, the inputs as given, `recursive` and `folderImport` set to `folder`, default
// rules, and the type suggested from at most nine evenly spaced inputs (a type that can't be chosen
// becomes `general`).
WeddingJob project(
    const QString &root, const QList<InputPhoto> &inputs, bool folder, const Services &services);

// One draft of the chosen photo files (paths of the locations), rooted at their deepest common folder.
Prepared individualFiles(const QStringList &locations, const Services &services);

// One portrait project with a look per folder (paths, in the order prepare made them).
Prepared prepareLooks(const QStringList &looks, const Progress &progress, const Services &services);

} // namespace ProjectIntake
