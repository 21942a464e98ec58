#pragma once

#include "library/ProjectIntake.h"
#include "library/ProjectSummary.h"

#include <QList>
#include <QUrl>
#include <QUuid>

// A prepared import waiting for the photographer's confirmation, as the import confirmation sheet shows
// it. Each preview has a new id, and confirming acts only on the preview currently published.
//
// Thread contract: a plain value.
struct ImportPreview {
    QUuid id = QUuid::createUuid();
    QList<QUrl> urls; // the chosen locations, in the order given
    bool splitParent = false; // one project per first-level subfolder
    bool portraitLooks = false; // one portrait client with several looks
    ProjectIntake::Prepared prepared; // the new drafts (with their type's rules), every id, the warnings
    QList<ProjectSummary> items; // one row per id of `prepared`, in that order
    bool canSplit = false; // whether splitting into subfolders is possible

    bool operator==(const ImportPreview &) const = default;
};
