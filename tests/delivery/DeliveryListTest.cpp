/*
 * Checks the two texts that accompany a delivery, the CSV list and the plain summary, from jobs
 * and outcomes filled in by hand instead of by an export run. The CSV is parsed again by Python's
 * csv module, so quoting is judged by an independent reader and python3 has to be on the path. The
 * summary is compared as text, once for a job with failures and once after they are cleared.
 */
#include "QtPrinters.h"

#include "delivery/DeliveryOutcome.h"

#include "model/CullError.h"
#include "model/WeddingJob.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The fixed size and dimensions come back as "1000" and "6000×4000" in the expected rows. The
// capture time stays unset, which gives an empty time cell.
Photo photo(const QString &path, std::optional<OriginalFile> companion = std::nullopt)
{
    Photo record;
    record.path = path;
    record.size = 1000;
    record.width = 6000;
    record.height = 4000;
    record.rawCompanion = companion;
    return record;
}

// A job whose photos form one group each, in the given order.
WeddingJob jobOf(const QList<Photo> &photos)
{
    WeddingJob job;
    job.shootingType = ShootingType::portrait;
    job.photos = photos;
    for (const Photo &record : photos)
        job.groups.append(PhotoGroup { .photos = { record.path } });
    return job;
}

// The rows as Python's csv module reads them back.
QList<QStringList> pythonRows(const QByteArray &data)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("list.csv")));
    file.open(QIODevice::WriteOnly);
    file.write(data);
    file.close();
    QProcess python;
    // "utf-8-sig" drops the byte order mark, so it does not stick to the first header cell, and
    // newline='' leaves line ends to the csv reader, so a line feed inside a quoted cell survives.
    // JSON carries the cells back with non-ASCII text escaped, whatever encoding the output has.
    python.start(QStringLiteral("python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import csv, json, sys\n"
                           "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                           "    print(json.dumps(list(csv.reader(f))))"),
            file.fileName() });
    // If python3 can't start or fails, its output is empty and no rows come back, so the callers'
    // checks on the row count fail before a row is indexed.
    python.waitForFinished();
    QList<QStringList> rows;
    for (const QJsonValue row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue cell : row.toArray())
            cells.append(cell.toString());
        rows.append(cells);
    }
    return rows;
}

} // namespace

