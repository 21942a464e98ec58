/*
 * Shows the feedback form and takes a submission along one of three routes. Edits, typed or made
 * through the setters, land in m_form, and refresh() derives the chips, the status row and the
 * submit button from m_form, m_sending and the status fields. submit() first saves a local copy,
 * then posts to the webhook if its address is trusted; otherwise it copies the text to the
 * clipboard and, if the form's address is trusted, opens that page. A post ends in a callback that
 * clears m_sending and reports through setStatus().
 */
#include "shell/FeedbackSheet.h"

#include "shell/ActionButton.h"
#include "shell/BuildSettings.h"
#include "shell/Colors.h"
#include "shell/HttpExchange.h"
#include "shell/LinesLabel.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/ServerURL.h"
#include "shell/SheetLook.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The first three texts report how a post ended; formOpened and copied are for a submission that
// made no post.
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

// A text field drawn without a frame of its own on a `canvas` card with an `edgeColor` line, its text
// `margins` in from the card's edge.
QWidget *onFieldCard(QWidget *field, double radius, const QMargins &margins)
{
    auto *card = new RoundedPanel(radius, Colors::canvas(), QPen(Colors::edgeColor(), 1));
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(margins);
    inside->addWidget(field);
    // Both the field's own fill and its Base colour have to go, or they would cover the card's
    // canvas.
    field->setAutoFillBackground(false);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Colors::ink());
    field->setPalette(palette);
    return card;
}

} // namespace

// A category chip: the caption, semibold, 12 by 7 in from the edge of a card of radius 8. Chosen it is
// gold on gold at 20 % inside gold at 55 %; otherwise muted on `canvas` inside `edgeColor`.
class FeedbackSheet::CategoryChip : public QAbstractButton {
public:
    explicit CategoryChip(const QString &name)
    {
        // refresh() compares this text with m_form.category, so the caption must be exactly the
        // category's name.
        setText(name);
        setObjectName(QStringLiteral("feedback-category"));
        setFont(semibold(TextStyle::caption));
        setCursor(Qt::PointingHandCursor);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
    }

