/*
 * Sorts the photos into capture order, works out once per photo what the comparisons need, then
 * walks the photos and either appends each to an existing group or opens a new one. A group is
 * judged only by its first and its latest photo, so the result depends on the order of the walk.
 * The records refer to the caller's photos and to each other by pointer, so these must outlive the
 * walk.
 */
#include "selection/Group.h"

#include "model/CaptureOrder.h"
#include "model/FilePath.h"
#include "model/Resemblance.h"
#include "model/SceneSelection.h"
#include "selection/PortraitTests.h"
#include "selection/Similar.h"

#include <optional>
#include <vector>

namespace {

constexpr double longestSpan = 240; // seconds from a group's first photo
constexpr double formalResemblanceBelow = 27;

// What the walk asks of a photo again and again, worked out once.
struct Member {
    // Points into the caller's list, which must stay unchanged during the call.
    const Photo *photo;
    QString folder;
    std::optional<WeddingMoment> moment;
    bool formal;
    qsizetype subjects;
};

struct Building {
    PhotoGroup group;
    const Member *first;
    const Member *last;
};

bool momentsApart(const Member &f, const Member &p)
{
    // Only two different named moments keep photos apart; a photo without a moment can join either
    // side.
    return f.moment && p.moment && *f.moment != *p.moment && *f.moment != WeddingMoment::ceremony
        && *p.moment != WeddingMoment::ceremony;
}

bool withoutSetUpRepeats(ShootingType type)
{
    return type == ShootingType::commerce || type == ShootingType::animal || type == ShootingType::plant
        || type == ShootingType::landscape;
}

// Whether the formal group portrait `p` continues the formal line-up that `f` opened and `l` last joined.
bool continuesLineUp(const Member &f, const Member &l, const Member &p)
{
    if (!f.formal || !p.formal || f.subjects != p.subjects || !l.photo->captured || !p.photo->captured)
        return false;
    // Colour is held against the first photo, which limits drift, while the set-up is held against
    // the latest one, so a long line-up can continue step by step.
    return Selection::resemblance(*f.photo, *p.photo, true) < formalResemblanceBelow
        && SceneSelection::portraitMatch(*l.photo, *p.photo, *p.photo->captured - *l.photo->captured);
}

// The group `p` joins, walking from the newest; none when it opens a new one.
Building *joined(std::vector<Building> &groups, const Member &p, ShootingType type)
{
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        const bool newest = it == groups.rbegin();
        const Member &f = *it->first;
        const Member &l = *it->last;
        double dt = 0;
        const bool timed = p.photo->captured && f.photo->captured;
        if (timed) {
            dt = *p.photo->captured - *f.photo->captured;
            // Ends the walk instead of skipping the group, because older groups opened even
            // earlier. A group opened at 0 s still takes a photo at 240 s but not one at 241 s.
            if (dt > longestSpan)
                return nullptr;
        } else if (!newest) {
            return nullptr;
        }
        if (p.folder != f.folder)
            continue;
        if (type == ShootingType::wedding && momentsApart(f, p))
            continue;
        // Testing the last photo as well as the first stops a burst from drifting away from the
        // picture it began with.
        if (newest && Selection::similar(*f.photo, *p.photo, type)
            && Selection::similar(*l.photo, *p.photo, type))
            return &*it;
        if (!timed || withoutSetUpRepeats(type))
            continue;
        if (SceneSelection::portraitMatch(*f.photo, *p.photo, dt) || continuesLineUp(f, l, p))
            return &*it;
    }
    return nullptr;
}

} // namespace

QList<PhotoGroup> Selection::group(const QList<Photo> &photos, ShootingType type)
{
    // Filled completely before the second loop, because groups keep addresses of its elements and
    // a later reallocation would leave them dangling.
    std::vector<Member> members;
    members.reserve(size_t(photos.size()));
    for (const qsizetype index : captureOrder(photos)) {
        const Photo &photo = photos[index];
        members.push_back({ &photo, FilePath::folder(photo.path), ownMoment(photo),
            SceneSelection::formal(photo), SceneSelection::subjects(photo).size() });
    }

    std::vector<Building> groups;
    for (const Member &p : members) {
        // The returned pointer is used at once; opening another group may move the vector's
        // contents.
        if (Building *g = joined(groups, p, type)) {
            g->group.photos.append(p.photo->path);
            g->last = &p;
        } else {
            groups.push_back({ PhotoGroup { QUuid::createUuid(), { p.photo->path } }, &p, &p });
        }
    }

    QList<PhotoGroup> result;
    result.reserve(qsizetype(groups.size()));
    for (Building &g : groups)
        result.append(std::move(g.group));
    return result;
}
