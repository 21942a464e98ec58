/*
 * Turns the gallery's counts and the filters in force into the rows of the sidebar's facet lists.
 * sidebarFacets() fills one SidebarFacets from its arguments alone, apart from the locale used in
 * the scope line. Values of an enumeration go through enumEntries(); formats, look folders and
 * people have their own builders because their keys come from the counts or the job. Rows are
 * marked active by comparing them with the filter, so an unset filter marks none of the values.
 */
#include "pages/SidebarFacets.h"

#include "imaging/RawPhotos.h"
#include "model/FilePath.h"
#include "model/PlainTextOrder.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

template <class Key> int countOf(const std::map<Key, int> &counts, const Key &key)
{
    // A value missing from the map counts as 0; find() is used because operator[] would insert it
    // and does not work on a const map.
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

// The entries of an enumeration's values, in `order`, listed while counted or in force.
template <class E>
QList<FacetEntry> enumEntries(const QList<E> &order, const std::map<E, int> &counts,
    const std::optional<E> &filter, const std::function<QString(E)> &title, const QString &namePrefix = {})
{
    QList<FacetEntry> entries;
    for (const E value : order) {
        // With a count of 3 for A, none for B and C, and B as the filter, the rows are A (3,
        // inactive) and B (0, active); C is left out.
        const int count = countOf(counts, value);
        const bool active = filter == value;
        if (count < 1 && !active)
            continue;
        const QString text = rawValue(value);
        entries.append(
            { text, title(value), count, active, namePrefix.isEmpty() ? QString() : namePrefix + text });
    }
    return entries;
}

QString formatTitle(const QString &key)
{
    // The key is lowered for the lookup only; the title and the row's value keep its own case.
    if (RawPhotos::extensions().contains(key.toLower()))
        return QStringLiteral("RAW · ") + key;
    return key;
}

QList<FacetEntry> formatEntries(const FacetCounts &counts, const std::optional<QString> &filter)
{
    QList<QString> keys;
    for (const auto &[key, count] : counts.formats)
        keys.append(key);
    // A filter whose format is not counted still needs its row. It is added before the sort, so it
    // lands in its place in the order, and only when missing, so no key appears twice.
    if (filter && !counts.formats.contains(*filter))
        keys.append(*filter);
    std::sort(keys.begin(), keys.end(), plainTextLess);
    QList<FacetEntry> entries;
    for (const QString &key : std::as_const(keys))
        entries.append({ key, formatTitle(key), countOf(counts.formats, key), filter == key,
            QStringLiteral("format-") + key });
    return entries;
}

QList<FacetEntry> lookEntries(
    const QList<QString> &folders, const FacetCounts &counts, const std::optional<QString> &filter)
{
    QList<FacetEntry> entries;
    // Skipping repeated paths keeps the job's folder order, with each path at its first position.
    QSet<QString> listed;
    for (const QString &path : folders) {
        if (listed.contains(path))
            continue;
        listed.insert(path);
        const int count = countOf(counts.looks, path);
        const bool active = filter == path;
        // The full path is the value and only its last part is the title, so "/a/x" and "/b/x"
        // both read "x" but filter separately.
        if (count > 0 || active)
            entries.append({ path, FilePath::lastComponent(path), count, active, {} });
    }
    return entries;
}

PeopleFacets peopleEntries(
    const QList<PeopleGroup> &groups, const FacetCounts &counts, const GalleryFilterKey &filters)
{
    PeopleFacets people;
    QSet<QUuid> listed;
    for (const PeopleGroup &group : groups) {
        if (listed.contains(group.id))
            continue;
        listed.insert(group.id);
        const int count = countOf(counts.people, group.id);
        const bool active = filters.person == group.id;
        if (count > 0 || active)
            people.groups.append({ group.id.toString(QUuid::WithoutBraces), group.name, count, active, {} });
    }
    // This row is filled in even at a count of 0, and its active state comes from a flag of its
    // own, not from the person filter.
    people.unassigned = { {}, QStringLiteral("人物待确认"), counts.unassigned, filters.unassigned, {} };
    return people;
}

} // namespace

SidebarFacets sidebarFacets(const FacetCounts &counts, const GalleryFilterKey &filters,
    const std::optional<WeddingJob> &job, const QList<Topic> &themes)
{
    SidebarFacets facets;
    facets.issues = enumEntries<TechnicalIssue>(
        allCases<TechnicalIssue>(), counts.issues, filters.issue,
        [](TechnicalIssue issue) { return displayName(issue); }, QStringLiteral("issue-"));
    // An "all" row stands for the absence of a filter: its value is empty, and it is active
    // exactly when no format is set.
    facets.allFormats = { {}, QStringLiteral("全部格式"), counts.allFormats, !filters.format,
        QStringLiteral("format-all") };
    facets.formats = formatEntries(counts, filters.format);
    facets.directions = enumEntries<FrameDirection>(allCases<FrameDirection>(), counts.directions,
        filters.direction, [](FrameDirection direction) { return rawValue(direction); });
    facets.ratios = enumEntries<FrameRatio>(allCases<FrameRatio>(), counts.ratios, filters.ratio,
        [](FrameRatio ratio) { return rawValue(ratio); });
    facets.colors = enumEntries<PhotoColor>(allCases<PhotoColor>(), counts.colors, filters.imageColor,
        [](PhotoColor color) { return rawValue(color); });

    // A missing and an empty folder list both leave looks unset. Folders without any counted photo
    // or active filter give a list that is set but empty.
    if (job && job->lookFolders && !job->lookFolders->isEmpty())
        facets.looks = lookEntries(*job->lookFolders, counts, filters.look);
    // A portrait job without stored groups still gets its people section, holding just the
    // unassigned row.
    if (job && job->shootingType == ShootingType::portrait)
        facets.people = peopleEntries(job->peopleGroups.value_or(QList<PeopleGroup>()), counts, filters);

    facets.topicScope = QStringLiteral("内容主题 · 当前范围 %1 张").arg(QLocale().toString(counts.allTopics));
    facets.wholeProjectTopics = filters.status != GalleryStatus::all;
    facets.allTopics = { {}, QStringLiteral("全部主题"), counts.allTopics, !filters.topic, {} };
    // Works on a copy in which untagged is first removed and then appended, so it comes last and
    // only once: untagged, A, B becomes A, B, untagged, and so does a plain A, B.
    QList<Topic> topics = themes;
    topics.removeAll(Topic::untagged);
    topics.append(Topic::untagged);
    facets.topics = enumEntries<Topic>(
        topics, counts.topics, filters.topic, [](Topic topic) { return rawValue(topic); });
    return facets;
}
