/*
 * Checks the values that projectRow derives from a ProjectSummary and the id of the running
 * project, with no widget involved. A table of project states covers symbol, tint, detail line,
 * state text and open title, then a second test covers the names built from a title or from the
 * folder. Both tests take their input from one helper that gives each project a fresh id, so a
 * project counts as running just when a test hands it the running id.
 */
#include "pages/ProjectRow.h"

#include "shell/Colors.h"

#include <gtest/gtest.h>

namespace {

ProjectSummary summary(int scanned, int listed, bool finished)
{
    ProjectSummary summary;
    summary.id = QUuid::createUuid();
    // The root ends in a slash, while the path and the folder name expected in the rows come
    // without it.
    summary.root = QUrl::fromLocalFile(QStringLiteral("/photos/秋季客片/"));
    summary.type = ShootingType::portrait;
    summary.scannedCount = scanned;
    summary.inputCount = listed;
    summary.finished = finished;
    return summary;
}

} // namespace

TEST(ProjectRowTest, BadgeTintDetailStateAndButtons)
{
    // One id serves the whole table: a case is running when its project takes this id, and the
    // other projects are compared against an id that is not theirs.
    const QUuid running = QUuid::createUuid();
    struct Case {
        const char *name;
        int scanned, listed;
        bool finished, isRunning;
        std::optional<QString> failure, reason;
        QString symbol;
        QColor tint;
        ProjectRow::Detail detailKind;
        QString detail, state, openTitle;
    };
    const QString failure = QStringLiteral("源文件夹无法读取");
    const QString reason = QStringLiteral("文件夹名含“写真”");
    const QString path = QStringLiteral("/photos/秋季客片");
    using D = ProjectRow::Detail;
    // The rows fix which fact wins. Running decides the symbol even after a failure, but the
    // failure still colours the clock coral. In the detail line a failure goes before a
    // suggestion's reason, and the reason before the path. The state follows the counts: 120 of
    // 300 reads "暂停 · 120/300", 0 of 300 "待筛选 · 300 张", and 0 of 0 drops the number.
    const Case cases[] = {
        { "finished", 12, 12, true, false, {}, {}, "checkmark.circle.fill", Colors::mint(), D::path, path,
            "已筛选 · 12 张", "查看结果" },
        { "running", 3, 12, false, true, {}, {}, "clock.fill", Colors::gold(), D::path, path, "筛选中",
            "项目设置" },
        { "running after a failure: clock in coral", 3, 12, false, true, failure, {}, "clock.fill",
            Colors::coral(), D::failure, failure, "筛选中", "项目设置" },
        { "finished after a failure keeps the failure text", 12, 12, true, false, failure, reason,
            "checkmark.circle.fill", Colors::mint(), D::failure, failure, "已筛选 · 12 张", "查看结果" },
        { "failed", 120, 300, false, false, failure, reason, "exclamationmark.circle.fill", Colors::coral(),
            D::failure, failure, "暂停 · 120/300", "项目设置" },
        { "suggested type", 0, 300, false, false, {}, reason, "folder.fill", Colors::gold(), D::reason,
            reason, "待筛选 · 300 张", "项目设置" },
        { "paused", 120, 300, false, false, {}, {}, "folder.fill", Colors::gold(), D::path, path,
            "暂停 · 120/300", "项目设置" },
        { "nothing listed", 0, 0, false, false, {}, {}, "folder.fill", Colors::gold(), D::path, path,
            "待筛选", "项目设置" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProjectSummary project = summary(c.scanned, c.listed, c.finished);
        project.failure = c.failure;
        // The reason reaches the row only as part of a type suggestion, so a case without one
        // leaves the suggestion unset.
        if (c.reason)
            project.typeSuggestion = TypeSuggestion { ShootingType::portrait, *c.reason };
        if (c.isRunning)
            project.id = running;
        const ProjectRow row = projectRow(project, running);
        EXPECT_EQ(row.symbol, c.symbol);
        EXPECT_EQ(row.tint, c.tint);
        EXPECT_EQ(row.detailKind, c.detailKind);
        EXPECT_EQ(row.detail, c.detail);
        EXPECT_EQ(row.state, c.state);
        EXPECT_EQ(row.openTitle, c.openTitle);
        EXPECT_EQ(row.typeName, QStringLiteral("肖像摄影"));
        // The rules are left at their defaults, so this checks that the row passes their own label
        // on, not how the label is worded.
        EXPECT_EQ(row.quantity, project.rules.quantityLabel());
    }
}

TEST(ProjectRowTest, TheTitleNamesTheRowAndTheRemoveButtonTheFolderNamesTheOpenButton)
{
    ProjectSummary loose = summary(0, 4, false);
    // The title replaces the folder name in the row and on the remove button, but the open button
    // keeps the folder: the two expectations below differ for that reason.
    loose.projectTitle = QStringLiteral("待分配 · 秋季客片");
    const ProjectRow row = projectRow(loose, std::nullopt);
    EXPECT_EQ(row.name, QStringLiteral("待分配 · 秋季客片"));
    EXPECT_EQ(row.removeName, QStringLiteral("移除项目 待分配 · 秋季客片"));
    EXPECT_EQ(row.openName, QStringLiteral("秋季客片 项目设置"));

    // Without a title the folder name serves all three names, and the finished project turns the
    // open button's part into "查看结果".
    const ProjectRow plain = projectRow(summary(3, 3, true), std::nullopt);
    EXPECT_EQ(plain.name, QStringLiteral("秋季客片"));
    EXPECT_EQ(plain.removeName, QStringLiteral("移除项目 秋季客片"));
    EXPECT_EQ(plain.openName, QStringLiteral("秋季客片 查看结果"));
}