TEST(DeliveryList, EveryOriginalOfEveryPhotoInGroupOrderAsSpreadsheetsReadIt)
{
    // One photo record with two originals gives two rows, which differ in path, name, bytes,
    // export path and hash and share the rest.
    Photo pair = photo(
        QStringLiteral("day/IMG_2.JPG"), OriginalFile { QStringLiteral("day/IMG_2.CR3"), 25000000, 0 });
    // The fraction is cut off, not rounded: .75 still gives second 40 in the list.
    pair.captured = 700000000.75; // 2023-03-08 20:26:40 on the camera's clock
    // A leading "-" can make a spreadsheet read a cell as a formula, so the list puts an
    // apostrophe before it, in names as well as in reasons.
    Photo excluded = photo(QStringLiteral("-x.jpg"));
    Photo odd = photo(QStringLiteral("odd.jpg"));
    WeddingJob job = jobOf({ pair, excluded, odd });
    job.renamedStems = std::map<QString, QString> { { pair.path, QStringLiteral("Bride") } };
    // The manual decision outranks the plan's keep: the status cell reads 待复核 and the source
    // 摄影师决定, while the suggestion cell still shows 建议保留.
    job.decisions = { { pair.path, ManualChoice::review } };
    job.ratings = std::map<QString, int> { { pair.path, 4 } };
    job.finderColors = std::map<QString, FinderColor> { { pair.path, FinderColor::red } };
    // The link shows at both ends: odd.jpg is the pair's reference photo, and the pair's path
    // joins the photos that odd.jpg replaces.
    job.manualReplacements = std::map<QString, QString> { { pair.path, QStringLiteral("odd.jpg") } };
    job.manualTopics = std::map<QString, QList<Topic>> { { pair.path, {} } };

    Delivery::Outcome outcome;
    // These reasons cover both kinds of escaping: "=SUM(A1)" and "-x" gain an apostrophe, while
    // the comma, quotes and line feed need only CSV quoting. The replaced IDs are given as b, a
    // and have to come out sorted.
    outcome.plan = {
        { pair.path, Proposal { .state = ProposalState::keep, .reason = QStringLiteral("=SUM(A1)") } },
        { excluded.path, Proposal { .state = ProposalState::alternate, .reason = QStringLiteral("-x") } },
        { odd.path,
            Proposal { .state = ProposalState::keep,
                .reason = QStringLiteral("a, \"b\"\nc"),
                .comparisonReference = QStringLiteral("-x.jpg"),
                .replacedIDs = QList<QString> { QStringLiteral("b"), QStringLiteral("a") } } },
    };
    outcome.exportPaths = { { pair.path, QStringLiteral("待复核/day/Bride.JPG") },
        { QStringLiteral("day/IMG_2.CR3"), QStringLiteral("待复核/day/Bride.CR3") },
        { odd.path, QStringLiteral("已筛选/odd.jpg") } };
    // odd.jpg has an export path but no hash, and its row leaves both cells empty: a path is
    // listed only for a file that was really copied.
    outcome.attempt.hashes = { { pair.path, QStringLiteral("size:1000") },
        { QStringLiteral("day/IMG_2.CR3"), QStringLiteral("size:25000000") } };

    const QByteArray data = Delivery::deliveryList(job, outcome);
    ASSERT_TRUE(data.startsWith(
        "\xEF\xBB\xBF原片相对路径,照片名称,拍摄时间（相机）,尺寸,源文件字节,工作台状态,主题,星级,颜色标记,"
        "自动建议,人工结论,原因,导出相对路径,SHA-256,决定来源,对照原片,替代的原片\r\n"));
    EXPECT_TRUE(data.endsWith("\r\n"));
    EXPECT_EQ(data.count("\r\n"), 5)
        << "header, two rows of the pair and two single photos; the newline in a "
           "cell stays a bare line feed";

    const QStringList pairCells = { QStringLiteral("2023-03-08T20:26:40"), QStringLiteral("6000×4000") };
    const QList<QStringList> expected = {
        { "day/IMG_2.JPG", "Bride.JPG", pairCells[0], pairCells[1], "1000", "待复核", "", "4", "红色",
            "建议保留", "送复核", "'=SUM(A1)", "待复核/day/Bride.JPG", "size:1000", "摄影师决定", "odd.jpg",
            "" },
        { "day/IMG_2.CR3", "Bride.CR3", pairCells[0], pairCells[1], "25000000", "待复核", "", "4", "红色",
            "建议保留", "送复核", "'=SUM(A1)", "待复核/day/Bride.CR3", "size:25000000", "摄影师决定",
            "odd.jpg", "" },
        { "'-x.jpg", "'-x.jpg", "", "6000×4000", "1000", "已排除", "", "", "", "相似备选", "", "'-x", "", "",
            "自动建议", "", "" },
        { "odd.jpg", "odd.jpg", "", "6000×4000", "1000", "已保留", "", "", "", "建议保留", "", "a, \"b\"\nc",
            "", "", "替代入选", "'-x.jpg", "a | b | day/IMG_2.JPG" },
    };
    const QList<QStringList> rows = pythonRows(data);
    // Fatal on purpose, because the loop below indexes rows[i + 1]; row 0 is the header.
    ASSERT_EQ(rows.size(), 5);
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[i + 1], expected[i]) << "row " << i + 1;

    // A RAW-only list, limited to a selection: the pair's JPEG has no row, the others are not listed.
    outcome.format = OriginalFormat { OriginalFormat::Kind::raw, {} };
    // The selection names the photo by its own path, the JPEG, yet the row that remains is that of
    // its RAW companion.
    outcome.specificIDs = QSet<QString> { pair.path };
    const QList<QStringList> raw = pythonRows(Delivery::deliveryList(job, outcome));
    ASSERT_EQ(raw.size(), 2);
    EXPECT_EQ(raw[1].first(), "day/IMG_2.CR3");

    // A slash in a new stem would turn one file name into a folder and a file, so the list is
    // refused as a whole.
    job.renamedStems = std::map<QString, QString> { { pair.path, QStringLiteral("a/b") } };
    EXPECT_THROW(Delivery::deliveryList(job, outcome), CullError);
}

