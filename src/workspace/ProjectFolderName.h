#pragma once

#include <QString>
#include <QUrl>

// A project's folder name as the controller shows it: the last non-empty component of its root (roots
// are folder URLs ending in "/"), or the root's whole path when it has none ("/").
//
// Thread contract: pure.
QString projectFolderName(const QUrl &root);
