/*
 * One switch answers four yes-or-no questions about a shooting type: each query fetches the type's
 * whole row of flags and returns a single one. The list of types offered for choice is kept apart
 * from those rows, so a type missing from the list still has its flags looked up normally.
 */
#include "model/ShootingTypeCapabilities.h"

namespace {

struct Capabilities {
    bool sameAngleLimit = false;
    bool peopleEyes = false;
    bool groupPortraits = false;
    bool highResGroupEyes = false;
};

Capabilities capabilities(ShootingType type)
{
    switch (type) {
    case ShootingType::wedding:
    case ShootingType::family:
    case ShootingType::event:
        // The values fill the fields of Capabilities by position, so reordering those fields
        // changes what every row here means.
        return { true, true, true, true };
    case ShootingType::weddingPortrait:
    case ShootingType::portrait:
    case ShootingType::child:
    case ShootingType::general:
        return { true, true, true, false };
    case ShootingType::landscape:
        return { true, false, false, false };
    case ShootingType::commerce:
    case ShootingType::animal:
    case ShootingType::plant:
        return {};
    }
    // A value that no case names gets the defaults, all four false.
    return {};
}

} // namespace

const QList<ShootingType> &ShootingTypes::available()
{
    static const QList<ShootingType> types = [] {
        QList<ShootingType> list = allCases<ShootingType>();
        list.removeAll(ShootingType::plant);
        return list;
    }();
    return types;
}

bool supportsSameAngleLimit(ShootingType type)
{
    return capabilities(type).sameAngleLimit;
}

bool supportsPeopleEyes(ShootingType type)
{
    return capabilities(type).peopleEyes;
}

bool supportsGroupPortraits(ShootingType type)
{
    return capabilities(type).groupPortraits;
}

bool supportsHighResGroupEyes(ShootingType type)
{
    return capabilities(type).highResGroupEyes;
}