    QSize sizeHint() const override
    {
        // The font set in the constructor is the one measured, so the semibold width counts: a
        // caption 60 wide and 15 high asks for 84 by 29.
        const QFontMetrics metrics(font());
        return { metrics.horizontalAdvance(text()) + 2 * 12, metrics.height() + 2 * 7 };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const bool chosen = isChecked();
        QPen border(chosen ? withAlpha(Colors::gold(), 0.55) : Colors::edgeColor(), 1);
        if (hasFocus())
            border = QPen(Colors::focusRing(), 2);
        paintRoundedCard(
            painter, rect(), 8, chosen ? withAlpha(Colors::gold(), 0.2) : Colors::canvas(), border);
        painter.setPen(chosen ? Colors::gold() : Colors::muted());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// The environment line is taken once, so what the sheet shows is also what it sends. The first
// category is preset so that a chip is chosen from the start. build() must come before refresh(),
// which uses the widgets made there.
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
    setFixedWidth(sheetWidth);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(plainLabel(QStringLiteral("提意见"), systemFont(22, QFont::Bold), Colors::ink()));
    auto *promise = new LinesLabel(TextStyle::caption, Colors::muted(), LinesLabel::allLines);
    promise->setText(
        QStringLiteral("你的每条建议都会用于下一版优化。仅提交文字与基础系统版本，绝不上传任何照片。"));
    titles->addWidget(promise);
    header->addLayout(titles, 1);
    auto *close = new ActionButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("feedback-close"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    rows->addLayout(header);

    QVBoxLayout *category = titled(QStringLiteral("① 意见分类"), 8);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const QString &name : Feedback::categories()) {
        auto *chip = new CategoryChip(name);
        // `clicked` is emitted for a click but not for setChecked(), so refresh() can set the
        // chips without coming back here. The chips belong to no button group; refresh() is what
        // keeps a single one chosen.
        connect(chip, &QAbstractButton::clicked, this, [this, name] { setCategory(name); });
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
    // The card adds 10 above and 10 below, so the field as a whole is 132 high: 112 + 20.
    m_content->setFixedHeight(132 - 2 * 10);
    m_content->setFrameShape(QFrame::NoFrame);
    // The document's own margin would otherwise add to the card's 10.
    m_content->document()->setDocumentMargin(0);
    connect(m_content, &QPlainTextEdit::textChanged, this, [this] {
        m_form.content = m_content->toPlainText();
        refresh();
    });
    content->addWidget(onFieldCard(m_content, 10, QMargins(10, 10, 10, 10)));
    rows->addLayout(content);

    QVBoxLayout *reply = titled(QStringLiteral("③ 回复备注（选填）"), 6);
    m_replyHint = new QLineEdit;
    m_replyHint->setObjectName(QStringLiteral("feedback-reply-hint"));
    m_replyHint->setPlaceholderText(QStringLiteral("如需反馈进展，可留小红书昵称或群内昵称（选填）"));
    m_replyHint->setFont(textFont(TextStyle::callout));
    m_replyHint->setFrame(false);
    // No refresh() is needed here, because nothing it derives depends on the reply hint.
    connect(
        m_replyHint, &QLineEdit::textChanged, this, [this](const QString &text) { m_form.replyHint = text; });
    reply->addWidget(onFieldCard(m_replyHint, 9, QMargins(12, 9, 12, 9)));
    rows->addLayout(reply);

    auto *environment = new LinesLabel(TextStyle::caption2, Colors::muted(), LinesLabel::allLines);
    environment->setText(QStringLiteral("附带环境：") + m_environment);
    environment->setObjectName(QStringLiteral("feedback-environment"));
    rows->addWidget(environment);

    // The row is built once and stays in the layout; refresh() shows it, hides it and fills it.
    m_status = new RoundedPanel(9, Qt::NoBrush);
    m_status->setObjectName(QStringLiteral("feedback-status"));
    auto *status = new QHBoxLayout(m_status);
    status->setContentsMargins(12, 9, 12, 9);
    status->setSpacing(6);
    m_statusSymbol = new QLabel;
    QFont medium = textFont(TextStyle::callout);
    medium.setWeight(QFont::Medium);
    m_statusText = new LinesLabel(medium, Colors::ink(), LinesLabel::allLines);
    m_statusText->setObjectName(QStringLiteral("feedback-status-text"));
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
}

// A click on the chip already chosen has just unchecked it; refresh() checks it again, since the
// category is still the same.
void FeedbackSheet::setCategory(const QString &category)
{
    m_form.category = category;
    refresh();
}

void FeedbackSheet::setContent(const QString &content)
{
    // Setting equal text would still reset the cursor and the undo history, so it is skipped. When
    // the text does change, the textChanged handler runs inside this call and writes m_form as
    // well.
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
    // The button is disabled in both cases, but a direct call has to be turned away too. Text made
    // of blanks and line breaks counts as empty.
    if (m_sending || m_form.trimmedContent().isEmpty())
        return;
    // The local copy comes first, whatever happens next; a copy that cannot be written stops nothing.
    Feedback::saveLocalCopy(
        Feedback::folder(), Feedback::formattedText(m_form, m_environment), QDateTime::currentDateTimeUtc());

    if (const std::optional<QUrl> webhook = ServerURL::trusted(BuildSettings::feedbackWebhookURL())) {
        m_sending = true;
        // The old message is dropped before refresh(), so no earlier result stands beside the
        // running post.
        m_statusMessage.reset();
        refresh();
        HttpExchange *post
            = HttpExchange::post(m_network, *webhook, QByteArrayLiteral("application/json; charset=utf-8"),
                Feedback::body(m_form, m_environment), m_deadline);
        // Bound to this sheet: once it is gone the answer lands nowhere, and the post still completes.
        connect(post, &HttpExchange::finished, this, [this](const HttpExchange::Outcome &outcome) {
            // Cleared ahead of both outcomes, because the refresh() calls they lead to would
            // otherwise keep the button disabled.
            m_sending = false;
            if (outcome.success()) {
                // Emptying the content disables the button until something new is typed; the
                // category and the reply hint stay.
                setContent(QString());
                setStatus(thanks, false);
                return;
            }
            copyCurrentIfAny();
            // An answer that is not a success gives postFailed; no answer at all gives offline.
            setStatus(outcome.answered ? postFailed : offline, true);
        });
        return;
    }

    // The copy is made before the page opens, so the text is ready to paste there.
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
    // This reads the form as it is at the time of the call, which after a post is when the outcome
    // arrives. An empty form leaves the clipboard as it was.
    if (!m_form.trimmedContent().isEmpty())
        QGuiApplication::clipboard()->setText(Feedback::formattedText(m_form, m_environment));
}

void FeedbackSheet::setStatus(const QString &message, bool error)
{
    // Both fields are set before refresh(), which reads them together to choose text, colour and
    // symbol.
    m_statusMessage = message;
    m_statusIsError = error;
    refresh();
}

void FeedbackSheet::refresh()
{
    for (QAbstractButton *chip : std::as_const(m_chips))
        chip->setChecked(chip->text() == m_form.category);

    // isVisible() would be false for as long as the sheet itself is hidden, so the row's
    // visibility is asked relative to the sheet. The comparison limits adjustSize() to real
    // changes, since typing runs refresh() too and must not resize the sheet each time.
    if (m_status->isVisibleTo(this) != m_statusMessage.has_value()) {
        m_status->setVisible(m_statusMessage.has_value());
        adjustSize(); // the status row comes and goes with the sheet's height
    }
    if (m_statusMessage) {
        const QColor tone = m_statusIsError ? Colors::coral() : Colors::mint();
        m_status->setFill(withAlpha(tone, 0.12));
        m_statusSymbol->setPixmap(
            Symbols::icon(m_statusIsError ? QStringLiteral("exclamationmark.circle.fill")
                                          : QStringLiteral("checkmark.circle.fill"),
                tone, 14)
                .pixmap(14, 14));
        m_statusText->setText(*m_statusMessage);
        m_statusText->setColor(tone);
    }

    // A running post outranks the other two captions, between which m_webhookSet, read in the
    // constructor, decides.
    m_submit->setText(m_sending ? QStringLiteral("正在提交…")
            : m_webhookSet      ? QStringLiteral("直接提交意见")
                                : QStringLiteral("复制意见内容"));
    m_submit->setEnabled(!m_sending && !m_form.trimmedContent().isEmpty());
}
