#pragma once

#include "model/FinderColor.h"
#include "model/GalleryStatus.h"
#include "model/Proposal.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

struct Photo;
struct WeddingJob;

// Where a photo stands in the review: its status, its stars, and what the last proposal says about why
// it is there. `id` is a photo id; `plan` maps photo ids to the engine's proposals (the job's stored
// plan or a fresh one). Pure functions over values; any thread may call them on its own copies.

// `keep`, `exclude` or `review`: an unreadable photo is excluded whatever was decided; otherwise the
// photographer's decision, then the proposal (alternates and technical problems are excluded); a photo
// with neither is excluded. Stars, colours and deferred reviews play no part.
GalleryStatus galleryStatus(
    const WeddingJob &job, const QString &id, const std::map<QString, Proposal> &plan);
// The same for a photo record of the job, without looking the photo up: what queries over every photo
// of a job call to stay linear.
GalleryStatus galleryStatus(
    const WeddingJob &job, const Photo &photo, const std::map<QString, Proposal> &plan);

// Whether the photographer excluded the photo or sent it to review: such a photo never stands in for
// another.
bool setAsideByPhotographer(const WeddingJob &job, const QString &id);

// Stars from 0 to 5: the stored rating clamped to that range (a stored 0 outranks the older star
// mark), else 1 for a starred photo, else 0.
int rating(const WeddingJob &job, const QString &id);

// The photo's colour label, none without one.
std::optional<FinderColor> colorOf(const WeddingJob &job, const QString &id);

// The photos the photo stands in for: the plan's list as stored while the photographer has replaced
// nothing; otherwise the photos the photographer replaced by it together with the plan's list, each
// once, in plain text order.
QList<QString> replacedPhotos(
    const WeddingJob &job, const QString &id, const std::map<QString, Proposal> &plan);

// How the photo's verdict came about: "摄影师决定", "无自动记录", "替代入选", "覆盖补位", "自动建议"
// or "对照备选".
QString origin(const WeddingJob &job, const QString &id, const std::map<QString, Proposal> &plan);
