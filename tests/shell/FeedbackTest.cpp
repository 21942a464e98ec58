/*
 * Follows user feedback from plain text to delivery. The first tests cover the pure functions that
 * build the text, the environment line and the JSON body, then the numbered local copies. The
 * sheet tests write the endpoint settings first, build a FeedbackSheet and submit: a usable
 * endpoint gets a POST, otherwise the text goes to the clipboard and a form may open. HttpStub
 * plays the server and LinkCatcher records opened links. Submitted text leaves a file in the
 * Feedback folder whether or not the post succeeds.
 */
#include "HttpStub.h"
#include "LinkCatcher.h"
#include "ShellFixture.h"

#include "model/UserSettings.h"
#include "shell/ActionButton.h"
#include "shell/Feedback.h"
#include "shell/FeedbackSheet.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Must equal what envSummary() builds from version 2.2 and the system and architecture names used
// below.
const QString environment = QStringLiteral("Sorvani 2.2 · Debian GNU/Linux 12 (bookworm) · x86_64");

TEST(FeedbackTextTest, TheSubmissionTextTrimsAndLeavesAnEmptyHintOut)
{
    // The content is trimmed only at its ends, so the line break between its two lines stays. The
    // hint is blank after trimming, which drops its whole line.
    const Feedback::Form form { QStringLiteral("卡顿或 Bug"), QStringLiteral("\n\n  第一行\n第二行  \n\n"),
        QStringLiteral("  ") };
    EXPECT_EQ(Feedback::formattedText(form, environment),
        QStringLiteral("【Sorvani 使用意见】\n分类：卡顿或 Bug\n内容：第一行\n第二行\n环境：") + environment);

    const Feedback::Form hinted { QStringLiteral("其他想法"), QStringLiteral("好用"),
        QStringLiteral(" 小林 \n") };
    EXPECT_EQ(Feedback::formattedText(hinted, environment),
        QStringLiteral("【Sorvani 使用意见】\n分类：其他想法\n内容：好用\n环境：") + environment
            + QStringLiteral("\n回复备注：小林"));
}

