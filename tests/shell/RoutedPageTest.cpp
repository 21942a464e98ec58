/*
 * Checks which page a route leads to, given the work in progress and whether the project is
 * finished, and the name that belongs to each page kind. pageFor is a pure mapping here, so every
 * row is independent.
 */
#include "shell/RoutedPage.h"

#include <gtest/gtest.h>

namespace {

TEST(RoutedPageTest, PageForRouteBusyAndScan)
{
    const QUuid id = QUuid::createUuid();
    // Holds no value; it only lets the rows say idle by name.
    const std::optional<BusyWork> idle;
    struct Row {
        DeskRoute route;
        std::optional<BusyWork> busy;
        // Decides only for an idle project page: review when true, setup when false. With work
        // under way the page is progress either way, and home and library ignore both inputs.
        bool finished;
        // The number comes only with progress: 1000 for a scan, 610 for the other three kinds of
        // work.
        RoutedPage page;
    };
    const Row rows[] = {
        { DeskRoute::home(), idle, false, { PageKind::home, std::nullopt } },
        { DeskRoute::home(), BusyWork::scan, true, { PageKind::home, std::nullopt } },
        { DeskRoute::library(), BusyWork::importPreparation, false, { PageKind::library, std::nullopt } },
        { DeskRoute::library(ShootingType::wedding), idle, true, { PageKind::library, std::nullopt } },
        { DeskRoute::projectPage(id), BusyWork::scan, true, { PageKind::progress, 1000 } },
        { DeskRoute::projectPage(id), BusyWork::verifiedExport, true, { PageKind::progress, 610 } },
        { DeskRoute::projectPage(id), BusyWork::importPreparation, false, { PageKind::progress, 610 } },
        { DeskRoute::projectPage(id), BusyWork::technicalRefresh, false, { PageKind::progress, 610 } },
        { DeskRoute::projectPage(id), idle, true, { PageKind::review, std::nullopt } },
        { DeskRoute::projectPage(id), idle, false, { PageKind::setup, std::nullopt } },
    };
    for (const Row &row : rows) {
        // Only the work is traced, so idle rows share one label and are told apart by the values
        // in the failure message.
        SCOPED_TRACE(row.busy ? rawValue(*row.busy).toStdString() : "<idle>");
        EXPECT_EQ(pageFor(row.route, row.busy, row.finished), row.page);
    }
}

TEST(RoutedPageTest, EmptySlotNames)
{
    EXPECT_EQ(pageName(PageKind::home), QStringLiteral("page-home"));
    EXPECT_EQ(pageName(PageKind::library), QStringLiteral("page-library"));
    EXPECT_EQ(pageName(PageKind::progress), QStringLiteral("page-progress"));
    EXPECT_EQ(pageName(PageKind::review), QStringLiteral("page-review"));
    EXPECT_EQ(pageName(PageKind::setup), QStringLiteral("page-setup"));
}

} // namespace
