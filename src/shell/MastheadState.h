#pragma once

#include "model/WeddingJob.h"
#include "workspace/DeskRoute.h"

#include <QString>

#include <optional>

// What the masthead shows and allows in a state of the workspace, as values, so that its table is read
// in one place.
namespace MastheadState {

struct Input {
    DeskRoute route;
    bool busy = false;
    bool canGoBack = false; // the back history is not empty
    bool canGoForward = false;
    bool scanFinished = false;
    int readableMatches = 0; // readable photos the gallery lists now
};

struct Items {
    bool backEnabled = false;
    bool forwardEnabled = false;
    bool homeEnabled = false;
    bool projectsShown = false;
    bool importShown = false;
    bool importEnabled = false;
    bool projectActionsShown = false; // rescreen, sync and export, together
    bool exportEnabled = false;

    bool operator==(const Items &) const = default;
};

Items items(const Input &input);

struct Title {
    QString first;
    std::optional<QString> second; // the shooting type's name, on a project route with an open job

    bool operator==(const Title &) const = default;
};

// "Sorvani" at home, "项目" in the library, the open job's title (else its folder's name) and type on a
// project route (a job without a type counts as a wedding); the product name when no job is open there.
Title title(const DeskRoute &route, const std::optional<WeddingJob> &job);

// How many of the masthead's text buttons show their symbol alone so that the title gets its room: the
// fewest, taken in order, whose savings (`savings`, each a button's width less its symbol-only width, in
// the order they give way) bring `room` up to `titleWidth`; all of them when even that falls short, and
// the title is elided then.
int symbolOnlyCount(int room, int titleWidth, const QList<int> &savings);

} // namespace MastheadState
