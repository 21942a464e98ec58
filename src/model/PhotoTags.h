#pragma once

#include "model/PathTopics.h"
#include "model/Topic.h"

#include <QList>
#include <QtGlobal>

#include <optional>

struct Photo;
struct WeddingJob;

// The topics of one photo as the whole program sees them, in `Topics::tags()` order, each once and never
// `untagged`. A photo with a manual entry (the photographer's topic list, even an empty one) keeps that
// list apart from the decor split, the still-life override and `pet`; otherwise the scan's topics are
// joined by what the folder and file names say, for weddings by the moments the names and the
// photographer's moment anchors give, and, for a photo scanned before topics were stored, by the number
// of faces. Decor becomes "with people" or "empty"; a wedding photo without faces shows wedding details
// rather than the ceremony; dogs and cats are also pets.
//
// Pure; any thread may call it on its own copies. Recomputed on each call.
QList<Topic> tags(const WeddingJob &job, const Photo &photo);

// The same with the topics the photo's path names already worked out (`pathTopics` of the job's type and
// the photo's path), for runs that ask for the tags of many photos.
QList<Topic> tags(const WeddingJob &job, const Photo &photo, const PathTopics &named);

// The topic a number of faces stands for: `solo` for one, `couple` for two, `group` for three or more,
// none without faces.
std::optional<Topic> peopleTopic(qsizetype faceCount);
