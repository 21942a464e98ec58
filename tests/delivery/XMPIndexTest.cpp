/*
 * Checks how XMPIndex finds the one sidecar belonging to an original, and when it refuses. Each
 * test builds a small folder tree with Project, then passes a relative path and the tree's URL to
 * sidecar. The answer is a file, nothing, or an exception: CullError for an ambiguous or
 * unsuitable match, FileSystemError for a folder that cannot be listed. An index remembers the
 * folders it has listed, so tests that need a fresh view create a new one.
 */
#include "delivery/XMPIndex.h"

#include "model/CullError.h"
#include "model/FileSystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A project folder with these entries: a name ending in "/" is a folder, "name -> target" a link.
struct Project {
    // The folder is deleted with this object, so a Project must outlive every use of its URL.
    QTemporaryDir root;

    explicit Project(const QStringList &entries)
    {
        for (const QString &entry : entries) {
            // An entry without an arrow gives one part, the path itself; "X.xmp -> other.txt"
            // gives two, the link and its target, both relative to the root.
            const QStringList link = entry.split(QStringLiteral(" -> "));
            const QString path = root.filePath(link.first());
            QDir().mkpath(QFileInfo(path).path());
            if (link.size() == 2) {
                EXPECT_TRUE(QFile::link(root.filePath(link.last()), path));
            } else if (entry.endsWith(u'/')) {
                EXPECT_TRUE(QDir().mkpath(path));
            } else {
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                // Three bytes, the size that the test of the sidecar's own size expects.
                file.write("xmp");
            }
        }
    }

    QUrl url() const { return QUrl::fromLocalFile(root.path()); }
};

// The size of 100 differs from a sidecar's 3, so a result that copied the original's values would
// be noticed.
OriginalFile original(const QString &path)
{
    return { path, 100, 0 };
}

const QString ambiguous = QStringLiteral("无法唯一匹配 RAW 与 XMP：%1。请检查同名文件或取消复制 XMP。");

} // namespace