TEST(FeedbackTextTest, TheEnvironmentNamesThisMachine)
{
    EXPECT_EQ(Feedback::envSummary(QStringLiteral("2.2"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
                  QStringLiteral("x86_64")),
        environment);
    // An empty version falls back to 2.0.0.
    EXPECT_EQ(Feedback::envSummary(QString(), QStringLiteral("Linux"), QStringLiteral("arm64")),
        QStringLiteral("Sorvani 2.0.0 · Linux · arm64"));
    EXPECT_EQ(Feedback::envSummary(QStringLiteral(" 2.2 "), QStringLiteral("L"), QStringLiteral("a")),
        QStringLiteral("Sorvani  2.2  · L · a")); // the version as built, untrimmed
    // Without arguments the system and architecture come from QSysInfo, so only the end of the
    // string is compared and the version is left open.
    const QString here = Feedback::envSummary();
    EXPECT_TRUE(here.endsWith(QStringLiteral(" · ") + QSysInfo::prettyProductName() + QStringLiteral(" · ")
        + QSysInfo::currentCpuArchitecture()));
    EXPECT_FALSE(here.contains(QStringLiteral("macOS")));
}

TEST(FeedbackTextTest, TheBodyHoldsSixStrings)
{
    const Feedback::Form form { QStringLiteral("功能建议"), QStringLiteral(" 想要 \"批量\" 改名\n"),
        QString() };
    const QByteArray body = Feedback::body(form, environment);
    // JSON escapes line breaks inside strings, so a raw one could only come from indented output.
    EXPECT_FALSE(body.contains('\n')); // compact
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    EXPECT_EQ(object.size(), 6);
    EXPECT_EQ(object.value(QStringLiteral("category")).toString(), QStringLiteral("功能建议"));
    EXPECT_EQ(object.value(QStringLiteral("content")).toString(), QStringLiteral("想要 \"批量\" 改名"));
    // toString() also gives an empty string for a missing key; isString() proves that the key is
    // there even without a hint.
    EXPECT_TRUE(object.value(QStringLiteral("replyHint")).isString());
    EXPECT_EQ(object.value(QStringLiteral("replyHint")).toString(), QString());
    EXPECT_EQ(object.value(QStringLiteral("environment")).toString(), environment);
    EXPECT_EQ(object.value(QStringLiteral("msg_type")).toString(), QStringLiteral("text"));
    EXPECT_EQ(
        object.value(QStringLiteral("content_text")).toString(), Feedback::formattedText(form, environment));
}

class FeedbackCopyTest : public ShellTest { };

TEST_F(FeedbackCopyTest, SubmissionsInOneSecondEachKeepTheirFile)
{
    const QDir folder(scratch(QStringLiteral("data/Feedback")));
    // The name has whole seconds only: 480 ms plus the 300 ms added below is 780 ms, still second
    // 02, so both copies want the same name.
    const QDateTime now(QDate(2026, 3, 7), QTime(9, 15, 2, 480), Qt::UTC);
    const std::optional<QString> first = Feedback::saveLocalCopy(folder, QStringLiteral("一"), now);
    const std::optional<QString> second
        = Feedback::saveLocalCopy(folder, QStringLiteral("二"), now.addMSecs(300));
    const std::optional<QString> third = Feedback::saveLocalCopy(folder, QStringLiteral("三"), now);
    ASSERT_TRUE(first && second && third);
    // The time is written with hyphens in place of colons. The first file has no number, and later
    // ones count from 2.
    EXPECT_EQ(*first, folder.filePath(QStringLiteral("feedback-2026-03-07T09-15-02Z.txt")));
    EXPECT_EQ(*second, folder.filePath(QStringLiteral("feedback-2026-03-07T09-15-02Z-2.txt")));
    EXPECT_EQ(*third, folder.filePath(QStringLiteral("feedback-2026-03-07T09-15-02Z-3.txt")));
    QFile file(*first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QStringLiteral("一").toUtf8());

    // A local time is written in UTC.
    const QDateTime eastern(QDate(2026, 3, 7), QTime(17, 15, 2), QTimeZone(8 * 3600));
    // 17:15:02 at eight hours ahead of UTC is 09:15:02 UTC, the second already used three times,
    // hence the 4.
    EXPECT_EQ(Feedback::saveLocalCopy(folder, QStringLiteral("四"), eastern),
        folder.filePath(QStringLiteral("feedback-2026-03-07T09-15-02Z-4.txt")));

    // A folder that cannot be made is no error, only no copy.
    QFile blocker(scratch(QStringLiteral("blocker")));
    // A plain file now holds the name that the Feedback folder's parent would need, so the folder
    // cannot be created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_FALSE(Feedback::saveLocalCopy(
        QDir(scratch(QStringLiteral("blocker/Feedback"))), QStringLiteral("五"), now));
}

// Shares the settings, the network manager and the link recorder among the sheet tests. Every test
// calls configure() before it builds its sheet.
class FeedbackSheetTest : public ShellTest {
protected:
    void configure(const QString &webhook, const QString &form = QString())
    {
        // The QSettings object writes its changes when it is destroyed at the end of this
        // function, so the values are stored before a sheet is built.
        QSettings settings(userSettingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("BuildSettings/feedbackWebhookURL"), webhook);
        settings.setValue(QStringLiteral("BuildSettings/feedbackFormURL"), form);
    }
    // A folder that does not exist lists as empty, so this also works before the first copy is
    // saved.
    QStringList copies() const { return QDir(root() + QStringLiteral("/Feedback")).entryList(QDir::Files); }
    static ActionButton *button(FeedbackSheet &sheet)
    {
        return sheet.findChild<ActionButton *>(QStringLiteral("feedback-submit"));
    }
    // Submits and waits for the post's answer.
    static void submitAndWait(FeedbackSheet &sheet)
    {
        // The post is asynchronous: the busy state is checked right after submit(), before the
        // wait below runs the event loop and lets the answer in.
        sheet.submit();
        EXPECT_TRUE(sheet.sending());
        EXPECT_EQ(button(sheet)->text(), QStringLiteral("正在提交…"));
        EXPECT_FALSE(button(sheet)->isEnabled());
        // Ten seconds is only an upper limit; the wait ends as soon as sending() turns false,
        // whether the post succeeded or failed.
        EXPECT_TRUE(QTest::qWaitFor([&sheet] { return !sheet.sending(); }, 10000));
    }

