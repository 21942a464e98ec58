#pragma once

#include "model/Topic.h"
#include "model/WeddingMoment.h"
#include "model/WeddingSection.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <set>

// How wedding moments meet topics, paths and sections. Pure functions over values; the tables are
// built once on first use and only read afterwards, so any thread may call them at any time.

// The topic a moment stands for: the topic with the moment's stored text (`action` for `pickup`).
Topic momentTopic(WeddingMoment moment);

// The moments a section groups, in moment order. Every moment belongs to exactly one section.
const QList<WeddingMoment> &moments(WeddingSection section);

namespace WeddingMoments {

// The order that decides whenever one moment must be chosen among several.
const QList<WeddingMoment> &identificationOrder();

// The moment topic named by a photo's path (its id, components joined by "/"): the file name outranks
// its folders, a deeper folder a shallower one, and within one component the identification order
// decides. Keywords are matched as plain substrings of the lower-cased component. At most one member.
std::set<Topic> namedTopics(const QString &path);

// The same, with what the folders asked about so far name kept in `folders` (by lower-cased folder
// path), for a run over many photos of the same folders: only the file name is searched again.
std::set<Topic> namedTopics(const QString &path, QHash<QString, std::set<Topic>> &folders);

// Every moment whose topic is among `topics`, in identification order; none when the topics mark the
// photo as behind the scenes (`backstage`).
QList<WeddingMoment> confirmed(const QList<Topic> &topics);

// The first moment in identification order whose topic is among `topics` (`backstage` does not
// suppress it).
std::optional<WeddingMoment> fromTags(const QList<Topic> &topics);

} // namespace WeddingMoments