TEST(RulesSummary, StatusCountsMomentsAndSortedProblems)
{
    Photo kept
        = photo(QStringLiteral("仪式/IMG_1.JPG"), OriginalFile { QStringLiteral("仪式/IMG_1.CR3"), 1, 0 });
    Photo review = photo(QStringLiteral("b.jpg"));
    Photo missed = photo(QStringLiteral("c.jpg"));
    WeddingJob job = jobOf({ kept, review, missed });
    // With no shooting type the summary falls back to 婚礼跟拍, which also brings in the block of
    // wedding moments.
    job.shootingType.reset();
    // Only one photo has the ceremony topic, hence 拍到 1 for 仪式; the empty lists settle that the
    // other two belong to no moment.
    job.manualTopics = std::map<QString, QList<Topic>> { { kept.path, { Topic::ceremony } },
        { review.path, {} }, { missed.path, {} } };

    Delivery::Outcome outcome;
    outcome.plan = { { kept.path, Proposal { .state = ProposalState::keep } },
        { review.path, Proposal { .state = ProposalState::review } },
        { missed.path, Proposal { .state = ProposalState::keep } } };
    outcome.kept = { kept.path, missed.path };
    outcome.review = { review.path };
    outcome.exportPaths
        = { { kept.path, "已筛选/仪式/IMG_1.JPG" }, { "仪式/IMG_1.CR3", "已筛选/仪式/IMG_1.CR3" },
              { review.path, "待复核/b.jpg" }, { missed.path, "已筛选/c.jpg" } };
    // Of the four hashes three belong to originals, giving 3 个 copied and verified, and the .xmp
    // one is counted on its own line as a copied sidecar. c.jpg has none because its copy failed.
    outcome.attempt.hashes = { { kept.path, "d1" }, { "仪式/IMG_1.CR3", "d2" }, { "仪式/IMG_1.xmp", "d3" },
        { review.path, "d4" } };
    // Entered out of order; the summary lists a.jpg before c.jpg, and all failures before the
    // warnings.
    outcome.attempt.failures = { { "c.jpg", "扫描后文件已变化：c.jpg。请重新扫描。" }, { "a.jpg", "x" } };
    outcome.attempt.warnings = { { "b.jpg · XMP", "w2" }, { "b.jpg", "w1" } };
    outcome.copyExistingXMP = true;
    outcome.writeRatings = true;
    outcome.xmpWritten = 2;

    const QByteArray text = Delivery::rulesSummary(job, outcome);
    const QString expectedStart = QStringLiteral("导出状态：未全部完成\n拍摄类型：婚礼跟拍\n扫描底片：3 张\n"
                                                 "复制并校验原始文件：3 个\n另存待复核：1 张\n"
                                                 "随 RAW 复制已有 XMP：1 个\n已写入星级或色标的 XMP：2 份\n"
                                                 "\n婚礼环节（拍摄和下限按项目，本次按已复制的照片计数）\n");
    const QString expectedEnd
        = QStringLiteral("失败 · a.jpg · x\n失败 · c.jpg · 扫描后文件已变化：c.jpg。请重新扫描。\n"
                         "标记提醒 · b.jpg · w1\n标记提醒 · b.jpg · XMP · w2\n");
    const QString summary = QString::fromUtf8(text);
    // Unlike the CSV list, the summary has no byte order mark, and its lines end in a bare line
    // feed.
    EXPECT_FALSE(text.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(summary.startsWith(expectedStart)) << summary.toStdString();
    EXPECT_TRUE(summary.endsWith(expectedEnd)) << summary.toStdString();
    // The text stops before the minimum's number, so a changed minimum does not break this check.
    EXPECT_TRUE(summary.contains(QStringLiteral("\n仪式 · 拍到 1 · 项目已留 1 · 下限 ")))
        << summary.toStdString();
    EXPECT_FALSE(summary.contains(u'\r'));

    // Not a wedding, nothing failed, no XMP asked for: no moment block, no XMP lines.
    job.shootingType = ShootingType::weddingPortrait;
    // c.jpg still has no hash, yet the status turns to 全部完成: it does not compare the hashes with
    // the kept photos.
    outcome.attempt.failures.clear();
    outcome.attempt.warnings.clear();
    // The .xmp hash and xmpWritten stay as they were, so it is these two flags that decide whether
    // the XMP lines appear.
    outcome.copyExistingXMP = outcome.writeRatings = false;
    EXPECT_EQ(QString::fromUtf8(Delivery::rulesSummary(job, outcome)),
        QStringLiteral("导出状态：全部完成\n拍摄类型：婚纱照\n扫描底片：3 张\n复制并校验原始文件：3 "
                       "个\n另存待复核：1 张\n"));
}