    // Belongs to the fixture and not to a sheet, so a post can outlive the sheet that started it.
    QNetworkAccessManager network;
    LinkCatcher links;
};

TEST_F(FeedbackSheetTest, BlankContentWritesNothingAndSendsNothing)
{
    HttpStub stub;
    configure(stub.url(QStringLiteral("/api/feedback")));
    FeedbackSheet sheet(network);
    sheet.setContent(QStringLiteral("  \n\t \n"));
    EXPECT_FALSE(button(sheet)->isEnabled());
    // Calling submit() directly bypasses the disabled button, which shows that the method itself
    // refuses blank content.
    sheet.submit();
    // Gives a connection started by mistake time to reach the stub before the count is read.
    QTest::qWait(50);
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_EQ(stub.connections(), 0);
    EXPECT_FALSE(sheet.statusMessage());
}

TEST_F(FeedbackSheetTest, WithoutAnEndpointTheTextGoesToTheClipboard)
{
    configure(QString());
    FeedbackSheet sheet(network);
    EXPECT_EQ(sheet.category(), QStringLiteral("功能建议"));
    // The label depends on the webhook setting: with none it offers to copy, otherwise it offers
    // to submit.
    EXPECT_EQ(button(sheet)->text(), QStringLiteral("复制意见内容"));
    sheet.setContent(QStringLiteral("\n 导出太慢 \n"));
    sheet.submit();
    // The expected text is built from content that is already trimmed, while the sheet was given
    // the surrounding blanks.
    const QString text = Feedback::formattedText(
        { QStringLiteral("功能建议"), QStringLiteral("导出太慢"), {} }, Feedback::envSummary());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_EQ(sheet.statusMessage(),
        QStringLiteral("已复制结构化意见（含系统版本、绝不含照片），直接粘贴发到内测群或评论区即可！"));
    EXPECT_FALSE(sheet.statusIsError());
    // The local copy is written even though nothing was sent.
    EXPECT_EQ(copies().size(), 1);
    EXPECT_TRUE(links.opened.isEmpty());
}

TEST_F(FeedbackSheetTest, AnUnusableEndpointIsNotPostedToButTheFormOpens)
{
    HttpStub form;
    // An address that is no trusted URL is as good as none (the rules for other hosts are those of
    // `ServerURL`); the button still says it posts.
    configure(QStringLiteral("/api/feedback"), form.url(QStringLiteral("/form")));
    FeedbackSheet sheet(network);
    EXPECT_EQ(button(sheet)->text(), QStringLiteral("直接提交意见"));
    sheet.setContent(QStringLiteral("想要暗色模式"));
    sheet.submit();
    // This path ends within submit(), so there is nothing to wait for.
    EXPECT_FALSE(sheet.sending());
    EXPECT_EQ(links.opened, QList<QUrl>({ QUrl(form.url(QStringLiteral("/form"))) }));
    EXPECT_EQ(sheet.statusMessage(), QStringLiteral("已复制你的意见并打开在线反馈页面，直接粘贴提交即可！"));
    EXPECT_FALSE(sheet.statusIsError());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("内容：想要暗色模式")));
    // The form's link was only recorded by the LinkCatcher, so no request reached its server.
    EXPECT_EQ(form.connections(), 0);
}

