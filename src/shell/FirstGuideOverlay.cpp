/*
 * Builds the guide as a child widget that fills its parent, dims it and centres a card with the
 * page's content. The constructor does nearly all the work: it reads the texts from FirstGuide,
 * stacks heading, scrolling content and buttons, and wires the buttons and Return to the two
 * callbacks. Afterwards the event handlers only paint the backdrop, swallow mouse and wheel input,
 * and follow the parent's size through an event filter.
 */
#include "shell/FirstGuideOverlay.h"

#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/Divider.h"
#include "shell/FirstGuide.h"
#include "shell/KeyCaps.h"
#include "shell/LinesLabel.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/Scrolling.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int cardWidth = 610;
constexpr int maximumScrollHeight = 430;

QColor secondary()
{
    return Colors::muted();
}

// The row is made without a parent; the layout it is added to gives it one, and with it an owner.
// The fixed symbol width of 22 plus the spacing of 12 starts the text of each row at the same x,
// 34, whatever the symbol's shape.
QWidget *pointRow(const FirstGuide::Point &point)
{
    auto *row = new QWidget;
    auto *columns = new QHBoxLayout(row);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(12);
    auto *symbol = new QLabel;
    symbol->setFixedWidth(22);
    symbol->setPixmap(Symbols::icon(point.symbol, Colors::gold(), 20).pixmap(20, 20));
    symbol->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    symbol->setContentsMargins(0, 2, 0, 0);
    columns->addWidget(symbol, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(3);
    lines->addWidget(plainLabel(point.title, textFont(TextStyle::headline), Colors::ink()));
    auto *description = new LinesLabel(TextStyle::callout, secondary(), LinesLabel::allLines);
    description->setText(point.description);
    lines->addWidget(description);
    columns->addLayout(lines, 1);
    return row;
}

QWidget *keyCell(const FirstGuide::Pair &pair)
{
    auto *cell = new QWidget;
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new KeyLabel(pair.keys, KeyLook::chip), 0, Qt::AlignVCenter);
    row->addWidget(plainLabel(pair.description, textFont(TextStyle::caption), secondary()));
    // Takes up the spare width, so keys and description stay together at the left of the cell.
    row->addStretch(1);
    return cell;
}

QWidget *summary(FirstGuidePage page)
{
    auto *box = new RoundedPanel(10, withAlpha(Qt::white, 0.04));
    auto *stack = new QVBoxLayout(box);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(8);
    QFont heading = textFont(TextStyle::subheadline);
    heading.setWeight(QFont::DemiBold);
    stack->addWidget(plainLabel(FirstGuide::summaryHeading(), heading, Colors::gold()));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(7);
    const QList<FirstGuide::Pair> &pairs = FirstGuide::pairs(page);
    // Fills row by row, two cells each: index 5 lands in row 2, column 1, and eight pairs make
    // four rows.
    for (int i = 0; i < pairs.size(); ++i)
        grid->addWidget(keyCell(pairs[i]), i / 2, i % 2, Qt::AlignLeft);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    stack->addLayout(grid);
    return box;
}

} // namespace

