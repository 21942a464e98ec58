#pragma once

#include "model/Proposal.h"
#include "model/Rules.h"
#include "model/ShootingType.h"

#include <QString>
#include <QUuid>

#include <map>

// The rescreen sheet's trial result for the open job: the draft type and rules it was made with (the
// rules as edited, before their note is read) and the proposal of a copy of the job carrying them.
struct RescreenPreview {
    QUuid jobID;
    ShootingType type = ShootingType::wedding;
    Rules rules;
    std::map<QString, Proposal> plan;

    bool operator==(const RescreenPreview &) const = default;
};