TEST_F(FeedbackSheetTest, AReceivedPostThanksAndEmptiesTheText)
{
    HttpStub stub({ HttpStub::reply(200) });
    configure(stub.url(QStringLiteral("/api/feedback")));
    // A known text on the clipboard lets the test show that a successful post leaves it alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    FeedbackSheet sheet(network);
    sheet.setCategory(QStringLiteral("机型 / 格式兼容"));
    sheet.setContent(QStringLiteral("  CR3 读不出来\n"));
    sheet.setReplyHint(QStringLiteral("阿明"));
    submitAndWait(sheet);

    ASSERT_EQ(stub.requests().size(), 1);
    const HttpStub::Request &request = stub.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/feedback");
    EXPECT_EQ(request.headers.value("content-type"), "application/json; charset=utf-8");
    // Comparing whole bodies also covers the trimming and the environment line.
    EXPECT_EQ(request.body,
        Feedback::body(
            { QStringLiteral("机型 / 格式兼容"), QStringLiteral("CR3 读不出来"), QStringLiteral("阿明") },
            Feedback::envSummary()));

    EXPECT_EQ(sheet.statusMessage(), QStringLiteral("已收到你的意见，非常感谢！我们会在后续版本持续优化。"));
    EXPECT_FALSE(sheet.statusIsError());
    // Only the content is cleared; category and reply hint stay for the next message.
    EXPECT_EQ(sheet.content(), QString());
    EXPECT_EQ(sheet.category(), QStringLiteral("机型 / 格式兼容"));
    EXPECT_EQ(sheet.replyHint(), QStringLiteral("阿明"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(copies().size(), 1);
    EXPECT_FALSE(button(sheet)->isEnabled()); // nothing left to send
}

TEST_F(FeedbackSheetTest, FailedPostsFallBackToTheClipboard)
{
    const QString failed = QStringLiteral("在线提交暂时失败，已自动将意见复制到剪贴板，可直接发到内测群。");
    const QString offline
        = QStringLiteral("当前离线或网络受限，已自动将意见复制到剪贴板，可直接发到内测群。");
    // The stub lives only inside the block below. Its address stays behind in closedPort after it
    // is gone, so that nothing listens there.
    QString closedPort;
    {
        HttpStub gone;
        closedPort = gone.url(QStringLiteral("/api/feedback"));
    }
    // An HTTP error status means the server was reached and gives the "failed" message; no answer
    // at all gives the "offline" one.
    const struct {
        const char *name;
        QList<HttpStub::Step> script; // empty: nothing listens
        QString message;
    } cases[] = {
        { "server error", { HttpStub::reply(500) }, failed },
        { "not found", { HttpStub::reply(404) }, failed },
        // Qt tries once more when a connection closes before any answer.
        { "closed without an answer", { HttpStub::close(), HttpStub::close() }, offline },
        { "silent past the deadline", { HttpStub::silence() }, offline },
        { "closed port", {}, offline },
    };
    for (const auto &c : cases) {
        HttpStub stub(c.script);
        configure(!c.script.isEmpty() ? stub.url(QStringLiteral("/api/feedback")) : closedPort);
        // All cases send the same content, so a text left over from the previous case would
        // satisfy the clipboard check.
        QGuiApplication::clipboard()->clear();
        FeedbackSheet sheet(network);
        // Shortens the silent case to 300 ms, well within the ten seconds that submitAndWait()
        // allows.
        sheet.setPostDeadline(300ms);
        sheet.setContent(QStringLiteral("选片卡住了"));
        submitAndWait(sheet);
        EXPECT_EQ(sheet.statusMessage(), c.message) << c.name;
        EXPECT_TRUE(sheet.statusIsError()) << c.name;
        // After a failure the text stays in the sheet and the button is enabled again, so the user
        // can retry.
        EXPECT_EQ(sheet.content(), QStringLiteral("选片卡住了")) << c.name;
        EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("内容：选片卡住了")))
            << c.name;
        EXPECT_TRUE(button(sheet)->isEnabled()) << c.name;
    }
    // One copy per case, five in all. Cases that finish within the same second rely on the
    // numbered file names.
    EXPECT_EQ(copies().size(), std::size(cases));
}

TEST_F(FeedbackSheetTest, ClosingTheSheetMidPostNeitherBreaksNorCancelsIt)
{
    HttpStub stub({ HttpStub::reply(200) });
    configure(stub.url(QStringLiteral("/api/feedback")));
    // Created on the heap so that it can be destroyed while its post is still under way.
    auto *sheet = new FeedbackSheet(network);
    sheet->setContent(QStringLiteral("关掉也要送到"));
    sheet->submit();
    delete sheet;
    QSignalSpy requested(&stub, &HttpStub::requested);
    EXPECT_TRUE(requested.wait(5000));
    // Must be fatal, because the next line reads the first request.
    ASSERT_EQ(stub.requests().size(), 1);
    EXPECT_TRUE(stub.requests()[0].body.contains("关掉也要送到"));
    // Keeps the event loop running while the answer comes back, so a handler that still used the
    // deleted sheet would run here, inside the test.
    QTest::qWait(50);
}

} // namespace
