#include "shell/RoutedPage.h"

#include <gtest/gtest.h>

namespace {

TEST(RoutedPageTest, PageForRouteBusyAndScan)
{
    const QUuid id = QUuid::createUuid();
    const std::optional<QString> idle;
    struct Row {
        DeskRoute route;
        std::optional<QString> busy;
        bool finished;
        RoutedPage page;
    };
    const Row rows[] = {
        { DeskRoute::home(), idle, false, { PageKind::home, std::nullopt } },
        { DeskRoute::home(), QStringLiteral("扫描底片"), true, { PageKind::home, std::nullopt } },
        { DeskRoute::library(), QStringLiteral("识别拍摄类型"), false, { PageKind::library, std::nullopt } },
        { DeskRoute::library(ShootingType::wedding), idle, true, { PageKind::library, std::nullopt } },
        { DeskRoute::projectPage(id), QStringLiteral("扫描底片"), true, { PageKind::progress, 1000 } },
        { DeskRoute::projectPage(id), QStringLiteral("复制并校验原片"), true, { PageKind::progress, 610 } },
        { DeskRoute::projectPage(id), QStringLiteral("扫描底片 "), false, { PageKind::progress, 610 } },
        { DeskRoute::projectPage(id), QString(), false, { PageKind::progress, 610 } },
        { DeskRoute::projectPage(id), idle, true, { PageKind::review, std::nullopt } },
        { DeskRoute::projectPage(id), idle, false, { PageKind::setup, std::nullopt } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.busy.value_or(QStringLiteral("<idle>")).toStdString());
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
