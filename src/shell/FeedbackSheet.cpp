#include "shell/FeedbackSheet.h"

#include "shell/ActionButton.h"
#include "shell/BuildSettings.h"
#include "shell/Colors.h"
#include "shell/HttpExchange.h"
#include "shell/ServerURL.h"
#include "shell/PlainLabel.h"
#include "shell/SheetLook.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString thanks = QStringLiteral("已收到你的意见，非常感谢！我们会在后续版本持续优化。");
const QString postFailed = QStringLiteral("在线提交暂时失败，已自动将意见复制到剪贴板，可直接发到内测群。");
const QString offline = QStringLiteral("当前离线或网络受限，已自动将意见复制到剪贴板，可直接发到内测群。");
const QString formOpened = QStringLiteral("已复制你的意见并打开在线反馈页面，直接粘贴提交即可！");
const QString copied
    = QStringLiteral("已复制结构化意见（含系统版本、绝不含照片），直接粘贴发到内测群或评论区即可！");

QFont semibold(TextStyle style)
{
    QFont font = textFont(style);
    font.setWeight(QFont::DemiBold);
    return font;
}

// A titled row of the form: the title above its field, `spacing` apart.
QVBoxLayout *titled(const QString &title, int spacing)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(spacing);
    column->addWidget(plainLabel(title, semibold(TextStyle::subheadline), Colors::ink()));
    return column;
}

QString fieldStyle(const char *type, int radius, int vertical, int horizontal)
{
    return QStringLiteral("%1 { background: %2; color: %3; border: 1px solid %4; border-radius: %5px;"
                          " padding: %6px %7px; }")
        .arg(QLatin1String(type), cssColor(Colors::canvas()), cssColor(Colors::ink()),
            cssColor(Colors::edgeColor()))
        .arg(radius)
        .arg(vertical)
        .arg(horizontal);
}

} // namespace

FeedbackSheet::FeedbackSheet(QNetworkAccessManager &network, QWidget *parent)
    : QDialog(parent)
    , m_network(network)
    , m_environment(Feedback::envSummary())
    , m_webhookSet(!BuildSettings::feedbackWebhookURL().isEmpty())
    , m_form { Feedback::categories().first(), {}, {} }
{
    setObjectName(QStringLiteral("feedback-sheet"));
    setWindowTitle(QStringLiteral("提意见"));
    setWindowModality(Qt::WindowModal);
    paintAsSheet(*this);
    build();
    refresh();
}

