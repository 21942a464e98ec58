/*
 * Picks the page by precedence: the route first, then running work, then whether the scan has
 * finished; `pageName` separately maps a page to its fixed object name.
 */
#include "shell/RoutedPage.h"

RoutedPage pageFor(const DeskRoute &route, const std::optional<BusyWork> &busy, bool scanFinished)
{
    switch (route.kind) {
    case DeskRoute::Kind::home:
        return { PageKind::home, std::nullopt };
    case DeskRoute::Kind::library:
        return { PageKind::library, std::nullopt };
    case DeskRoute::Kind::project:
        break;
    }
    // Tested before `scanFinished`, so a scanned project leaves its review page while work runs: a
    // scan gives width 1000, other work 610.
    if (busy)
        return { PageKind::progress, *busy == BusyWork::scan ? scanProgressWidth : progressWidth };
    return { scanFinished ? PageKind::review : PageKind::setup, std::nullopt };
}

QString pageName(PageKind kind)
{
    switch (kind) {
    case PageKind::home:
        return QStringLiteral("page-home");
    case PageKind::library:
        return QStringLiteral("page-library");
    case PageKind::progress:
        return QStringLiteral("page-progress");
    case PageKind::review:
        return QStringLiteral("page-review");
    case PageKind::setup:
        return QStringLiteral("page-setup");
    }
    // Reached only by a value without a case above.
    return {};
}
