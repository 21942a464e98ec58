/*
 * Checks which texts ServerURL accepts as a server address, how it builds the version endpoint
 * from one, and where BuildSettings takes its addresses from. The URL tests are tables that go
 * through expectURL, where a null expectation means refused. The settings test reads the built-in
 * values first and then writes a settings file, so its order matters.
 */
#include "ShellFixture.h"

#include "model/UserSettings.h"
#include "shell/BuildSettings.h"
#include "shell/ServerURL.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

// `url` is `expected`, or none when `expected` is null.
void expectURL(const std::optional<QUrl> &url, const char *expected, const char *from)
{
    if (expected) {
        // A failed assertion leaves only this helper, so the caller's loop goes on with the next
        // row.
        ASSERT_TRUE(url) << from;
        EXPECT_EQ(url->toString(), QString::fromUtf8(expected)) << from;
    } else {
        // The message is evaluated only on failure, when url does hold a value, so the dereference
        // is valid.
        EXPECT_FALSE(url) << from << " -> " << qPrintable(url->toString());
    }
}

// Other hosts appear here only as text: nothing is ever sent to them.
TEST(ServerURLTest, OnlyHttpsWithAHostOrHttpOnLoopbackIsTrusted)
{
    const struct {
        const char *text;
        const char *url; // nullptr: not trusted
    } cases[] = {
        { "https://updates.example.com", "https://updates.example.com" },
        { "  https://updates.example.com/base/\n", "https://updates.example.com/base/" },
        { "https://updates.example.com:8443/x?y=1", "https://updates.example.com:8443/x?y=1" },
        { "http://127.0.0.1:8080", "http://127.0.0.1:8080" },
        { "http://localhost/api", "http://localhost/api" },
        { "http://[::1]:9000", "http://[::1]:9000" },
        { "http://127.0.0.2", "http://127.0.0.2" },
        { "http://updates.example.com", nullptr }, // clear text to another machine
        { "http://10.0.0.1", nullptr },
        { "HTTPS://updates.example.com", nullptr },
        { "Https://updates.example.com", nullptr },
        { "ftp://updates.example.com", nullptr },
        { "httpfoo://updates.example.com", nullptr },
        { "https:updates.example.com", nullptr },
        { "https://", nullptr },
        { "https:///path", nullptr },
        { "https://exa mple.com", nullptr },
        { "updates.example.com", nullptr },
        { "", nullptr },
        { "   ", nullptr },
    };
    for (const auto &c : cases)
        expectURL(ServerURL::trusted(QString::fromUtf8(c.text)), c.url, c.text);
}

TEST(ServerURLTest, TheVersionEndpointDropsTrailingSlashes)
{
    const struct {
        const char *base;
        // Every trailing slash goes before the path is added, so three slashes after port 4000
        // still give ":4000/api/version". A path in the base stays in front of it. Bases that the
        // test above refuses have no endpoint.
        const char *endpoint;
    } cases[] = {
        { "https://updates.example.com", "https://updates.example.com/api/version" },
        { "https://updates.example.com/", "https://updates.example.com/api/version" },
        { "https://updates.example.com//", "https://updates.example.com/api/version" },
        { " https://updates.example.com/sorvani/ \n", "https://updates.example.com/sorvani/api/version" },
        { "http://127.0.0.1:4000///", "http://127.0.0.1:4000/api/version" },
        { "HTTPS://updates.example.com", nullptr },
        { "ftp://updates.example.com", nullptr },
        { "http://updates.example.com", nullptr },
        { "", nullptr },
    };
    for (const auto &c : cases)
        expectURL(ServerURL::versionEndpoint(QString::fromUtf8(c.base)), c.endpoint, c.base);
}

// Adds nothing to ShellTest; TEST_F names its group after the fixture class, so this gives the
// settings tests a group of their own.
class BuildSettingsTest : public ShellTest { };

TEST_F(BuildSettingsTest, AStoredValueWinsEvenWhenEmptyElseTheBuildsDefault)
{
    // Nothing has been stored at this point, so each getter must fall back to its built-in value.
    EXPECT_EQ(BuildSettings::serverBaseURL(), BuildSettings::builtInServerBaseURL());
    EXPECT_EQ(BuildSettings::feedbackWebhookURL(), BuildSettings::builtInFeedbackWebhookURL());
    EXPECT_EQ(BuildSettings::feedbackFormURL(), BuildSettings::builtInFeedbackFormURL());
    {
        // The inner block matters: QSettings writes pending changes when it is destroyed, so the
        // values are in the file before the getters read them.
        QSettings settings(userSettingsFile(), QSettings::IniFormat);
        settings.setValue(
            QStringLiteral("BuildSettings/serverBaseURL"), QStringLiteral("http://127.0.0.1:1"));
        // An empty string that is stored counts as a choice and must not bring the built-in
        // address back.
        settings.setValue(QStringLiteral("BuildSettings/feedbackWebhookURL"), QString());
        settings.setValue(
            QStringLiteral("BuildSettings/feedbackFormURL"), QStringLiteral("http://127.0.0.1:2/f"));
    }
    EXPECT_EQ(BuildSettings::serverBaseURL(), QStringLiteral("http://127.0.0.1:1"));
    EXPECT_EQ(BuildSettings::feedbackWebhookURL(), QString());
    EXPECT_EQ(BuildSettings::feedbackFormURL(), QStringLiteral("http://127.0.0.1:2/f"));
}

} // namespace