// Both callbacks are called without a check, so each must hold a target; an empty std::function
// would throw on the click. Where the parent is already visible, the new overlay stays hidden
// until its owner shows it.
FirstGuideOverlay::FirstGuideOverlay(
    FirstGuidePage page, std::function<void()> endAll, std::function<void()> finish, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
{
    setObjectName(QStringLiteral("first-guide"));
    setAccessibleName(FirstGuide::title(page));
    // Stops mouse events at the overlay: without it, one left unaccepted here would travel on to
    // the parent.
    setAttribute(Qt::WA_NoMousePropagation);

    auto *card = new RoundedPanel(16, Colors::panel(), QPen(Colors::edgeColor(), 1));
    card->setObjectName(QStringLiteral("first-guide-card"));
    card->setFixedWidth(cardWidth);
    auto *shadow = new QGraphicsDropShadowEffect(card);
    QColor shade(Qt::black);
    shade.setAlphaF(0.55f);
    shadow->setColor(shade);
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 12);
    // The card takes ownership of the effect, so the shadow goes away with it.
    card->setGraphicsEffect(shadow);

    auto *stack = new QVBoxLayout(card);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(15);
    QLabel *heading
        = plainLabel(FirstGuide::title(page), textFont(TextStyle::title2, QFont::Bold), Colors::ink());
    heading->setObjectName(QStringLiteral("first-guide-title"));
    stack->addWidget(heading);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(13);
    for (const FirstGuide::Point &point : FirstGuide::points(page))
        column->addWidget(pointRow(point));
    column->addWidget(divider(Qt::Horizontal, 2));
    column->addWidget(summary(page));
    QScrollArea *scroll = verticalScroller(content);
    // As tall as the content, up to 430: the points and the whole summary show without scrolling where
    // they fit.
    const QMargins padding = stack->contentsMargins();
    // The height is measured at the width left inside the card, 610 - 24 - 24 = 562, because
    // wrapped text grows taller as it gets narrower. A natural height of 300 becomes the minimum;
    // one of 600 is cut to 430, which equals the maximum, and the rest scrolls.
    const int natural = content->heightForWidth(cardWidth - padding.left() - padding.right());
    scroll->setMaximumHeight(maximumScrollHeight);
    scroll->setMinimumHeight(std::min(maximumScrollHeight, natural));
    stack->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    auto *stop = new QPushButton(QStringLiteral("不再自动弹出引导"));
    stop->setObjectName(QStringLiteral("end-all"));
    stop->setFlat(true);
    stop->setCursor(Qt::PointingHandCursor);
    stop->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; }").arg(secondary().name()));
    buttons->addWidget(stop);
    buttons->addStretch(1);
    auto *start = new ActionButton(QStringLiteral("开始使用"), true);
    start->setObjectName(QStringLiteral("finish"));
    buttons->addWidget(start);
    stack->addLayout(buttons);

    auto *centre = new QGridLayout(this);
    // Adding the card makes it a child of the overlay. The alignment keeps it at its own size in
    // the middle instead of stretching it over the whole area.
    centre->addWidget(card, 0, 0, Qt::AlignCenter);

    // The lambda keeps its own copy of the callback, and with the overlay as context the
    // connection ends when the overlay is destroyed.
    connect(stop, &QPushButton::clicked, this, [endAll] { endAll(); });
    connect(start, &QAbstractButton::clicked, this, [finish] { finish(); });
    // "开始使用" is the default action: Return anywhere in the window while the guide is shown.
    for (const int key : { Qt::Key_Return, Qt::Key_Enter }) {
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so each needs its
        // own shortcut. Both click the button and so take the same path to `finish`. Being
        // children of the overlay, they stop working once it is deleted.
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, start, &QAbstractButton::click);
    }

    // Without a parent there is nothing to cover or follow, and the size is left to the caller.
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    // Lifts the overlay above the siblings that exist now; a sibling created later would be
    // stacked over it.
    raise();
}

// Only the translucent black is painted, so the parent's content shows through: white comes out at
// about 38 percent, near 97 of 255. The card is a child and is drawn on top afterwards.
void FirstGuideOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor backdrop(Qt::black);
    backdrop.setAlphaF(0.62f);
    painter.fillRect(rect(), backdrop);
}

// The backdrop has no action of its own, and nothing beneath it is reached.
void FirstGuideOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void FirstGuideOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

// Also ends wheel turns that the card's children leave unaccepted, so the page beneath does not
// scroll.
void FirstGuideOverlay::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

bool FirstGuideOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // The parent already has its new size when this event arrives. Its rect is used rather than
    // its geometry because a child is placed in the parent's coordinates: a parent of 800 by 600
    // at (100, 50) gives (0, 0, 800, 600).
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is only observed; passing it on lets the parent handle its own resize.
    return QWidget::eventFilter(watched, event);
}
