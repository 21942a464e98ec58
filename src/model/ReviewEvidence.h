#pragma once

#include "model/Face.h"
#include "model/GalleryStatus.h"
#include "model/Photo.h"
#include "model/Proposal.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// What the side-by-side comparison of a photo awaiting review shows with it: the photos to compare it
// with, best first (at most 12 ids), and the face to zoom on, absent when no face is suspect. Held at
// run time only; the job does not store it. A plain value.
//
// Both functions are pure and total; any thread may call them at the same time on its own copies.
struct ReviewEvidence {
    QList<QString> queue;
    std::optional<Face> eye;

    bool operator==(const ReviewEvidence &) const = default;

    // The face whose eyes the photo's proposal doubts, when it names the `eyes` issue: among the faces
    // at least 0.58 of the widest face's width (and never below 0.04), or among the photo's `priority`
    // faces, one that reads closed or whose eyes are covered; a priority face first, else the widest
    // (the first of equal widths). Without one, the faces the reason names by position from the left
    // ("请核对画面从左数第2、4位的眼睛") that measure closed but are too small or too unclear to judge;
    // positions that are not whole numbers from 1 to the number of faces are ignored.
    static std::optional<Face> suspectFace(
        const Photo &photo, const std::optional<Proposal> &proposal, const QList<Face> &priority);

    // The ids of up to 12 photos to compare `photo` with, best first. Only photos of the same camera,
    // folder and frame direction count: photos of `related` (sharing a burst, run or similar group with
    // it, as the caller collects them) within 20 s, others within 4 s and only when the `eye` face is
    // found in them, the camera is known and the frames resemble each other closely. Photos without a
    // capture date come only from `related`. Ranked by whether the eye face was found (8 when not) and
    // reads open (4 when not), whether `statuses` keeps the photo (2 when not) and whether it is related
    // (1 when not), then by time apart and by id. `photos` is the whole job by id.
    static QList<QString> candidates(const Photo &photo, const std::optional<Face> &eye,
        const QSet<QString> &related, const QHash<QString, Photo> &photos,
        const QHash<QString, GalleryStatus> &statuses);
};
