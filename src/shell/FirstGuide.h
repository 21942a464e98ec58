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

// The page that belongs to what the window shows: none while an import preview is pending (its
// confirmation is the one thing on screen); home on the home route; none in the library; on a project
// route the project page once a job is open and nothing is busy.
std::optional<FirstGuidePage> visiblePage(
    const DeskRoute &route, bool jobOpen, bool previewPending, bool busy);

// The guide page after the visible page became `visible`: an unseen page opens (replacing another
// shown); anything else leaves `shown` as it is, so a guide on screen stays until it is closed.
std::optional<FirstGuidePage> triggered(const std::optional<FirstGuidePage> &visible, bool sawHome,
    bool sawProject, const std::optional<FirstGuidePage> &shown);

// The guide on screen and the one waiting behind an import confirmation.
struct Guide {
    std::optional<FirstGuidePage> shown;
    std::optional<FirstGuidePage> waiting;

    bool operator==(const Guide &) const = default;
};

// The guide after the window's state changed. Never two layers at once: while an import preview is
// pending no guide shows, and one on screen waits; once the preview is gone the waiting guide is shown
// again, unless the trigger brings another.
Guide follow(const std::optional<FirstGuidePage> &visible, bool previewPending, bool sawHome, bool sawProject,
    const Guide &now);

} // namespace FirstGuide
