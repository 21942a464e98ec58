/*
 * Builds the entries of the section header menus from the window's desk, its marked photos and the
 * section given. Each command carries copies of the ids it works on, so it acts on the photos the
 * menu was built for even if the section has changed since. The view and the desk are held by
 * reference and must outlive the entries.
 */
#include "gallery/SectionMenus.h"

#include "model/EffectiveRules.h"
#include "model/SceneSelection.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <algorithm>

namespace {

// Shown as the limit when neither the group nor the job's rules set one.
constexpr int defaultPortraitLimit = 2;
constexpr int offeredPortraitLimits = 8;

QString count(qsizetype n)
{
    return QString::number(n);
}

// Whether an export of `ids` has anything to deliver: one id that is not a photo with a read error.
bool deliverable(const Desk &desk, const QList<QString> &ids)
{
    // An id missing from the photo table counts as deliverable; an empty list does not, so its
    // export entry is disabled.
    return std::any_of(ids.cbegin(), ids.cend(), [&](const QString &id) {
        const auto photo = desk.photos().constFind(id);
        return photo == desk.photos().cend() || !photo->error;
    });
}

MenuEntry exportEntry(MainView &view, const QString &title, const QList<QString> &ids)
{
    return MenuEntry { .title = title,
        .enabled = deliverable(view.desk(), ids),
        .run = [&view, ids] { view.requestExport(QSet<QString>(ids.cbegin(), ids.cend())); } };
}

} // namespace

namespace SectionMenus {

QList<MenuEntry> reviewGroup(MainView &view, const ReviewCluster &cluster)
{
    const QList<QString> &photos = cluster.photos;
    const auto marked = std::find_if(
        photos.cbegin(), photos.cend(), [&](const QString &id) { return view.marked().contains(id); });
    // With several marked photos the first in group order wins, not the first one marked.
    // `value(0)` gives an empty id for an empty cluster, where indexing would be out of range.
    const QString focus = marked != photos.cend() ? *marked : photos.value(0);
    // Counts everything but the focus photo: 5 photos with none marked give "只留首张，其余 4 张排除".
    const QString rest = count(photos.size() - 1) + QStringLiteral(" 张排除");
    Desk &desk = view.desk();
    const QSet<QString> all(photos.cbegin(), photos.cend());
    return {
        { .title = (marked != photos.cend() ? QStringLiteral("只留所选 1 张，其余 ") : QStringLiteral("只留首张，其余 "))
                + rest,
            .run = [&desk, focus, photos] { desk.keepOnly(focus, photos); } },
        MenuEntry::divider(),
        { .title = QStringLiteral("保留本组 ") + count(photos.size()) + QStringLiteral(" 张"),
            .run = [&desk, all] { desk.choices(all, ManualChoice::keep); } },
        { .title = QStringLiteral("排除本组 ") + count(photos.size()) + QStringLiteral(" 张"),
            .run = [&desk, all] { desk.choices(all, ManualChoice::exclude); } },
    };
}

QList<MenuEntry> scene(MainView &view, const SceneSection &section)
{
    const bool partial = section.photoIDs.size() != section.scene.photoIDs.size();
    return { exportEntry(view, partial ? QStringLiteral("导出当前场景显示的照片") : QStringLiteral("导出场景"),
        section.photoIDs) };
}

QList<MenuEntry> similarGroup(MainView &view, const BurstSection &section, const std::optional<PhotoGroup> &following)
{
    Desk &desk = view.desk();
    const PhotoGroup &group = section.group;
    const bool partial = group.photos.size() != section.photoIDs.size();
    QList<MenuEntry> entries {
        exportEntry(view, partial ? QStringLiteral("导出本组显示的照片") : QStringLiteral("导出本组"), section.photoIDs)
    };
    // Without a job there are no stored groups to limit or merge, so the export entry stands
    // alone.
    if (!desk.job())
        return entries;
    const WeddingJob &job = *desk.job();
    const auto stored = [&job](const QUuid &id) {
        return std::any_of(job.groups.cbegin(), job.groups.cend(), [&](const PhotoGroup &g) { return g.id == id; });
    };
    // The commands below address groups by id in the job, so a group the job does not hold ends
    // here as well.
    if (!stored(group.id))
        return entries;

    const bool formal = std::any_of(group.photos.cbegin(), group.photos.cend(), [&](const QString &id) {
        const auto photo = desk.photos().constFind(id);
        return photo != desk.photos().cend() && SceneSelection::formal(*photo);
    });
    if (formal) {
        // The group's own override comes before the job's rule, and that before the default: a
        // rule of 3 with an override of 5 shows 5.
        int limit = effectiveRules(job).formalGroupLimit.value_or(defaultPortraitLimit);
        if (job.groupPortraitOverrides) {
            if (const auto own = job.groupPortraitOverrides->find(group.id); own != job.groupPortraitOverrides->end())
                limit = own->second;
        }
        MenuEntry portraits { .title = QStringLiteral("合影上限 ") + count(limit) + QStringLiteral(" 张") };
        for (int n = 1; n <= offeredPortraitLimits; ++n) {
            // The id is copied because `group` refers into the section, which may be gone when the
            // command runs.
            portraits.submenu.append({ .title = QStringLiteral("本组最多 ") + count(n) + QStringLiteral(" 张"),
                .run = [&desk, n, id = group.id] { desk.setPortraitGroupLimit(n, id); } });
        }
        entries.append(portraits);
    }

    // Offered only when the section shows the whole group, since the merge takes in all its
    // photos, hidden ones included. The next group must be stored too, and its first photo known,
    // as that photo's name goes into the title.
    if (!partial && following && stored(following->id) && !following->photos.isEmpty()) {
        const auto first = desk.photos().constFind(following->photos.first());
        if (first != desk.photos().cend()) {
            entries.append({ .title = QStringLiteral("与下一组（") + desk.displayName(*first) + QStringLiteral("）合并"),
                .run = [&desk, group, next = following->id] { desk.merge(group, next); } });
        }
    }
    return entries;
}

QHash<QUuid, PhotoGroup> nextGroups(const QList<PhotoGroup> &groups)
{
    QHash<QUuid, PhotoGroup> next;
    // Writing the bound as `i + 1` covers empty and single lists, which give no pairs. Groups A,
    // B, C give A to B and B to C.
    for (qsizetype i = 0; i + 1 < groups.size(); ++i)
        next.insert(groups[i].id, groups[i + 1]);
    return next;
}

} // namespace SectionMenus
