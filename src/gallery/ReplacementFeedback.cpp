/*
 * Sets a message label beside an undo button and paints the card behind them. The label alone
 * stores the message, so the getters read it from there, and every change goes through
 * `setMessage`.
 */
#include "gallery/ReplacementFeedback.h"

#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/PlainButton.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr double cornerRadius = 6;

} // namespace

ReplacementFeedback::ReplacementFeedback(const QString &message, std::function<void()> undo, QWidget *parent)
    : QWidget(parent)
    , m_message(new LinesLabel(TextStyle::callout, Colors::ink(), maxLines))
    , m_undo(plainButton(QStringLiteral("撤销"), textFont(TextStyle::callout), Colors::gold()))
{
    setObjectName(QStringLiteral("replacement-feedback"));
    m_message->setObjectName(QStringLiteral("replacement-message"));
    m_undo->setObjectName(QStringLiteral("replacement-undo"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(10);
    row->addWidget(m_message, 1, Qt::AlignVCenter);
    row->addWidget(m_undo, 0, Qt::AlignVCenter);
    // The closure owns the callback for as long as the connection lives. Calling an empty
    // `std::function` throws, so without a callback a click does nothing.
    connect(m_undo, &QToolButton::clicked, this, [undo = std::move(undo)] {
        if (undo)
            undo();
    });
    // Goes through the setter so that the accessible name is set from the start and keeps matching
    // the visible text.
    setMessage(message);
}

QString ReplacementFeedback::message() const
{
    return m_message->text();
}

void ReplacementFeedback::setMessage(const QString &message)
{
    m_message->setText(message);
    setAccessibleName(message);
}

QStringList ReplacementFeedback::lines() const
{
    return m_message->lines();
}

void ReplacementFeedback::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedCard(painter, rect(), cornerRadius, Colors::panel());
}
