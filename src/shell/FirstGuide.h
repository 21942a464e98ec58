#pragma once

#include "shell/Presentations.h"
#include "workspace/DeskRoute.h"

#include <QList>
#include <QString>

#include <optional>

// The first-run guide's content and when it shows itself. It introduces either the home page or the
// project workspace; each page shows itself the first time its place is reached, until it is retired
// (its flag stored for good), and can always be called up from the help menu or the shortcut list.
namespace FirstGuide {

struct Point {
    QString symbol; // a bundled symbol's name
    QString title;
    QString description;

    bool operator==(const Point &) const = default;
};

struct Pair {
    QString keys;
    QString description;

    bool operator==(const Pair &) const = default;
};

QString title(FirstGuidePage page);
const QList<Point> &points(FirstGuidePage page);
// The shortcut summary, read in rows of two.
const QList<Pair> &pairs(FirstGuidePage page);
// The summary's heading.
QString summaryHeading();

// The page that belongs to what the window shows: home on the home route; none in the library; on a
// project route the project page once a job is open, with no import preview pending and nothing busy.
std::optional<FirstGuidePage> visiblePage(
    const DeskRoute &route, bool jobOpen, bool previewPending, bool busy);

// The guide page after the visible page became `visible`: an unseen page opens (replacing another
// shown); anything else leaves `shown` as it is, so a guide on screen stays until it is closed.
std::optional<FirstGuidePage> triggered(const std::optional<FirstGuidePage> &visible, bool sawHome,
    bool sawProject, const std::optional<FirstGuidePage> &shown);

} // namespace FirstGuide
