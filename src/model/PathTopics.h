#pragma once

#include "model/ShootingType.h"
#include "model/Topic.h"

#include <QHash>
#include <QList>
#include <QString>

#include <set>

struct Photo;

// What a photo's path names, apart from the picture: the wedding moment its folder and file names give
// (`WeddingMoments::namedTopics`) and the subjects the job's shooting type reads in them
// (`namedSubjects`). Both are keyword searches over the lower-cased path that depend on nothing else, so
// a run over a whole job (the proposal engine) works them out once per photo and hands the same value to
// every query that needs them, instead of searching the path again on each call.
//
// Thread contract: plain values and pure functions; any thread.
struct PathTopics {
    std::set<Topic> moment; // at most one moment topic
    std::set<Topic> subjects;

    bool operator==(const PathTopics &) const = default;
};

// The topics `path` names under `type`.
PathTopics pathTopics(ShootingType type, const QString &path);

// The topics the path of each photo names under `type`, keyed by path (a path listed twice once).
QHash<QString, PathTopics> pathTopicsByID(ShootingType type, const QList<Photo> &photos);
