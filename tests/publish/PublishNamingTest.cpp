#include "publish/PublishPipeline.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PublishNamingTest, Sanitize)
{
    const std::pair<QString, QString> cases[] = {
        { "婚礼", "婚礼" },
        { "a/b:c", "a-b-c" },
        { "a*?\"<>|\\b", "a-------b" },
        { "x//y", "x--y" },
        { QString("a") + QChar(0) + "b", "a-b" },
        { "\n 婚礼 \t", "婚礼" },
        { "   ", "image" },
        { "", "image" },
        { ".", "image" },
        { " .. ", "image" },
        { "...", "..." },
        { "./..", ".-.." },
        // At most 80 user-perceived characters and 200 bytes of UTF-8, cut between characters.
        { QString(100, u'x'), QString(80, u'x') },
        { QString(80, u'x'), QString(80, u'x') },
        { QString(100, QChar(u'长')), QString(66, QChar(u'长')) }, // 3 bytes each
        { QString::fromUtf8("💍").repeated(63), QString::fromUtf8("💍").repeated(50) }, // 4 bytes each
        { QString::fromUtf8("💍").repeated(49) + "abcde", QString::fromUtf8("💍").repeated(49) + "abcd" },
        // A family emoji is one user-perceived character of 18 bytes.
        { QString::fromUtf8("👨‍👩‍👧").repeated(81),
            QString::fromUtf8("👨‍👩‍👧").repeated(11) },
        // Combining marks stay with their letter: "é" as two code points is 3 bytes.
        { QString::fromUtf8("e\u0301").repeated(81), QString::fromUtf8("e\u0301").repeated(66) },
        { QString::fromUtf8("e\u0301").repeated(66) + QString::fromUtf8("e\u0301\u0302"),
            QString::fromUtf8("e\u0301").repeated(66) },
        { QString(79, u'x') + QString::fromUtf8("e\u0301\u0302y"),
            QString(79, u'x') + QString::fromUtf8("e\u0301\u0302") },
        { QString::fromUtf8("e") + QString::fromUtf8("\u0301").repeated(120), "image" },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(PublishPipeline::sanitize(text), expected) << text.toStdString();
}

TEST(PublishNamingTest, FileName)
{
    const PublishSource source { QStringLiteral("/照片/第一天/IMG_0001.JPG"), {} };
    const QDate date(2024, 5, 31);
    struct Case {
        const char *pattern, *project;
        PublishTarget target;
        int index;
        const char *expected;
    };
    const Case cases[] = {
        { "{project}-{platform}-{index}", "婚礼", PublishTarget::xhs34, 1, "婚礼-小红书竖版-01.jpg" },
        { "{project}-{platform}-{index}", "婚礼", PublishTarget::douyin916, 100, "婚礼-抖音竖屏-100.jpg" },
        { "{target}_{date}_{original}", "p", PublishTarget::moments45, 7,
            "moments-45_20240531_IMG_0001.jpg" },
        { "{index}{index}", "p", PublishTarget::xhs11, 9, "0909.jpg" },
        { "cover", "p", PublishTarget::xhs11, 3, "cover.jpg" },
        { "{Project}", "p", PublishTarget::xhs11, 3, "{Project}.jpg" },
        // Text brought in is searched for later placeholders only.
        { "{project}", "第{index}组", PublishTarget::xhs11, 3, "第03组.jpg" },
        { "{platform}{project}", "{platform}", PublishTarget::moments11, 1, "朋友圈方图朋友圈方图.jpg" },
        { "{project}", "a/b:c", PublishTarget::xhs11, 1, "a-b-c.jpg" },
        { "{project}", "  ", PublishTarget::xhs11, 1, "image.jpg" },
        { "{original}/{original}", "p", PublishTarget::xhs11, 1, "IMG_0001-IMG_0001.jpg" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PublishPipeline::fileName(QString::fromUtf8(c.pattern), QString::fromUtf8(c.project),
                      c.target, c.index, source, date),
            QString::fromUtf8(c.expected))
            << c.pattern << " / " << c.project;
    }
    const QString longName = PublishPipeline::fileName(
        QString(90, u'x') + "{index}", "p", PublishTarget::xhs11, 1, source, date);
    EXPECT_EQ(longName, QString(80, u'x') + ".jpg");
    EXPECT_EQ(
        PublishPipeline::fileName("{original}", "p", PublishTarget::xhs11, 1, { "/a/.hidden", {} }, date),
        QStringLiteral(".hidden.jpg"));
    // "{original}" comes last: a source's name is never searched for placeholders.
    EXPECT_EQ(PublishPipeline::fileName(
                  "{original}", "p", PublishTarget::xhs11, 1, { "/a/{project}.jpg", {} }, date),
        QStringLiteral("{project}.jpg"));
}

TEST(PublishNamingTest, DecodeSizeFollowsTheLargestTarget)
{
    const std::pair<std::set<PublishTarget>, int> cases[] = {
        { { PublishTarget::xhs34 }, 2484 },
        { { PublishTarget::xhs11 }, 1620 },
        { { PublishTarget::moments45 }, 2025 },
        { { PublishTarget::moments11 }, 1620 },
        { { PublishTarget::douyin916 }, 2880 },
        { { PublishTarget::xhs11, PublishTarget::douyin916 }, 2880 },
        { { PublishTarget::xhs34, PublishTarget::moments45 }, 2484 },
        { {}, 1600 },
    };
    for (const auto &[targets, size] : cases)
        EXPECT_EQ(PublishPipeline::decodeSize(targets), size) << targets.size();
}

class PublishCollectTest : public testing::Test {
protected:
    void touch(const QString &relative)
    {
        const QString path = m_root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList collected(const QString &folder)
    {
        QStringList paths;
        for (const PublishSource &source : PublishPipeline::collect(QUrl::fromLocalFile(folder))) {
            EXPECT_TRUE(source.faces.isEmpty());
            paths.append(QDir(m_root.path()).relativeFilePath(source.path));
        }
        return paths;
    }

    QTemporaryDir m_root;
};

TEST_F(PublishCollectTest, PicturesOfEverySubfolderInNaturalOrder)
{
    for (const char *name :
        { "A.JPG", "b.heic", "c.cr3", ".hidden.jpg", "IMG_10.jpg", "IMG_2.jpg", "notes.txt", "sub/d.png",
            "sub/deeper/e.WebP", "sub/f.tiff", ".secret/g.jpg", "h.jpeg", "i.heif", "j.tif" })
        touch(name);
    QDir(m_root.path()).mkdir("folder.jpg");
    QFile::link(m_root.filePath("A.JPG"), m_root.filePath("link.jpg"));
    QFile::link(m_root.filePath("sub"), m_root.filePath("linked"));
    EXPECT_EQ(collected(m_root.path()),
        QStringList({ "A.JPG", "b.heic", "h.jpeg", "i.heif", "IMG_2.jpg", "IMG_10.jpg", "j.tif", "sub/d.png",
            "sub/deeper/e.WebP", "sub/f.tiff" }));
    EXPECT_EQ(collected(m_root.filePath("sub/deeper")), QStringList({ "sub/deeper/e.WebP" }));
}

TEST_F(PublishCollectTest, AFolderThatCantBeReadGivesNothing)
{
    EXPECT_TRUE(collected(m_root.filePath("missing")).isEmpty());
    touch("a.jpg");
    EXPECT_TRUE(collected(m_root.filePath("a.jpg")).isEmpty());
    EXPECT_TRUE(PublishPipeline::collect(QUrl("https://example.org/photos")).isEmpty());
}

} // namespace
