#pragma once

#include "model/GalleryStatus.h"
#include "model/Topic.h"
#include "model/WeddingJob.h"

#include <QHash>
#include <QList>
#include <QString>

// The rows of the menu that tells what became of the job's rules note, top to bottom, in three blocks:
// the recognised requirements as the note reader restates them, one row per preferred subject with how
// many photos carry it and how many of those are kept, and the lines kept only as remarks (shown after a
// divider). Counts are plain decimal digits.
struct NoteResultRows {
    QList<QString> actions;
    QList<QString> topics; // "{T} · 识别 F 张 · 保留 K 张", or "本单未识别到{T}" when no photo carries T
    QList<QString> notes; // "仅作备注 · " + the line; equal lines each have their row

    bool operator==(const NoteResultRows &) const = default;
};

// The note of `job` read for its shooting type (a wedding when it has none); the subjects it prefers in
// `Topics::tags()` order, counted over `tagsByID` and `statusByID` (photo id to its topics and its
// gallery status). Pure.
NoteResultRows noteResultRows(const WeddingJob &job, const QHash<QString, QList<Topic>> &tagsByID,
    const QHash<QString, GalleryStatus> &statusByID);
