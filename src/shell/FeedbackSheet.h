#pragma once

#include "shell/Feedback.h"

#include <QDialog>

#include <chrono>
#include <optional>

class ActionButton;
class QAbstractButton;
class LinesLabel;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QPlainTextEdit;
class RoundedPanel;

// The sheet in which the photographer writes feedback for the maker: a category, the text and an optional
// way to be reached. Each submission is first copied under the data root ("Feedback"), then posted to the
// feedback endpoint, or, without a usable one, put on the clipboard (and the online form opened when
// there is one). Network failures fall back to the clipboard with a message; nothing is raised.
//
// The post outlives the sheet: closing it meanwhile neither cancels nor breaks the post, whose answer then
// shows nowhere. At most one post per sheet is in flight.
//
// Thread contract: main thread.
class FeedbackSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds postDeadline { 12000 };
    static constexpr int sheetWidth = 560;

    explicit FeedbackSheet(QNetworkAccessManager &network, QWidget *parent = nullptr);

    const QString &category() const { return m_form.category; }
    void setCategory(const QString &category);
    const QString &content() const { return m_form.content; }
    void setContent(const QString &content);
    const QString &replyHint() const { return m_form.replyHint; }
    void setReplyHint(const QString &replyHint);
    bool sending() const { return m_sending; }
    const std::optional<QString> &statusMessage() const { return m_statusMessage; }
    bool statusIsError() const { return m_statusIsError; }

    // Sends or copies the form; does nothing while the content is blank.
    void submit();
    // For tests: a shorter deadline for the post.
    void setPostDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }

private:
    class CategoryChip;

    void build();
    void copyCurrentIfAny();
    void setStatus(const QString &message, bool error);
    void refresh();

    QNetworkAccessManager &m_network;
    std::chrono::milliseconds m_deadline = postDeadline;
    const QString m_environment;
    const bool m_webhookSet; // an endpoint is configured, usable or not: the button says it posts
    Feedback::Form m_form;
    bool m_sending = false;
    std::optional<QString> m_statusMessage;
    bool m_statusIsError = false;

    QList<QAbstractButton *> m_chips;
    QPlainTextEdit *m_content = nullptr;
    QLineEdit *m_replyHint = nullptr;
    RoundedPanel *m_status = nullptr;
    QLabel *m_statusSymbol = nullptr;
    LinesLabel *m_statusText = nullptr;
    ActionButton *m_submit = nullptr;
};
