/*
 * Checks the message one instance sends another: a four-byte length and a JSON array of absolute
 * paths. `encode` and `decode` must be inverse, `progress` judges the framing alone, and `decode`
 * judges the content as well. The last test covers the step before encoding, where command-line
 * arguments are made absolute.
 */
#include "shell/InstanceMessage.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray framed(const QByteArray &body)
{
    QByteArray message(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), message.data());
    return message + body;
}

TEST(InstanceMessageTest, LocationsRoundTripInOrder)
{
    const QStringList paths = { QStringLiteral("/photos/婚礼 2026"), QStringLiteral("/photos/a.jpg"),
        QStringLiteral("/photos/a") };
    const std::optional<QList<QUrl>> urls = InstanceMessage::decode(InstanceMessage::encode(paths));
    // Stops the test here, as the lines below dereference the optional.
    ASSERT_TRUE(urls);
    ASSERT_EQ(urls->size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(urls->at(i), QUrl::fromLocalFile(paths[i]));
    // An empty list is a valid message: the result is an optional holding an empty list, not an
    // empty optional.
    EXPECT_EQ(InstanceMessage::decode(InstanceMessage::encode({})), QList<QUrl>());
}

TEST(InstanceMessageTest, BadMessagesAreRefused)
{
    struct Row {
        const char *name;
        QByteArray message;
        InstanceMessage::Progress progress;
    };
    // With a body of `maxBytes` the message is already too large, since the header comes on top.
    const QByteArray huge(InstanceMessage::maxBytes, 'x');
    // `complete` says only that the announced length has arrived, so a complete message can still
    // fail to decode. The 6-byte body ["/x"] makes a 10-byte message: 9 bytes are `incomplete`, 11
    // are `malformed`.
    const Row rows[] = {
        { "garbage", framed("\x01\x02garbage"), InstanceMessage::Progress::complete },
        { "not an array", framed(R"({"a":"/x"})"), InstanceMessage::Progress::complete },
        { "relative path", framed(R"(["/x","photos/a"])"), InstanceMessage::Progress::complete },
        { "empty path", framed(R"([""])"), InstanceMessage::Progress::complete },
        { "a number", framed(R"([1])"), InstanceMessage::Progress::complete },
        { "a nul inside", framed(R"(["/x\u0000y"])"), InstanceMessage::Progress::complete },
        { "oversize", framed(huge), InstanceMessage::Progress::malformed },
        { "bytes after the message", framed(R"(["/x"])") + "!", InstanceMessage::Progress::malformed },
        { "cut short", framed(R"(["/x"])").chopped(1), InstanceMessage::Progress::incomplete },
        { "no header yet", QByteArray("\0\0", 2), InstanceMessage::Progress::incomplete },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(InstanceMessage::progress(row.message), row.progress);
        EXPECT_FALSE(InstanceMessage::decode(row.message));
    }
}

TEST(InstanceMessageTest, ArgumentsBecomeAbsoluteInTheCallersFolder)
{
    // Paths are joined, not tidied: "../d" keeps its dots, and the repeated "a" stays twice and in
    // its place.
    EXPECT_EQ(InstanceMessage::absoluteLocations({ QStringLiteral("a"), QStringLiteral("/b/c"),
                                                     QStringLiteral("../d"), QStringLiteral("a") },
                  QStringLiteral("/home/me/shoot")),
        QStringList({ QStringLiteral("/home/me/shoot/a"), QStringLiteral("/b/c"),
            QStringLiteral("/home/me/shoot/../d"), QStringLiteral("/home/me/shoot/a") }));
}

} // namespace
