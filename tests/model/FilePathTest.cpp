/*
 * Checks how a slash-separated path is cut into folder, name, stem and extension, and which
 * strings count as plain relative paths. The pieces must agree: stem and extension come from the
 * last component, and withoutExtension is the folder plus the stem.
 */
#include "model/FilePath.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(FilePath, SplitsEveryEdgeOfANameOneWay)
{
    // An extension needs text on both sides of the last dot in the last component: a.b.c gives
    // stem a.b and extension c, while .x and a. keep their dot in the stem.
    const struct {
        const char *path, *folder, *lastComponent, *stem, *extension, *withoutExtension;
    } cases[] = {
        { "a/IMG_1.CR3", "a", "IMG_1.CR3", "IMG_1", "CR3", "a/IMG_1" },
        { "IMG_1.jpg", "", "IMG_1.jpg", "IMG_1", "jpg", "IMG_1" },
        { "a.b.c", "", "a.b.c", "a.b", "c", "a.b" },
        { ".x", "", ".x", ".x", "", ".x" }, // a hidden file's name, not an extension
        { "d/.x", "d", ".x", ".x", "", "d/.x" },
        { "a.", "", "a.", "a.", "", "a." }, // a trailing dot opens no extension
        { "noext", "", "noext", "noext", "", "noext" },
        { "f.d/a", "f.d", "a", "a", "", "f.d/a" }, // a dot in a folder name
        { "f.d/a.b", "f.d", "a.b", "a", "b", "f.d/a" },
        { "..", "", "..", "..", "", ".." },
        { "", "", "", "", "", "" },
        { "婚礼/新娘.JPEG", "婚礼", "新娘.JPEG", "新娘", "JPEG", "婚礼/新娘" },
    };
    for (const auto &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(FilePath::folder(path), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(FilePath::lastComponent(path), QString::fromUtf8(c.lastComponent)) << c.path;
        EXPECT_EQ(FilePath::stem(path), QString::fromUtf8(c.stem)) << c.path;
        EXPECT_EQ(FilePath::extension(path), QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(FilePath::withoutExtension(path), QString::fromUtf8(c.withoutExtension)) << c.path;
    }
}

TEST(FilePath, StaysInsideOnlyForPlainRelativePaths)
{
    // Dots are harmless within a longer name, as in "..a"; only a component that is exactly "." or
    // ".." is refused.
    for (const char *inside : { "a.jpg", "A/B/c.CR3", "..a", "a..", ".x", "a/.x", "婚礼/新娘.JPEG" })
        EXPECT_TRUE(FilePath::staysInside(QString::fromUtf8(inside))) << inside;
    // Paths are not normalised first: "a/.." fails for its component, and a leading, trailing or
    // doubled slash fails for the empty component it makes.
    for (const char *outside : { "", "/a.jpg", "a/", "a//b", ".", "..", "./a", "a/./b", "a/..", "../a" })
        EXPECT_FALSE(FilePath::staysInside(QString::fromUtf8(outside))) << outside;
    // The NUL is joined on as a QChar because a C string passed to fromUtf8 would end at it.
    EXPECT_FALSE(FilePath::staysInside(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
}
