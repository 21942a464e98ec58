/*
 * Checks that a path and an errno value become one readable sentence, the same through message()
 * and what(), with a code that compares equal to the portable std::errc condition.
 */
#include "model/FileSystemError.h"

#include "model/CullError.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <type_traits>

TEST(FileSystemError, CarriesTheSentenceAndItsCause)
{
    const FileSystemError error(QStringLiteral("A/IMG_0001.xmp"), ENOSPC);
    EXPECT_EQ(error.message(), QStringLiteral("A/IMG_0001.xmp：磁盘空间不足"));
    EXPECT_EQ(QString::fromUtf8(error.what()), error.message());
    EXPECT_EQ(error.code(), std::errc::no_space_on_device);
    // A platform failure stays distinguishable from the program's own refusals.
    static_assert(!std::is_base_of_v<CullError, FileSystemError>);
}
