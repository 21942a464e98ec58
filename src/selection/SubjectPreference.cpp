/*
 * Turns a photo's topics and the job's rules into a numeric weight, a more-or-fewer preference and
 * a creative review flag. The three answers are independent of each other and keep no state. In
 * the weight, the order of the tests decides which topic counts when a photo carries several.
 */
#include "selection/SubjectPreference.h"

#include "model/Photo.h"
#include "model/PhotoTraits.h"
#include "model/Rules.h"
#include "model/ShootingTypeThemes.h"

#include <algorithm>

namespace Selection {

namespace {

double stillPriority(const QList<Topic> &tags, const Rules &rules)
{
    if (!tags.contains(Topic::still))
        return 0;
    switch (rules.details) {
    case DetailMode::more:
        return 2;
    case DetailMode::fewer:
        return -2;
    case DetailMode::normal:
        break;
    }
    return 0;
}

} // namespace

double subjectPriority(const QList<Topic> &tags, const Rules &rules, ShootingType type)
{
    if (type != ShootingType::wedding) {
        const std::set<Topic> &main = priorities(type);
        // A main topic hides the still-life rule: a photo tagged with both gets 3 even when fewer
        // details are wanted.
        const bool anyMain
            = std::any_of(tags.begin(), tags.end(), [&](Topic tag) { return main.contains(tag); });
        return anyMain ? 3 : stillPriority(tags, rules);
    }
    // The first match wins and weights are never added up: ceremony with bride gives 5, not 7.
    // Likewise a bride at an empty venue gets 2, because the empty-scene rule is reached only
    // without the topics above it.
    if (tags.contains(Topic::ceremony) || tags.contains(Topic::action))
        return 5;
    if (tags.contains(Topic::elder))
        return 4;
    if (tags.contains(Topic::bride) || tags.contains(Topic::groom))
        return 2;
    if (tags.contains(Topic::venue) || tags.contains(Topic::decorEmpty)
        || tags.contains(Topic::weddingDetails)) {
        switch (rules.emptyScenes.value_or(DetailMode::normal)) {
        case DetailMode::fewer:
            return -3;
        case DetailMode::more:
            return 5;
        case DetailMode::normal:
            break;
        }
        return 2;
    }
    return stillPriority(tags, rules);
}

DetailMode subjectPreference(const QList<Topic> &tags, const Rules &rules)
{
    if (!rules.subjectPreferences || rules.subjectPreferences->empty())
        return DetailMode::normal;
    const std::map<Topic, DetailMode> &preferences = *rules.subjectPreferences;
    bool fewer = false;
    for (Topic tag : tags) {
        auto entry = preferences.find(tag);
        // The fallback applies only when the exact topic has no entry. An explicit normal entry
        // for `decorEmpty` therefore shields it from a `decor` entry asking for fewer.
        if (entry == preferences.end() && (tag == Topic::decorPeople || tag == Topic::decorEmpty))
            entry = preferences.find(Topic::decor);
        if (entry == preferences.end())
            continue;
        // More can return at once, but fewer is only remembered, since a later topic may still ask
        // for more.
        if (entry->second == DetailMode::more)
            return DetailMode::more;
        fewer = fewer || entry->second == DetailMode::fewer;
    }
    return fewer ? DetailMode::fewer : DetailMode::normal;
}

bool needsCreativeReview(const Photo &photo, const Rules &rules)
{
    // A monochrome photo under any other black-and-white rule goes on to the blur test.
    if (photo.monochrome && rules.bw == CreativeMode::review)
        return true;
    if (blurred(photo) || (photo.technical && photo.technical->smear))
        return rules.blur == CreativeMode::review;
    return false;
}

} // namespace Selection