TEST(XMPIndex, FindsTheOneSidecarOrRefuses)
{
    // A plain "e" followed by a combining accent: it looks like the composed letter but is a
    // different sequence of characters.
    const QString decomposed = QStringLiteral("Cafe\u0301");
    // The stem decides the match, ignoring case and Unicode form, and the found path keeps its
    // stored spelling. Two RAW files or two sidecars of one stem are ambiguous, but a JPEG next to
    // a RAW is not counted. A JPEG original gets its sidecar only when allowJPEG is set. Links and
    // folders with a sidecar's name raise an error instead of counting as absent.
    const struct {
        const char *what;
        QStringList entries;
        QString original;
        bool allowJPEG;
        QString found; // the sidecar's path, "-" for none, else the error's message
    } cases[] = {
        { "beside its RAW in a subfolder", { "A/IMG_0001.CR3", "A/IMG_0001.xmp" }, "A/IMG_0001.CR3", false,
            "A/IMG_0001.xmp" },
        { "another case, named as stored", { "IMG_0001.CR3", "img_0001.XMP" }, "IMG_0001.CR3", false,
            "img_0001.XMP" },
        { "a JPEG of the stem is no candidate", { "IMG_1.CR3", "IMG_1.JPG", "IMG_1.xmp" }, "IMG_1.CR3", false,
            "IMG_1.xmp" },
        { "a decomposed name matches its composed form", { decomposed + ".CR3", "Café.xmp" },
            decomposed + ".CR3", false, "Café.xmp" },
        { "no sidecar of the stem", { "IMG_0002.CR3", "IMG_0001.xmp" }, "IMG_0002.CR3", false, "-" },
        { "two RAW files of one stem", { "IMG_0001.CR3", "IMG_0001.NEF", "IMG_0001.xmp" }, "IMG_0001.NEF",
            false, ambiguous.arg("IMG_0001.NEF") },
        { "two sidecars differing in case", { "B/IMG_0001.CR3", "B/IMG_0001.xmp", "B/IMG_0001.XMP" },
            "B/IMG_0001.CR3", false, ambiguous.arg("B/IMG_0001.CR3") },
        { "a JPEG's lone sidecar, admitted", { "IMG_0001.JPG", "IMG_0001.xmp" }, "IMG_0001.JPG", true,
            "IMG_0001.xmp" },
        { "a JPEG's lone sidecar, not admitted", { "IMG_0001.JPG", "IMG_0001.xmp" }, "IMG_0001.JPG", false,
            ambiguous.arg("IMG_0001.JPG") },
        { "a link named like a sidecar", { "X.CR3", "other.txt", "X.xmp -> other.txt" }, "X.CR3", false,
            "XMP 不是可复制的普通文件：X.xmp。" },
        { "a folder named like a sidecar", { "X.CR3", "X.xmp/" }, "X.CR3", false,
            "XMP 不是可复制的普通文件：X.xmp。" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Project project(c.entries);
        // A new index for each case, so no listing carries over from another project.
        Delivery::XMPIndex index;
        QString found;
        try {
            const std::optional<OriginalFile> sidecar
                = index.sidecar(original(c.original), project.url(), c.allowJPEG);
            // The dash keeps "no sidecar" apart from an empty path.
            found = sidecar ? sidecar->path : QStringLiteral("-");
        } catch (const CullError &error) {
            found = error.message();
        }
        EXPECT_EQ(found.toStdString(), c.found.toStdString());
    }
}

TEST(XMPIndex, ReturnsTheSidecarsOwnSizeAndDate)
{
    Project project({ QStringLiteral("A/IMG_0001.CR3"), QStringLiteral("A/IMG_0001.xmp") });
    Delivery::XMPIndex index;
    const std::optional<OriginalFile> sidecar
        = index.sidecar(original(QStringLiteral("A/IMG_0001.CR3")), project.url(), false);
    ASSERT_TRUE(sidecar);
    const QFileInfo info(project.root.filePath(QStringLiteral("A/IMG_0001.xmp")));
    EXPECT_EQ(sidecar->size, 3);
    // The index counts seconds from a point 978307200 seconds after the Unix epoch, so Unix time
    // 978307300 reads as 100. The tolerance of 2 ms covers Qt's rounding to milliseconds and the
    // floating point arithmetic.
    EXPECT_NEAR(sidecar->modified, info.lastModified().toMSecsSinceEpoch() / 1000.0 - 978307200, 0.002);
}

TEST(XMPIndex, ListsEachFolderOnceAndPassesOnListingFailures)
{
    Project project({ QStringLiteral("A/IMG_0001.CR3"), QStringLiteral("A/IMG_0002.CR3"),
        QStringLiteral("A/IMG_0002.xmp"), QStringLiteral("IMG_0003.CR3") });
    QStringList listed;
    // Records each listing and then does the real one, so the calls can be counted without
    // changing the results.
    Delivery::XMPIndex index([&](const QString &folder) {
        listed.append(folder);
        return Delivery::listFolder(folder);
    });
    EXPECT_FALSE(index.sidecar(original(QStringLiteral("A/IMG_0001.CR3")), project.url(), false));
    // A sidecar made after the folder was listed is not seen by the same index.
    QFile late(project.root.filePath(QStringLiteral("A/IMG_0001.xmp")));
    ASSERT_TRUE(late.open(QIODevice::WriteOnly));
    EXPECT_FALSE(index.sidecar(original(QStringLiteral("A/IMG_0001.CR3")), project.url(), false));
    // Answered from the first listing of A, which already held this sidecar.
    EXPECT_TRUE(index.sidecar(original(QStringLiteral("A/IMG_0002.CR3")), project.url(), false));
    EXPECT_FALSE(index.sidecar(original(QStringLiteral("IMG_0003.CR3")), project.url(), false));
    // Four lookups in two folders cause two listings, in order of first use. The root appears
    // without a trailing slash.
    EXPECT_EQ(listed, QStringList({ project.root.filePath(QStringLiteral("A")), project.root.path() }));

    try {
        index.sidecar(original(QStringLiteral("B/IMG_0004.CR3")), project.url(), false);
        // Reached only if nothing was thrown; without it a silent success would pass.
        ADD_FAILURE() << "a missing folder was listed";
    } catch (const FileSystemError &error) {
        // The message names the folder relative to the project, not by its full path.
        EXPECT_EQ(error.message().toStdString(), "B：文件不存在");
    }
}
