/*
 * Turns the items computed by `reviewHeaderItems` into one row of labels and buttons. `refresh` is
 * the single path in: it replaces `m_items`, writes each item to its widget, hides those that are
 * absent, then calls `fitTexts` to share out the width. The widgets are created once and only
 * change text and visibility. Clicks act on what holds at that moment, and the retry is put off to
 * the event loop because it can end this page.
 */
#include "pages/ReviewHeader.h"

#include "model/GalleryStatus.h"
#include "pages/NoteResultMenu.h"
#include "pages/SymbolTile.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/GiveWay.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>

namespace {

LinesLabel *headerText(const QString &name, const QColor &color)
{
    auto *label = new LinesLabel(TextStyle::callout, color);
    label->setObjectName(name);
    return label;
}

ActionButton *headerButton(const QString &name)
{
    auto *button = new ActionButton(QString());
    button->setObjectName(name);
    return button;
}

// An absent text clears the label as well as hiding it, so no stale text is left to read.
void showText(LinesLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}

// Unlike `showText`, an absent text leaves the button's old title in place and only hides it. The
// title, the accessible name and the geometry are touched only when the text differs, which spares
// a new layout on refreshes that change nothing.
void showButton(QAbstractButton *button, const std::optional<QString> &text)
{
    if (text && button->text() != *text) {
        button->setText(*text);
        button->setAccessibleName(*text);
        button->updateGeometry();
    }
    button->setVisible(text.has_value());
}

} // namespace

ReviewHeader::ReviewHeader(MainView &view, RevealItem reveal, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_reveal(std::move(reveal))
    , m_analysed(new QWidget)
    , m_analysedText(headerText(QStringLiteral("header-analysed"), Colors::ink()))
    , m_dot(headerText(QStringLiteral("header-dot"), Colors::muted()))
    , m_quantity(headerText(QStringLiteral("header-quantity"), Colors::ink()))
    , m_unreadable(headerText(QStringLiteral("header-unreadable"), Colors::coral()))
    , m_fill(headerButton(QStringLiteral("header-fill")))
    , m_notice(headerText(QStringLiteral("header-notice"), Colors::gold()))
    , m_changes(headerButton(QStringLiteral("rescreen-changes")))
    , m_noteMenu(new QWidget)
    , m_retry(headerButton(QStringLiteral("retry-export")))
    , m_revealButton(headerButton(QStringLiteral("reveal-delivery")))
{
    setObjectName(QStringLiteral("review-header"));
    // The symbol is drawn two pixels larger than the text beside it: a 13 pixel font gives a side
    // of 15.
    const int symbolSide = textFont(TextStyle::callout).pixelSize() + 2;
    auto *analysed = new QHBoxLayout(m_analysed);
    analysed->setContentsMargins(0, 0, 0, 0);
    analysed->setSpacing(5);
    analysed->addWidget(new SymbolTile(QStringLiteral("checkmark.circle"),
        { .side = symbolSide,
            .cornerRadius = 0,
            .glyph = symbolSide,
            .tint = Colors::ink(),
            .fillOpacity = 0 }));
    analysed->addWidget(m_analysedText, 1);
    m_dot->setText(QStringLiteral("·"));

    m_noteMenu->setObjectName(QStringLiteral("note-menu"));
    auto *noteMenu = new QHBoxLayout(m_noteMenu);
    noteMenu->setContentsMargins(0, 0, 0, 0);
    noteMenu->addWidget(new NoteResultMenu(view));
    m_retry->setForeground(Colors::gold());
    m_retry->setCompactSymbol(QStringLiteral("arrow.clockwise"));
    m_revealButton->setForeground(Colors::mint());

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 10, 24, 10);
    row->setSpacing(12);
    // The casts give the braced list one element type; without them the mixed widget classes would
    // not deduce.
    for (QWidget *item : { m_analysed, static_cast<QWidget *>(m_dot), static_cast<QWidget *>(m_quantity),
             static_cast<QWidget *>(m_unreadable), static_cast<QWidget *>(m_fill),
             static_cast<QWidget *>(m_notice), static_cast<QWidget *>(m_changes) })
        row->addWidget(item, 0, Qt::AlignVCenter);
    row->addStretch(1);
    for (QWidget *item :
        { m_noteMenu, static_cast<QWidget *>(m_retry), static_cast<QWidget *>(m_revealButton) })
        row->addWidget(item, 0, Qt::AlignVCenter);
    // One height whatever the line shows, the distance to the target as a button or as text included: the
    // page below never jumps.
    setMinimumHeight(
        m_fill->sizeHint().height() + row->contentsMargins().top() + row->contentsMargins().bottom());

    // Both optionals are tested again because the click reads `m_items` as the last refresh left
    // it. No moment is named, so the request carries the count alone.
    connect(m_fill, &QAbstractButton::clicked, this, [this] {
        if (m_items.notice && m_items.notice->fillCount)
            m_view.setFillRequest(
                FillRequest { .moment = std::nullopt, .count = *m_items.notice->fillCount });
    });
    connect(m_changes, &QAbstractButton::clicked, this, [this] { m_view.setShowingChanges(true); });
    connect(m_retry, &QAbstractButton::clicked, this, &ReviewHeader::retry);
    // The folder is read from the workspace at the click, not from the items, so the newest result
    // is the one shown.
    connect(m_revealButton, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<QUrl> &folder = m_view.desk().result())
            m_reveal(*folder);
    });
    refresh();
}

