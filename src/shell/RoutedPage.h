#pragma once

#include "workspace/BusyWork.h"
#include "workspace/DeskRoute.h"

#include <QString>

#include <optional>

// Which page the work area shows below the masthead, decided from the route, the running operation and
// whether the open job's scan has finished.
enum class PageKind { home, library, progress, review, setup };

struct RoutedPage {
    PageKind kind = PageKind::home;
    std::optional<int> maxWidth; // the progress page's widest width; none for the other pages

    bool operator==(const RoutedPage &) const = default;
};

// The progress page's widest width for an operation: the scan gets the wide page.
constexpr int scanProgressWidth = 1000;
constexpr int progressWidth = 610;

// Home and library pages stay shown while work runs; a project shows the progress page whenever any work
// runs, else its review page once scanned, else its setup page. The project id in the route is not
// compared with the open job.
RoutedPage pageFor(const DeskRoute &route, const std::optional<BusyWork> &busy, bool scanFinished);

// The object name of the empty page that stands in a slot no page is registered for: "page-home", ...
QString pageName(PageKind kind);
