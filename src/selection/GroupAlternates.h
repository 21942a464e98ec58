#pragma once

#include "model/Photo.h"
#include "model/Topic.h"
#include "selection/EngineState.h"

#include <QList>

// The photos of a burst group that are neither its lead nor the lead's other colour version: their
// proposal as similar frames and, when they still have something of their own to offer, their candidacy
// for the delivery budget.
namespace Selection {

// Two frames of different colour kinds closer than this (luma resemblance) are one frame in two versions.
inline constexpr double colourVersionBelow = 11;

// The lead a group's alternates are measured against.
struct GroupLead {
    const Photo &photo;
    qsizetype group; // index in the job's groups
    bool portrait; // the group is a people group
    QList<Topic> themes; // the lead's tags among the type's main subject matter
};

GroupLead groupLead(const EngineState &state, const Photo &lead, qsizetype group, bool portrait);

// Proposes `photo` as a similar frame of the lead, worded by how it differs; when `open` (no manual
// choice, and the photo's last group) and it is no mere colour version, files it as an alternate
// candidate with a priority from how far it differs, what the rules prefer and the job's adjustment.
void proposeAlternate(EngineState &state, const GroupLead &lead, const Photo &photo, bool open);

} // namespace Selection
