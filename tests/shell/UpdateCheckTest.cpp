/*
 * Covers the update check from its plain parts to the whole request. Version comparison, the
 * fallback version and decoding are tested as functions, then a check runs against a local HTTP
 * stub and reports through its finished signal. A result is an offered update or nothing, and
 * failures look the same as having no news. The tests therefore also look at the stub's requests
 * and connections to tell whether the server was asked at all.
 */
#include "HttpStub.h"

#include "shell/AppUpdateChecker.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(AppUpdateCheckerTest, IsNewerComparesDottedNumbers)
{
    // Versions are compared piece by piece as numbers, so 10.0 is above 9.9. Missing pieces count
    // as 0, which makes 2.0 equal to 2.0.0, and so do pieces that are no number: 2.0.1-beta reads
    // as 2.0.0, which is not above 2.0.0 but is above 2.0.-1. The largest accepted piece is that
    // of a signed 64-bit number.
    const struct {
        const char *candidate;
        const char *current;
        bool newer;
    } cases[] = {
        { "2.1", "2.0.9", true },
        { "2.0", "2.0.0", false },
        { "2.0.0", "2.0", false },
        { "10.0", "9.9", true },
        { "9.9", "10.0", false },
        { "2.3", "2.3.0", false },
        { "2.3.0.1", "2.3", true },
        { "2.0.1-beta", "2.0.0", false }, // its last piece is no number
        { "2.0.1-beta", "2.0.-1", true },
        { "2..1", "2.0.9", true }, // empty pieces dropped: 2.1
        { "1..2", "1.1", true },
        { "a2.0", "0.9", false }, // a leading letter counts as 0
        { "+3", "2.9", true },
        { "-1", "0", false },
        { "2.9223372036854775808", "2.1", false }, // too large: 0
        { "2.9223372036854775807", "2.9223372036854775806", true },
        { "", "", false },
        { "1", "", true },
        { ".", "0", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            AppUpdateChecker::isNewer(QString::fromUtf8(c.candidate), QString::fromUtf8(c.current)), c.newer)
            << c.candidate << " vs " << c.current;
}

TEST(AppUpdateCheckerTest, CurrentVersionIsTheBuildsTrimmedElseTwoZeroZero)
{
    // Trimming comes before the test for emptiness, so a version made of blanks falls back just as
    // an empty one does.
    EXPECT_EQ(AppUpdateChecker::currentVersion(QStringLiteral("2.3.9")), QStringLiteral("2.3.9"));
    EXPECT_EQ(AppUpdateChecker::currentVersion(QStringLiteral(" 2.3.9\n")), QStringLiteral("2.3.9"));
    EXPECT_EQ(AppUpdateChecker::currentVersion(QString()), QStringLiteral("2.0.0"));
    EXPECT_EQ(AppUpdateChecker::currentVersion(QStringLiteral("  ")), QStringLiteral("2.0.0"));
}

TEST(AppUpdateCheckerTest, DecodeTakesOnlyAnObjectWithStringsOrNulls)
{
    using Payload = AppUpdateChecker::Payload;
    // A missing field and a null one both stay at their default, and an unknown key is ignored
    // whatever it holds. One known field of another type rejects the whole body, even when the
    // version itself is fine. So do text after the object and an object left open.
    const struct {
        const char *body;
        std::optional<Payload> payload;
    } cases[] = {
        { R"({"latestVersion":"2.4.0","releaseNotes":"n","macDownloadURL":"https://d"})",
            Payload { "2.4.0", "n", "https://d" } },
        { R"({"latestVersion":"2.4.0","other":[1,2]})", Payload { "2.4.0", {}, {} } },
        { R"({"latestVersion":null,"releaseNotes":null})", Payload {} },
        { R"({})", Payload {} },
        { R"({"latestVersion":2.4})", std::nullopt },
        { R"({"latestVersion":"2.4","releaseNotes":["a"]})", std::nullopt },
        { R"({"latestVersion":"2.4","macDownloadURL":true})", std::nullopt },
        { R"(["latestVersion"])", std::nullopt },
        { R"("2.4.0")", std::nullopt },
        { R"({"latestVersion":"2.4.0")", std::nullopt },
        { R"({"latestVersion":"2.4.0"} trailing)", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppUpdateChecker::decode(c.body), c.payload) << c.body;
}

class UpdateCheckTest : public testing::Test {
protected:
    // Runs one check to its end and returns what it offered. The wait of 10 s is longer than the
    // default deadline of 5 s, so a silent server ends by the check's own deadline.
    std::optional<AppUpdateInfo> check(const QString &base, const QString &current = QStringLiteral("2.3.9"),
        std::chrono::milliseconds deadline = 5s)
    {
        UpdateCheck check(network, base, current, deadline);
        // The spy is attached after the check is constructed, so the signal has to come later than
        // the constructor, even where no request is made.
        QSignalSpy finished(&check, &UpdateCheck::finished);
        EXPECT_TRUE(finished.wait(10000));
        EXPECT_EQ(finished.size(), 1);
        // Reading with value() gives an empty result when no signal was recorded, so a failed wait
        // above is reported without an out-of-range access here.
        return finished.value(0).value(0).value<std::optional<AppUpdateInfo>>();
    }

    // Shared by the checks of one test. It outlives them, since a check is a local of the helper.
    QNetworkAccessManager network;
};

TEST_F(UpdateCheckTest, AsksOnceForTheVersionWhateverTheTrailingSlashes)
{
    for (const QString &end : { QString(), QStringLiteral("/"), QStringLiteral("//") }) {
        // A new stub for each ending keeps the request count at one per round. It answers with the
        // current version, so nothing is offered and the request itself is what matters.
        HttpStub stub({ HttpStub::reply(200, R"({"latestVersion":"2.3.9"})") });
        EXPECT_FALSE(check(stub.url(end)));
        ASSERT_EQ(stub.requests().size(), 1) << qPrintable(end);
        EXPECT_EQ(stub.requests()[0].method, "GET");
        EXPECT_EQ(stub.requests()[0].path, "/api/version");
        EXPECT_TRUE(stub.requests()[0].body.isEmpty());
    }
}

TEST_F(UpdateCheckTest, AnAddressWithoutTheExactSchemeMakesNoConnection)
{
    // The stub would offer 9.0 to anyone who reached it, so an accepted address would show up as
    // an update as well as a connection.
    HttpStub stub({ HttpStub::reply(200, R"({"latestVersion":"9.0"})") });
    // Cuts off the lower-case scheme, so that the rows can put their own in front of the same
    // reachable host and port.
    const QString hostAndPort = stub.url().mid(QStringLiteral("http://").size());
    for (const QString &base :
        { QStringLiteral("HTTPS://") + hostAndPort, QStringLiteral("HTTP://") + hostAndPort,
            QStringLiteral("ftp://") + hostAndPort, hostAndPort, QString() })
        EXPECT_FALSE(check(base)) << qPrintable(base);
    EXPECT_EQ(stub.connections(), 0);
}

TEST_F(UpdateCheckTest, ANewerVersionIsOfferedTrimmed)
{
    // The doubled backslash leaves an escape for the JSON parser, which turns it into a real line
    // break at the end of the version. Trimming has to remove that too.
    HttpStub stub({ HttpStub::reply(200, "{\"latestVersion\":\" 2.4.0\\n\"}") });
    const std::optional<AppUpdateInfo> update = check(stub.url());
    ASSERT_TRUE(update);
    // Fields the server left out arrive as empty strings.
    EXPECT_EQ(*update, (AppUpdateInfo { "2.3.9", "2.4.0", "", "" }));

    HttpStub full({ HttpStub::reply(200,
        R"({"latestVersion":"2.4.0","releaseNotes":"  新增功能\n修复 ","macDownloadURL":" https://127.0.0.1/d "})") });
    // Trimming takes the blanks at both ends of the notes and keeps the line break between their
    // two lines.
    EXPECT_EQ(
        check(full.url()), (AppUpdateInfo { "2.3.9", "2.4.0", "新增功能\n修复", "https://127.0.0.1/d" }));
}

TEST_F(UpdateCheckTest, EveryFailureOffersNothing)
{
    // This body would be offered if it were read, so the rows that send it with 304, 500 or 302
    // show that the status alone is enough to turn it down.
    const QByteArray valid = R"({"latestVersion":"9.0.0"})";
    const struct {
        const char *name;
        HttpStub::Step step;
        // Rows are checked against 2.3.9 unless they say otherwise. One sets 2.3.0, to which the
        // offered 2.3 is equal, so it is not newer. The row with 70000 bytes of notes is valid
        // JSON with a newer version and fails by its size.
        QString current = QStringLiteral("2.3.9");
    } cases[] = {
        { "not modified", HttpStub::reply(304, valid) },
        { "server error", HttpStub::reply(500, valid) },
        { "redirect without a target", HttpStub::reply(302, valid) },
        { "numeric version", HttpStub::reply(200, R"({"latestVersion":9})") },
        { "array body", HttpStub::reply(200, R"([{"latestVersion":"9.0.0"}])") },
        { "not json", HttpStub::reply(200, "<html>9.0.0</html>") },
        { "empty version", HttpStub::reply(200, R"({"latestVersion":"  "})") },
        { "no version", HttpStub::reply(200, R"({"releaseNotes":"x"})") },
        { "same version", HttpStub::reply(200, R"({"latestVersion":"2.3.9"})") },
        { "older version", HttpStub::reply(200, R"({"latestVersion":"2.3"})"), QStringLiteral("2.3.0") },
        { "too large",
            HttpStub::reply(
                200, R"({"latestVersion":"9.0.0","releaseNotes":")" + QByteArray(70000, 'x') + "\"}") },
        { "closed", HttpStub::close() },
        { "silent", HttpStub::silence() },
    };
    for (const auto &c : cases) {
        HttpStub stub({ c.step });
        // The short deadline is what ends the silent row, and it keeps the table quick.
        EXPECT_FALSE(check(stub.url(), c.current, 300ms)) << c.name;
        // Qt sends a request again, once, when the connection closes before any answer.
        EXPECT_FALSE(stub.requests().isEmpty()) << c.name;
    }
}

TEST_F(UpdateCheckTest, ComparesAgainstTwoZeroZeroWithoutABuildVersion)
{
    // 2.0.1 is newer than the fallback 2.0.0 but not than the 2.3.9 used elsewhere, so an offer
    // shows that the fallback was compared.
    HttpStub stub({ HttpStub::reply(200, R"({"latestVersion":"2.0.1"})") });
    const std::optional<AppUpdateInfo> update
        = check(stub.url(), AppUpdateChecker::currentVersion(QString()));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->currentVersion, QStringLiteral("2.0.0"));
}

TEST_F(UpdateCheckTest, DeletingTheCheckAbortsItSilently)
{
    HttpStub stub({ HttpStub::silence() });
    auto *pending = new UpdateCheck(network, stub.url(), QStringLiteral("2.3.9"));
    QSignalSpy finished(pending, &UpdateCheck::finished);
    QSignalSpy requested(&stub, &HttpStub::requested);
    // Waits until the request has reached the stub, so that the deletion hits a check in the
    // middle of its request and not one that has yet to start.
    ASSERT_TRUE(requested.wait(5000));
    delete pending;
    // Runs the event loop for a moment after the deletion, so that a late signal would have the
    // chance to be recorded.
    QTest::qWait(50);
    EXPECT_EQ(finished.size(), 0);
}

} // namespace
