/*
 * Hand-written topic lists for each shooting type are turned into tables that are filled once and
 * then read by index. A public query passes its builder function to perType, whose first call runs
 * that builder for every type and whose later calls only return a reference into the table.
 * Building the full themes reads the primary themes, so it fills that table first when needed. The
 * list of pickable topics is separate and depends on no shooting type.
 */
#include "model/ShootingTypeThemes.h"

#include "model/WeddingMomentVocabulary.h"

#include <array>
#include <cstddef>

namespace {

using T = Topic;

// The wedding list starts with one topic per wedding moment, in the order the moments are
// declared, and goes on with a fixed sequence. The order matters because pages show the topics as
// they stand here.
QList<Topic> weddingPrimaryThemes()
{
    QList<Topic> list;
    for (WeddingMoment moment : allCases<WeddingMoment>()) {
        const Topic topic = momentTopic(moment);
        // Both topics are named in the fixed sequence below. Skipping them here avoids listing
        // them twice and places them after elder and before venue, instead of among the moments.
        if (topic != Topic::ceremony && topic != Topic::action)
            list.append(topic);
    }
    list << T::solo << T::maleSolo << T::femaleSolo << T::headshot << T::halfPortrait << T::fullPortrait
         << T::sidePortrait << T::environmentalPortrait << T::couple << T::group << T::bride << T::groom
         << T::groomsman << T::bridesmaid << T::elder << T::ceremony << T::action << T::venue
         << T::decorPeople << T::decorEmpty << T::weddingDetails << T::still << T::environment << T::details
         << T::backstage;
    return list;
}

QList<Topic> primaryThemesOf(ShootingType type)
{
    // There is no default label, so a compiler that checks enum switches can point out a newly
    // added type that has no list yet.
    switch (type) {
    case ShootingType::wedding:
        return weddingPrimaryThemes();
    case ShootingType::weddingPortrait:
        return { T::solo, T::couple, T::bride, T::groom, T::headshot, T::halfPortrait, T::fullPortrait,
            T::sidePortrait, T::closeInteraction, T::outfit, T::gown, T::veil, T::expression, T::environment,
            T::details };
    case ShootingType::portrait:
        return { T::solo, T::couple, T::group, T::headshot, T::halfPortrait, T::fullPortrait, T::sidePortrait,
            T::environmentalPortrait, T::studioPortrait, T::outfit, T::expression, T::motion, T::details };
    case ShootingType::family:
        return { T::solo, T::couple, T::group, T::parentChild, T::familyInteraction, T::elder, T::play,
            T::candid, T::expression, T::environment, T::details };
    case ShootingType::child:
        return { T::solo, T::couple, T::group, T::parentChild, T::play, T::candid, T::expression, T::motion,
            T::familyInteraction, T::environment, T::details };
    case ShootingType::event:
        return { T::registration, T::speaker, T::award, T::stage, T::audience, T::group, T::ceremony,
            T::motion, T::environment, T::decorPeople, T::decorEmpty, T::backstage, T::details };
    case ShootingType::commerce:
        return { T::productHero, T::productAngle, T::variant, T::productTexture, T::productLabel,
            T::packaging, T::productSet, T::scale, T::lifestyle, T::details, T::still };
    case ShootingType::animal:
        return { T::bird, T::pet, T::dog, T::cat, T::wildlife, T::motion, T::expression, T::habitat,
            T::details };
    case ShootingType::plant:
        return { T::wholePlant, T::flower, T::foliage, T::fruit, T::macro, T::habitat, T::details };
    case ShootingType::landscape:
        return { T::environment, T::outdoor, T::details, T::motion, T::still };
    case ShootingType::general:
        return { T::solo, T::couple, T::group, T::expression, T::motion, T::still, T::environment,
            T::details };
    }
    // A value outside the cases gets an empty list, which themesOf then fills with the common
    // topics alone.
    return {};
}

// Appends to the primary themes only those common topics they lack, so no common topic is added
// twice. For animal, bird, pet, dog and cat are already among its 9 primary themes, so only the
// other 4 are added, giving 13. For landscape only outdoor is present, so 5 grows to 12.
QList<Topic> themesOf(ShootingType type)
{
    static const QList<Topic> common
        = { T::bird, T::pet, T::dog, T::cat, T::indoor, T::outdoor, T::women, T::doubleExposure };
    // This takes a copy, so the appends below leave the cached primary list alone. The dependency
    // must stay one-way: if a primary list were built from themes, the two static tables would
    // wait on each other during initialisation.
    QList<Topic> list = primaryThemes(type);
    for (Topic topic : common) {
        if (!list.contains(topic))
            list.append(topic);
    }
    return list;
}

// The result is a set, so the order written here has no effect and callers iterate in the order of
// the Topic values. An empty set, as for general, means that no topic is put first.
std::set<Topic> prioritiesOf(ShootingType type)
{
    switch (type) {
    case ShootingType::wedding:
        return { T::ceremony, T::action, T::elder, T::bride, T::groom };
    case ShootingType::weddingPortrait:
        return { T::couple, T::bride, T::groom, T::expression, T::outfit, T::closeInteraction, T::gown,
            T::veil };
    case ShootingType::portrait:
        return { T::headshot, T::halfPortrait, T::fullPortrait, T::environmentalPortrait, T::expression };
    case ShootingType::family:
        return { T::group, T::parentChild, T::familyInteraction, T::elder, T::play };
    case ShootingType::child:
        return { T::expression, T::motion, T::familyInteraction, T::parentChild, T::play, T::candid };
    case ShootingType::event:
        return { T::ceremony, T::speaker, T::stage, T::group, T::registration, T::award, T::audience };
    case ShootingType::commerce:
        return { T::productHero, T::productAngle, T::variant, T::packaging, T::scale, T::lifestyle,
            T::productTexture, T::productLabel, T::productSet, T::details };
    case ShootingType::animal:
        return { T::bird, T::pet, T::wildlife, T::motion, T::expression, T::habitat };
    case ShootingType::plant:
        return { T::wholePlant, T::flower, T::foliage, T::fruit, T::macro };
    case ShootingType::landscape:
        return { T::environment, T::outdoor, T::motion, T::details };
    case ShootingType::general:
        return {};
    }
    return {};
}

// The value of `make` for the type, computed for every type once on first use. Each `make` gets its
// own table.
template <auto make> const auto &perType(ShootingType type)
{
    using Value = decltype(make(type));
    // The table has one slot per entry in the enum's text table and is indexed by the numeric
    // value of the type. That works only while the enumerators run from 0 without gaps and each of
    // them has an entry.
    constexpr std::size_t count = std::size(EnumTable<ShootingType>::entries);
    // A static local is initialised once even when several threads arrive together; the others
    // wait for it. It lives until the program ends, which is what lets the queries return
    // references.
    static const std::array<Value, count> table = [] {
        std::array<Value, count> values;
        // This covers types that are not offered for choice as well, so a lookup for plant finds
        // its real list.
        for (ShootingType each : allCases<ShootingType>())
            values[static_cast<std::size_t>(each)] = make(each);
        return values;
    }();
    // The index is not range-checked; the caller must pass a declared type.
    return table[static_cast<std::size_t>(type)];
}

} // namespace

const QList<Topic> &primaryThemes(ShootingType type)
{
    return perType<primaryThemesOf>(type);
}

const QList<Topic> &themes(ShootingType type)
{
    return perType<themesOf>(type);
}

const std::set<Topic> &priorities(ShootingType type)
{
    return perType<prioritiesOf>(type);
}

const QList<Topic> &Topics::tags()
{
    static const QList<Topic> list = [] {
        QList<Topic> topics = allCases<Topic>();
        topics.removeAll(Topic::untagged);
        return topics;
    }();
    return list;
}
