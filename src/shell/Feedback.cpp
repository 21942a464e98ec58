/*
 * Turns a filled-in form and an environment line into plain text, a JSON body and a file on disk.
 * formattedText() is the shared base: body() carries its result as one of the strings, and the
 * same text can be handed to saveLocalCopy(). Nothing is kept between calls.
 */
#include "shell/Feedback.h"

#include "model/Workspace.h"
#include "shell/AppUpdateChecker.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSysInfo>

namespace Feedback {

QStringList categories()
{
    return { QStringLiteral("功能建议"), QStringLiteral("卡顿或 Bug"), QStringLiteral("机型 / 格式兼容"),
        QStringLiteral("其他想法") };
}

QString envSummary(const QString &version, const QString &system, const QString &architecture)
{
    return QStringLiteral("Sorvani ") + (version.isEmpty() ? AppUpdateChecker::fallbackVersion : version)
        + QStringLiteral(" · ") + system + QStringLiteral(" · ") + architecture;
}

QString envSummary()
{
    return envSummary(QCoreApplication::applicationVersion(), QSysInfo::prettyProductName(),
        QSysInfo::currentCpuArchitecture());
}

QString formattedText(const Form &form, const QString &environment)
{
    QStringList lines { QStringLiteral("【Sorvani 使用意见】"), QStringLiteral("分类：") + form.category,
        QStringLiteral("内容：") + form.trimmedContent(), QStringLiteral("环境：") + environment };
    // The hint is trimmed before the test, so one made of blanks adds no line.
    if (const QString hint = form.replyHint.trimmed(); !hint.isEmpty())
        lines.append(QStringLiteral("回复备注：") + hint);
    return lines.join(u'\n');
}

QByteArray body(const Form &form, const QString &environment)
{
    const QJsonObject object {
        { QStringLiteral("category"), form.category },
        { QStringLiteral("content"), form.trimmedContent() },
        { QStringLiteral("replyHint"), form.replyHint.trimmed() },
        { QStringLiteral("environment"), environment },
        { QStringLiteral("msg_type"), QStringLiteral("text") },
        { QStringLiteral("content_text"), formattedText(form, environment) },
    };
    // QJsonObject keeps its keys sorted, so the bytes begin with "category", "content",
    // "content_text", whatever the order above.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QString> saveLocalCopy(const QDir &folder, const QString &text, const QDateTime &now)
{
    if (!folder.mkpath(QStringLiteral(".")))
        return std::nullopt;
    // Some file systems do not allow colons in names, so 09:15:02 is written 09-15-02.
    const QString stamp = now.toUTC().toString(Qt::ISODate).replace(u':', u'-');
    QString path;
    // Committing a QSaveFile replaces a file of the same name, so the first free name is looked
    // for: with the plain name and "-2" taken, the loop ends at n = 3.
    for (int n = 1;; ++n) {
        const QString suffix = n == 1 ? QString() : QStringLiteral("-%1").arg(n);
        path = folder.filePath(QStringLiteral("feedback-") + stamp + suffix + QStringLiteral(".txt"));
        if (!QFile::exists(path))
            break;
    }
    QSaveFile file(path);
    // The tests stop at the first failure, and without commit() the text written so far never
    // appears under `path`.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return std::nullopt;
    return path;
}

QDir folder()
{
    // No separator is added here, so the root's path has to end in a slash.
    return QDir(Workspace::root().toLocalFile() + QStringLiteral("Feedback"));
}

} // namespace Feedback
