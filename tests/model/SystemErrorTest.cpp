/*
 * Checks the sentence shown for a failed file operation: the name, a full-width colon and a
 * reason. Several error numbers share one reason, and the rest fall back to the system's text.
 */
#include "model/SystemError.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

TEST(SystemError, NamesTheFileAndTheReasonInChinese)
{
    const struct {
        int error;
        const char *sentence;
    } cases[] = {
        { EACCES, "a/IMG_1.JPG：没有访问权限" },
        { EPERM, "a/IMG_1.JPG：没有访问权限" },
        { ENOSPC, "a/IMG_1.JPG：磁盘空间不足" },
        { EFBIG, "a/IMG_1.JPG：磁盘空间不足" },
        { EDQUOT, "a/IMG_1.JPG：磁盘空间不足" },
        { EROFS, "a/IMG_1.JPG：位置为只读" },
        { ENOENT, "a/IMG_1.JPG：文件不存在" },
        { EIO, "a/IMG_1.JPG：读写出错" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(systemErrorSentence(QStringLiteral("a/IMG_1.JPG"), c.error), QString::fromUtf8(c.sentence))
            << c.error;
}

TEST(SystemError, OtherFailuresKeepTheSystemsOwnTextAndNeverTheLibrarysPrefix)
{
    const QString sentence = systemErrorSentence(QStringLiteral("婚礼"), ENOTEMPTY);
    EXPECT_TRUE(sentence.startsWith(QStringLiteral("婚礼：")));
    // The name and the colon take 3 characters, so anything longer proves that a reason follows.
    // Its wording belongs to the system and isn't compared.
    EXPECT_GT(sentence.size(), 3);

    // What std::filesystem throws carries a code; the sentence is built from the code alone.
    std::error_code code;
    // With an error code as argument the constructor reports the missing folder there instead of
    // throwing.
    std::filesystem::directory_iterator("/no/such/place/at/all", code);
    ASSERT_TRUE(code);
    const QString fromFilesystem = systemErrorSentence(QStringLiteral("place"), code);
    EXPECT_EQ(fromFilesystem, QStringLiteral("place：文件不存在"));
    EXPECT_FALSE(fromFilesystem.contains(QStringLiteral("filesystem error")));
}
