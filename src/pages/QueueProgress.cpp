/*
 * Shows the long operation `Desk` is running as a strip of title, queue position, button, bar and
 * current line. The constructor builds the widgets once and ties the change signals of `Desk` to
 * `refresh`, which rereads every shown value, so no copy of the state is kept here. Control goes
 * the other way through the button: a click looks up the action for the work then running and
 * passes it to `performProgressAction`.
 */
#include "pages/QueueProgress.h"

#include "pages/ProgressBar.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// an action is added.
void performProgressAction(Desk &desk, ProgressAction action)
{
    switch (action) {
    case ProgressAction::stop:
        desk.stopScan();
        break;
    case ProgressAction::cancelExport:
        desk.cancelExport();
        break;
    }
}

QueueProgress::QueueProgress(Desk &desk, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
    , m_title(new LinesLabel(TextStyle::headline, Colors::ink()))
    , m_queue(new QLabel)
    , m_button(new ActionButton(QString()))
    , m_bar(new ProgressBar)
    , m_current(new LinesLabel(TextStyle::caption, Colors::muted()))
{
    setObjectName(QStringLiteral("queue-progress"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto *line = new QHBoxLayout;
    // With the horizontal policy ignored, the text's own width does not count: a long title cannot
    // widen the panel and takes what the stretch leaves it.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    line->addWidget(m_title, 1);
    m_queue->setTextFormat(Qt::PlainText);
    m_queue->setFont(textFont(TextStyle::body));
    QPalette gold = m_queue->palette();
    gold.setColor(QPalette::WindowText, Colors::gold());
    m_queue->setPalette(gold);
    line->addWidget(m_queue);
    line->addWidget(m_button);
    column->addLayout(line);

    column->addWidget(m_bar);
    m_current->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(m_current);

    // The action is looked up at the click, not remembered from the last refresh: if the work has
    // no button by then, nothing happens.
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (const auto button = ProgressWork::stripButton(m_desk.busyWork()))
            performProgressAction(m_desk, button->action);
    });
    // One loop can connect them all because these signals share one signature, as the braced list
    // needs a single pointer type.
    for (auto changed :
        { &Desk::busyChanged, &Desk::runningProjectChanged, &Desk::projectsChanged, &Desk::queuedCountChanged,
            &Desk::queuePositionChanged, &Desk::doneChanged, &Desk::totalChanged, &Desk::currentChanged })
        connect(&m_desk, changed, this, &QueueProgress::refresh);
    refresh();
}

QString QueueProgress::titleText() const
{
    return m_title->text();
}

QString QueueProgress::queueText() const
{
    // `isVisibleTo` tells whether the label would show if the panel did, so the answer holds while
    // the page itself is hidden.
    return m_queue->isVisibleTo(this) ? m_queue->text() : QString();
}

QString QueueProgress::currentText() const
{
    return m_current->text();
}

void QueueProgress::refresh()
{
    const QString title = m_desk.busy().value_or(QString());
    const std::optional<QString> running = m_desk.runningName();
    m_title->setText(running ? title + QStringLiteral(" · ") + *running : title);

    m_queue->setVisible(m_desk.queuedCount() >= 2);
    m_queue->setText(QStringLiteral("项目 %1/%2").arg(m_desk.queuePosition()).arg(m_desk.queuedCount()));

    const std::optional<ProgressButton> button = ProgressWork::stripButton(m_desk.busyWork());
    m_button->setVisible(button.has_value());
    if (button)
        m_button->setText(button->title);
    // Asks the layout to measure again after the text or the visibility may have changed.
    m_button->updateGeometry();

    showProgress(*m_bar, m_desk.done(), m_desk.total());
    m_current->setText(m_desk.current());
}

void QueueProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedCard(painter, rect(), 9, Colors::panel());
}