void ReviewHeader::refresh()
{
    Desk &desk = m_view.desk();
    // Replaced before any widget is touched, since the fill button and `items()` read it. Without
    // a job the default value empties both plain texts and hides each optional item.
    m_items = desk.job() ? reviewHeaderItems(*desk.job(), desk.photos().size(),
                  desk.count(GalleryStatus::keep), desk.result(), desk.lastAttempt())
                         : ReviewHeaderItems {};
    m_analysedText->setText(m_items.analysed);
    m_quantity->setText(m_items.quantity);
    showText(m_unreadable, m_items.unreadable);
    // A notice with a fill count goes to the button, one without goes to the gold label; the other
    // widget gets no text, so the two never show together.
    const bool fill = m_items.notice && m_items.notice->fillCount;
    showButton(m_fill, fill ? std::optional(m_items.notice->text) : std::nullopt);
    showText(m_notice, m_items.notice && !fill ? std::optional(m_items.notice->text) : std::nullopt);
    showButton(m_changes, m_items.rescreenChanges);
    m_noteMenu->setVisible(m_items.noteMenu);
    showButton(m_retry, m_items.retry);
    showButton(m_revealButton, m_items.reveal ? std::optional(m_items.reveal->title) : std::nullopt);
    if (m_items.reveal)
        m_revealButton->setSymbol(m_items.reveal->symbol);
    // Comes last, because the room needed depends on the texts and the visibility just set.
    fitTexts();
}

void ReviewHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // `width()` already holds the new width when a resize event arrives, so the fit works with
    // current numbers.
    fitTexts();
}

// The counts and notices get their room first: where the line is short of it, the delivery's buttons
// show their symbols alone, the folder's first, and only then do the texts elide.
void ReviewHeader::fitTexts()
{
    const QList<const QWidget *> texts { m_analysed, m_dot, m_quantity, m_unreadable, m_notice };
    // The cast relies on the constructor having installed a box layout on this widget.
    giveWay(*static_cast<QBoxLayout *>(layout()), width(),
        [&texts](QLayoutItem &item) -> std::optional<int> {
            // Texts answer with the full width they would like. Anything else has no answer, the
            // spacer included, as its `widget()` is null and not in the list.
            if (texts.contains(item.widget()))
                return item.sizeHint().width();
            return std::nullopt;
        },
        { m_revealButton, m_retry });
}

// The retry makes the workspace busy, which replaces this page: it starts once the click is done, and
// only when a retry is held and nothing else runs by then.
void ReviewHeader::retry()
{
    Desk &desk = m_view.desk();
    // The call is queued on `desk` and captures nothing of this header, so it still works if the
    // page is deleted in between, and Qt drops it if `desk` goes first.
    QMetaObject::invokeMethod(
        &desk,
        [&desk] {
            // Tested when the call runs, not at the click: other work may have started meanwhile,
            // or the retry may have been cleared, and calling an empty function would throw.
            if (!desk.busy() && desk.retryExport)
                desk.retryExport();
        },
        Qt::QueuedConnection);
}
