#include "EditJobs.h"

namespace {

const QString invalid = QStringLiteral("请输入有效的照片名称，不要使用斜杠、冒号或隐藏文件名。");
const QString taken = QStringLiteral("同一子目录里已有照片使用这个文件名。");

// One RAW to rename among neighbours that already carry new names: in its folder ("Bride"), composed
// ("Café"), in another folder, with another extension, and one that could not be read; and two under
// their own names: a JPEG with a RAW companion and a RAW of another make (their sidecars would clash).
WeddingJob renameJob()
{
    WeddingJob job = reviewJob({ 0, 5, 10, 15, 20, 25, 30, 35 });
    const QStringList paths { "day/IMG_1.CR3", "day/IMG_2.CR3", "day/IMG_3.CR3", "other/IMG_4.CR3",
        "day/IMG_5.JPG", "day/IMG_6.CR3", "day/DSC_7.JPG", "day/DSC_8.NEF" };
    for (qsizetype i = 0; i < paths.size(); ++i)
        job.photos[i].path = paths[i];
    job.photos[5].error = QStringLiteral("无法读取");
    job.photos[6].rawCompanion = OriginalFile { .path = "day/DSC_7.CR3" };
    job.renamedStems = std::map<QString, QString> { { paths[1], "Bride" }, { paths[2], "Café" },
        { paths[3], "仪式" }, { paths[4], "晚宴" }, { paths[5], "坏片" } };
    return job;
}

TEST_F(DeskTest, RenameStoresAValidNameNoNeighbourHas)
{
    struct Case {
        QString typed;
        std::optional<QString> stored; // the entry afterwards; none: no entry
        std::optional<QString> error; // none: accepted
    };
    const QList<Case> cases {
        { "  新娘 \n", "新娘", {} }, { "新娘.cr3", "新娘", {} }, { "新娘.jpg", "新娘.jpg", {} },
        { "IMG_1", {}, {} }, { "IMG_1.CR3", {}, {} },
        { QString(80, QChar(0x4E2D)), QString(80, QChar(0x4E2D)), {} }, { "仪式", "仪式", {} },
        { "晚宴", "晚宴", {} }, // a JPEG's new name, beside this RAW: neither has a companion
        { "坏片", "坏片", {} }, { "", {}, invalid }, { "   ", {}, invalid }, { ".hidden", {}, invalid },
        { "a/b", {}, invalid }, { "a:b", {}, invalid }, { "a\\b", {}, invalid },
        { QStringLiteral("a\u0007b"), {}, invalid }, { QString(81, QChar(0x4E2D)), {}, invalid },
        { "bride", {}, taken }, { "BRIDE.cr3", {}, taken }, { QStringLiteral("Cafe\u0301"), {}, taken },
        { "dsc_7", {}, taken }, // the JPEG's RAW companion is delivered as DSC_7.CR3
        { "DSC_8", {}, taken }, // both RAW files would bring a DSC_8.xmp
    };
    const WeddingJob job = renameJob();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Desk desk(probe.services());
        desk.load(job, false);
        desk.setError(QStringLiteral("旧的提示"));
        const bool stored = desk.rename(desk.photos().value("day/IMG_1.CR3"), c.typed);
        EXPECT_EQ(stored, !c.error);
        EXPECT_EQ(desk.error(), c.error.value_or(QStringLiteral("旧的提示")));
        if (c.error) {
            EXPECT_EQ(desk.job()->renamedStems, job.renamedStems);
            EXPECT_TRUE(desk.recentEdits.isEmpty());
            EXPECT_EQ(desk.saveGeneration, 0u);
            continue;
        }
        const std::map<QString, QString> &stems = *desk.job()->renamedStems;
        EXPECT_EQ(stems.contains("day/IMG_1.CR3") ? std::optional(stems.at("day/IMG_1.CR3")) : std::nullopt,
            c.stored);
        EXPECT_EQ(desk.recentEdits.size(), 1);
        EXPECT_EQ(desk.saveGeneration, 1u);
    }
}

TEST_F(DeskTest, RenameRefusesNamesAMemoryCardRefuses)
{
    const QString characters = QStringLiteral("照片名称不能包含 * ? < > | 或双引号，存储卡不接受这些字符。");
    const auto device = [](const QString &name) {
        return QStringLiteral("“%1”是 Windows 保留的设备名，不能用作照片名称。").arg(name);
    };
    const QString trailing = QStringLiteral("照片名称不能以句点或空格结尾，存储卡不接受这样的名称。");
    struct Case {
        QString typed;
        std::optional<QString> error; // none: accepted
    };
    const QList<Case> cases {
        { "a*b", characters }, { "a?b", characters }, { "<b", characters }, { "b>", characters },
        { "a|b", characters }, { "say \"yes\"", characters }, { "CON", device("CON") },
        { "nul", device("nul") }, { "Aux.cr3", device("Aux") }, // the photo's own extension is dropped first
        { "prn.backup", device("prn") }, // delivered as prn.backup.CR3: still the device
        { "com1 .x", device("com1") }, { "LPT9", device("LPT9") },
        { QStringLiteral("COM²"), device(QStringLiteral("COM²")) }, { "COM10", {} }, { "LPT0", {} },
        { "CONSOLE", {} }, { "nul-01", {} },
        { "仪式.", trailing }, { "仪式. ", trailing }, { "仪式.前", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Desk desk(probe.services());
        desk.load(renameJob(), false);
        desk.setError(std::nullopt);
        EXPECT_EQ(desk.rename(desk.photos().value("day/IMG_1.CR3"), c.typed), !c.error);
        EXPECT_EQ(desk.error(), c.error);
    }

    // A camera file whose own name a card refuses can still be given its own name back.
    WeddingJob job = renameJob();
    job.photos[0].path = "day/CON.CR3";
    Desk desk(probe.services());
    desk.load(job, false);
    EXPECT_TRUE(desk.rename(desk.photos().value("day/CON.CR3"), "仪式前"));
    EXPECT_TRUE(desk.rename(desk.photos().value("day/CON.CR3"), "CON"));
    EXPECT_FALSE(desk.job()->renamedStems->contains("day/CON.CR3"));
}

TEST_F(DeskTest, RenameRefusals)
{
    WeddingJob job = renameJob();
    Desk desk(probe.services());
    EXPECT_FALSE(desk.rename(job.photos[0], "新娘"));
    desk.load(job, false);

    // A photo the job lacks is refused without a reason; an unreadable one can be renamed.
    desk.setError(std::nullopt);
    EXPECT_FALSE(desk.rename(frame("day/none.CR3", 0), "新娘"));
    EXPECT_FALSE(desk.error());
    EXPECT_TRUE(desk.rename(desk.photos().value("day/IMG_6.CR3"), "补拍"));
    EXPECT_EQ(desk.job()->renamedStems->at("day/IMG_6.CR3"), "补拍");

    // A neighbour whose stored name is not valid stops every rename.
    job.renamedStems->at("other/IMG_4.CR3") = "a/b";
    desk.load(job, false);
    EXPECT_FALSE(desk.rename(desk.photos().value("day/IMG_1.CR3"), "新娘"));
    EXPECT_EQ(desk.error(), "照片名称无效：IMG_4.CR3");
    EXPECT_EQ(desk.job()->renamedStems, job.renamedStems);
}

} // namespace
