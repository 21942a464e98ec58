#pragma once

#include "SelectionFixtures.h"

#include "selection/EnginePhases.h"

#include <gtest/gtest.h>

#include <QList>

#include <functional>

// Key-by-key tables for the orders that rank two candidates x (p/x.jpg) and y (p/y.jpg), equal in every
// key to start with, each a plain 1280 x 960 photo in a burst group of its own. A row changes the state
// and the two candidates so that y wins by one key while every later key favours x, or says that x stays
// first.
namespace CandidateOrder {

using Change
    = std::function<void(Selection::EngineState &, Selection::QuotaCandidate &, Selection::QuotaCandidate &)>;
using Before = std::function<bool(
    const Selection::EngineState &, const Selection::QuotaCandidate &, const Selection::QuotaCandidate &)>;

struct Row {
    const char *name;
    Change change;
    bool yFirst;
};

// Gives the photo one subject whose eyes read open.
inline void openEyes(Selection::EngineState &state, const QString &id)
{
    state.photosByID[id].faces = { openFace(0.4, 0.4, 0.2, 0.25) };
}

// y's priority faces' eyes win while x has more open-eyed subjects.
inline void yPriorityEyes(Selection::EngineState &s, const QString &x, const QString &y)
{
    openEyes(s, x);
    openEyes(s, y);
    s.photosByID[x].faces.append(openFace(0.1, 0.1, 0.2, 0.25));
    s.priorityFacesByID[y] = s.photosByID[y].faces;
    s.priorityRefCount[y] = 1;
}

// The rows every such order ends with: the priority, then the earlier group, then the id.
inline QList<Row> lastKeys()
{
    return {
        { "ties fall to the id", [](auto &, auto &, auto &) {}, false },
        { "the earlier group before the id",
            [](auto &, auto &x, auto &y) {
                x.group = 1;
                y.group = 0;
            },
            true },
        { "priority before the group",
            [](auto &, auto &x, auto &y) {
                x.group = 0;
                y.group = 1;
                y.priority = 2;
            },
            true },
    };
}

inline void expectOrder(const Before &before, const QList<Row> &rows)
{
    const QString xID = QStringLiteral("p/x.jpg"), yID = QStringLiteral("p/y.jpg");
    WeddingJob job;
    job.photos = { photoWith({}, xID), photoWith({}, yID) };
    job.groups = { PhotoGroup { .photos = { xID } }, PhotoGroup { .photos = { yID } } };
    for (const Row &row : rows) {
        Selection::EngineState state = Selection::setUp(job);
        Selection::QuotaCandidate x { .id = xID }, y { .id = yID };
        row.change(state, x, y);
        EXPECT_EQ(before(state, y, x), row.yFirst) << row.name;
        EXPECT_EQ(before(state, x, y), !row.yFirst) << row.name;
    }
}

} // namespace CandidateOrder