void FeedbackSheet::build()
{
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(24, 24, 24, 24);
    rows->setSpacing(18);
    setFixedWidth(560);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(plainLabel(QStringLiteral("提意见"), systemFont(22, QFont::Bold), Colors::ink()));
    QLabel *promise = plainLabel(
        QStringLiteral("你的每条建议都会用于下一版优化。仅提交文字与基础系统版本，绝不上传任何照片。"),
        textFont(TextStyle::caption), Colors::muted());
    titles->addWidget(promise);
    header->addLayout(titles);
    header->addStretch(1);
    auto *close = new ActionButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("feedback-close"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    rows->addLayout(header);

    QVBoxLayout *category = titled(QStringLiteral("① 意见分类"), 8);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const QString &name : Feedback::categories()) {
        auto *chip = new QPushButton(name);
        chip->setObjectName(QStringLiteral("feedback-category"));
        chip->setFont(semibold(TextStyle::caption));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setCheckable(true);
        connect(chip, &QPushButton::clicked, this, [this, name] { setCategory(name); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    category->addLayout(chips);
    rows->addLayout(category);

    QVBoxLayout *content = titled(QStringLiteral("② 具体想法或遇到的问题"), 8);
    m_content = new QPlainTextEdit;
    m_content->setObjectName(QStringLiteral("feedback-content"));
    m_content->setFont(textFont(TextStyle::callout));
    m_content->setFixedHeight(132);
    m_content->setStyleSheet(fieldStyle("QPlainTextEdit", 10, 10, 10));
    connect(m_content, &QPlainTextEdit::textChanged, this, [this] {
        m_form.content = m_content->toPlainText();
        refresh();
    });
    content->addWidget(m_content);
    rows->addLayout(content);

    QVBoxLayout *reply = titled(QStringLiteral("③ 回复备注（选填）"), 6);
    m_replyHint = new QLineEdit;
    m_replyHint->setObjectName(QStringLiteral("feedback-reply-hint"));
    m_replyHint->setPlaceholderText(QStringLiteral("如需反馈进展，可留小红书昵称或群内昵称（选填）"));
    m_replyHint->setFont(textFont(TextStyle::callout));
    m_replyHint->setStyleSheet(fieldStyle("QLineEdit", 9, 9, 12));
    connect(
        m_replyHint, &QLineEdit::textChanged, this, [this](const QString &text) { m_form.replyHint = text; });
    reply->addWidget(m_replyHint);
    rows->addLayout(reply);

    QLabel *environment = plainLabel(
        QStringLiteral("附带环境：") + m_environment, textFont(TextStyle::caption2), Colors::muted());
    environment->setObjectName(QStringLiteral("feedback-environment"));
    environment->setWordWrap(true);
    rows->addWidget(environment);

    m_status = new QWidget;
    m_status->setObjectName(QStringLiteral("feedback-status"));
    auto *status = new QHBoxLayout(m_status);
    status->setContentsMargins(12, 9, 12, 9);
    status->setSpacing(6);
    m_statusSymbol = new QLabel;
    m_statusText = plainLabel(
        QString(),
        [] {
            QFont font = textFont(TextStyle::callout);
            font.setWeight(QFont::Medium);
            return font;
        }(),
        Colors::ink());
    m_statusText->setWordWrap(true);
    status->addWidget(m_statusSymbol, 0, Qt::AlignTop);
    status->addWidget(m_statusText, 1);
    rows->addWidget(m_status);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_submit = new ActionButton(QString(), true);
    m_submit->setObjectName(QStringLiteral("feedback-submit"));
    connect(m_submit, &QAbstractButton::clicked, this, &FeedbackSheet::submit);
    buttons->addWidget(m_submit);
    rows->addLayout(buttons);

    // 560 wide in all: the rows fill what the margins leave.
    for (QWidget *field :
        { static_cast<QWidget *>(m_content), static_cast<QWidget *>(m_replyHint), m_status })
        field->setFixedWidth(560 - 48);
    promise->setWordWrap(true);
    promise->setFixedWidth(560 - 48 - close->sizeHint().width() - 12);
    environment->setFixedWidth(560 - 48);
}

void FeedbackSheet::setCategory(const QString &category)
{
    m_form.category = category;
    refresh();
}

void FeedbackSheet::setContent(const QString &content)
{
    if (m_content->toPlainText() != content)
        m_content->setPlainText(content);
    m_form.content = content;
    refresh();
}

void FeedbackSheet::setReplyHint(const QString &replyHint)
{
    m_replyHint->setText(replyHint);
    m_form.replyHint = replyHint;
}

void FeedbackSheet::submit()
{
    if (m_sending || m_form.trimmedContent().isEmpty())
        return;
    // The local copy comes first, whatever happens next; a copy that cannot be written stops nothing.
    Feedback::saveLocalCopy(
        Feedback::folder(), Feedback::formattedText(m_form, m_environment), QDateTime::currentDateTimeUtc());

    if (const std::optional<QUrl> webhook = ServerURL::trusted(BuildSettings::feedbackWebhookURL())) {
        m_sending = true;
        m_statusMessage.reset();
        refresh();
        HttpExchange *post
            = HttpExchange::post(m_network, *webhook, QByteArrayLiteral("application/json; charset=utf-8"),
                Feedback::body(m_form, m_environment), m_deadline);
        // Bound to this sheet: once it is gone the answer lands nowhere, and the post still completes.
        connect(post, &HttpExchange::finished, this, [this](const HttpExchange::Outcome &outcome) {
            m_sending = false;
            if (outcome.success()) {
                setContent(QString());
                setStatus(thanks, false);
                return;
            }
            copyCurrentIfAny();
            setStatus(outcome.answered ? postFailed : offline, true);
        });
        return;
    }

    copyCurrentIfAny();
    if (const std::optional<QUrl> form = ServerURL::trusted(BuildSettings::feedbackFormURL())) {
        QDesktopServices::openUrl(*form);
        setStatus(formOpened, false);
    } else {
        setStatus(copied, false);
    }
}

void FeedbackSheet::copyCurrentIfAny()
{
    if (!m_form.trimmedContent().isEmpty())
        QGuiApplication::clipboard()->setText(Feedback::formattedText(m_form, m_environment));
}

void FeedbackSheet::setStatus(const QString &message, bool error)
{
    m_statusMessage = message;
    m_statusIsError = error;
    refresh();
}

void FeedbackSheet::refresh()
{
    for (QPushButton *chip : std::as_const(m_chips)) {
        const bool chosen = chip->text() == m_form.category;
        chip->setChecked(chosen);
        QColor fill = Colors::gold();
        fill.setAlphaF(0.2f);
        QColor border = Colors::gold();
        border.setAlphaF(0.55f);
        chip->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3;"
                                           " border-radius: 8px; padding: 7px 12px; }")
                                .arg(cssColor(chosen ? Colors::gold() : Colors::muted()),
                                    cssColor(chosen ? fill : Colors::canvas()),
                                    cssColor(chosen ? border : Colors::edgeColor())));
    }

    if (m_status->isVisibleTo(this) != m_statusMessage.has_value()) {
        m_status->setVisible(m_statusMessage.has_value());
        adjustSize(); // the status row comes and goes with the sheet's height
    }
    if (m_statusMessage) {
        const QColor tone = m_statusIsError ? Colors::coral() : Colors::mint();
        QColor wash = tone;
        wash.setAlphaF(0.12f);
        m_status->setStyleSheet(
            QStringLiteral("#feedback-status { background: %1; border-radius: 9px; }").arg(cssColor(wash)));
        m_statusSymbol->setPixmap(
            Symbols::icon(m_statusIsError ? QStringLiteral("exclamationmark.circle.fill")
                                          : QStringLiteral("checkmark.circle.fill"),
                tone, 14)
                .pixmap(14, 14));
        m_statusText->setText(*m_statusMessage);
        QPalette palette = m_statusText->palette();
        palette.setColor(QPalette::WindowText, tone);
        m_statusText->setPalette(palette);
    }

    m_submit->setText(m_sending ? QStringLiteral("正在提交…")
            : m_webhookSet      ? QStringLiteral("直接提交意见")
                                : QStringLiteral("复制意见内容"));
    m_submit->setEnabled(!m_sending && !m_form.trimmedContent().isEmpty());
}
