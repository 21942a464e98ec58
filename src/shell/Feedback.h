#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

// What a feedback submission is made of: its texts, its request body and its local copy. The
// photographer's text and a one-line description of the environment are all it carries; no photo, no
// project data, no address of the maker's services.
namespace Feedback {

// The choices, in order; the first is chosen at the start.
QStringList categories();

struct Form {
    QString category;
    QString content;
    QString replyHint;

    // The content without surrounding white space and line breaks; a form without it is not sent.
    QString trimmedContent() const { return content.trimmed(); }
};

// "Sorvani <version> · <operating system> · <processor architecture>". The version is the build's,
// unchanged, or "2.0.0" when the build names none.
QString envSummary(const QString &version, const QString &system, const QString &architecture);
// The same for the running program and machine.
QString envSummary();

// The submission as plain text, lines joined by a line feed, none at the end:
// "【Sorvani 使用意见】", "分类：…", "内容：…", "环境：…" and, only with a hint, "回复备注：…".
QString formattedText(const Form &form, const QString &environment);

// The request body: one compact JSON object of six strings ("category", "content", "replyHint",
// "environment", "msg_type" = "text", "content_text").
QByteArray body(const Form &form, const QString &environment);

// "feedback-" + the time in UTC as 2026-03-07T09-15-02Z + ".txt"; a later submission in the same second
// adds "-2", "-3", … before ".txt" so that none replaces another.
//
// Writes `text` in UTF-8 atomically into `folder` (made with its parents when missing) and returns the
// file's path, or nothing when it cannot be written.
std::optional<QString> saveLocalCopy(const QDir &folder, const QString &text, const QDateTime &now);

// "Feedback" under the data root.
QDir folder();

} // namespace Feedback
