#pragma once

#include "model/Photo.h"
#include "model/Rules.h"
#include "model/ShootingType.h"
#include "model/Topic.h"
#include "model/WeddingJob.h"
#include "shell/Presentations.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The decisions the work area's sheet host takes itself, as functions over values: what the rules editor
// goes back to when the rescreen sheet closes, how the topic editor's choice is applied, and which photos
// the zoom view pages through and what its closing selects.
namespace SheetHostRules {

// The editing copies of the open project's rules and type.
struct RulesDraft {
    Rules rules;
    ShootingType type = ShootingType::general;

    bool operator==(const RulesDraft &) const = default;
};

// After the rescreen sheet closes, however: default rules and `general` with no project open; otherwise
// the job's rules, reading their note as text (`usesNote` false) when there is one, and its type
// (`wedding` when it has none). Edits made in the sheet and not applied are so discarded.
RulesDraft rescreenReset(const std::optional<WeddingJob> &job);

// The topic editor's choice for a session: tag its photos with the topics, replacing the theme topics of
// a single photo, adding them to each of several.
struct TopicCommit {
    QSet<QString> ids;
    QSet<Topic> topics;
    bool replace = false;

    bool operator==(const TopicCommit &) const = default;
};
TopicCommit topicCommit(const TagSession &session, const QSet<Topic> &chosen);

// What the zoom view opens on: the readable photos of the gallery in its order, starting at the photo
// asked for; that photo alone when the gallery does not show it (hidden by a filter, unreadable).
struct ZoomList {
    QList<QString> ids;
    int start = 0;
    bool fromGallery = false; // the gallery's list, not the photo alone

    bool operator==(const ZoomList &) const = default;
};
ZoomList zoomList(
    const QList<QString> &galleryIDs, const QHash<QString, Photo> &photos, const QString &photoID);

// What closing the zoom view on `closedID` selects, given the gallery's list at that time: the photo
// marked and anchored, and a scroll to it when it is not the photo opened. Nothing when the view showed
// the photo alone or the photo has left the gallery meanwhile.
struct ZoomClose {
    QSet<QString> marked;
    QString anchor;
    std::optional<QString> scrollTarget;

    bool operator==(const ZoomClose &) const = default;
};
std::optional<ZoomClose> zoomClose(
    const ZoomList &list, const QString &openedID, const QString &closedID, const QList<QString> &galleryNow);

} // namespace SheetHostRules
