/*
 * Paints one status row and turns clicks and photo drops on it into calls on the workspace. The
 * look is fixed at construction by statusLook; selection and count arrive later through setState,
 * which asks for a new layout and a repaint when either changes. sizeHint and paintEvent build on
 * the same insets, spacing and fonts, so a change to one has to be matched in the other. The drag
 * handlers and the drop all ask dropped, so the answer while hovering and the action on release
 * follow one rule.
 */
#include "pages/StatusButton.h"

#include "pages/StatusDrop.h"
#include "shell/Colors.h"
#include "shell/MainView.h"
#include "shell/PhotoDrag.h"
#include "shell/RoundedCard.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace {

constexpr double inset = 8; // around the row's content
constexpr double spacing = 9; // between symbol, title and count
constexpr double symbolFrame = 16;
constexpr double cornerRadius = 7;
constexpr double selectedTint = 0.13;

QFont titleFont(bool selected)
{
    QFont font = textFont(TextStyle::body);
    font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    return font;
}

QFont countFont()
{
    return monospacedDigitFont(textFont(TextStyle::caption).pixelSize());
}

} // namespace

StatusLook statusLook(GalleryStatus status)
{
    switch (status) {
    case GalleryStatus::keep:
        return { QStringLiteral("已保留"), QStringLiteral("checkmark.circle"), Colors::mint() };
    case GalleryStatus::exclude:
        return { QStringLiteral("已排除"), QStringLiteral("minus.circle"), Colors::coral() };
    case GalleryStatus::review:
        return { QStringLiteral("待复核"), QStringLiteral("questionmark.circle"), Colors::gold() };
    case GalleryStatus::starred:
        return { QStringLiteral("已评级"), QStringLiteral("star"), Colors::gold() };
    case GalleryStatus::all:
        return { QStringLiteral("全部已筛选"), QStringLiteral("square.grid.2x2"), Colors::muted() };
    case GalleryStatus::burst:
        return { QStringLiteral("连拍"), QStringLiteral("square.on.square"), Colors::muted() };
    case GalleryStatus::similar:
        return { QStringLiteral("相似画面"), QStringLiteral("rectangle.on.rectangle"), Colors::muted() };
    }
    // Reached only for a value that no case names; such a row would have an empty title and
    // symbol.
    return {};
}

StatusButton::StatusButton(MainView &view, GalleryStatus status, QWidget *parent)
    : QAbstractButton(parent)
    , m_view(view)
    , m_status(status)
    , m_look(statusLook(status))
{
    setObjectName(QStringLiteral("status-") + rawValue(status));
    setText(m_look.title);
    setAccessibleName(m_look.title);
    setCheckable(true);
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // nextCheckState does nothing, so a click leaves the checked state alone until setState is
    // called. The status is set last, so that the clearing cannot undo it.
    connect(this, &QAbstractButton::clicked, this, [this] {
        Desk &desk = m_view.desk();
        desk.clearGalleryFilters();
        desk.setFilter(m_status);
    });
}

void StatusButton::setState(bool selected, int count)
{
    const QString text = QLocale().toString(count);
    // m_count starts empty and a formatted number never is, so the first call gets through even
    // for an unselected row with no photos.
    if (selected == isChecked() && text == m_count)
        return;
    // setChecked emits toggled but not clicked, so updating a row does not set the filter again.
    setChecked(selected);
    m_count = text;
    setAccessibleDescription(text);
    // The count's width is part of sizeHint: going from 9 to 10 photos can need a wider row.
    updateGeometry();
    update();
}

QSize StatusButton::sizeHint() const
{
    // Measured in the semibold face even when unselected, so that selecting a row does not change
    // its hint. The fixed parts come to 2 * 8 + 16 + 9 + 9 = 50 px; the two texts add to that.
    const QFontMetricsF title(titleFont(true));
    const QFontMetricsF count(countFont());
    const double width = 2 * inset + symbolFrame + spacing + title.horizontalAdvance(m_look.title) + spacing
        + count.horizontalAdvance(m_count);
    const double height = 2 * inset + std::max({ title.height(), count.height(), symbolFrame });
    return { int(std::ceil(width)), int(std::ceil(height)) };
}

QSize StatusButton::minimumSizeHint() const
{
    // Wide enough for the symbol alone, 2 * 8 + 16 = 32 px; paintEvent elides the title in a row
    // narrower than the hint.
    return { int(2 * inset + symbolFrame), sizeHint().height() };
}

void StatusButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    const QRectF bounds(rect());
    if (selected || hasFocus()) {
        const QPen ring = hasFocus() ? QPen(Colors::focusRing(), 1) : QPen(Qt::NoPen);
        paintRoundedCard(painter, bounds, cornerRadius,
            selected ? QBrush(withAlpha(m_look.color, selectedTint)) : QBrush(Qt::NoBrush), ring);
    }

    const QRectF content = bounds.adjusted(inset, inset, -inset, -inset);
    const double side = textFont(TextStyle::body).pixelSize() + 2;
    // Centred in the 16 px frame whatever the body font's size, so the title's left edge does not
    // depend on the symbol's side.
    Symbols::paint(painter, m_look.symbol,
        QRectF(content.left() + (symbolFrame - side) / 2, content.center().y() - side / 2, side, side),
        m_look.color);

    painter.setFont(countFont());
    painter.setPen(selected ? m_look.color : Colors::muted());
    const double countWidth = QFontMetricsF(countFont()).horizontalAdvance(m_count);
    painter.drawText(content, Qt::AlignVCenter | Qt::AlignRight, m_count);

    const QFont font = titleFont(selected);
    const double titleLeft = content.left() + symbolFrame + spacing;
    // The title gets what the count leaves. In a row 200 px wide with a 20 px count: 192 - 20 - 9
    // - 33 = 130 px. A very narrow row would give a negative width, hence the floor of 0.
    const double titleWidth = std::max(0.0, content.right() - countWidth - spacing - titleLeft);
    painter.setFont(font);
    painter.setPen(Colors::ink());
    painter.drawText(QRectF(titleLeft, content.top(), titleWidth, content.height()),
        Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetricsF(font).elidedText(m_look.title, Qt::ElideRight, titleWidth));
}

QSet<QString> StatusButton::dropped(const QMimeData &data) const
{
    const Desk &desk = m_view.desk();
    return statusDropPhotos(m_status, desk.job(), desk.photos(), PhotoDrag::items(data));
}

// QDragEnterEvent derives from QDragMoveEvent, so one function can answer both.
void StatusButton::answerDrag(QDragMoveEvent *event) const
{
    if (dropped(*event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void StatusButton::dragEnterEvent(QDragEnterEvent *event)
{
    answerDrag(event);
}

void StatusButton::dragMoveEvent(QDragMoveEvent *event)
{
    answerDrag(event);
}

void StatusButton::dropEvent(QDropEvent *event)
{
    // Worked out afresh, since the job or its photos may have changed after the last move event.
    const QSet<QString> photos = dropped(*event->mimeData());
    if (photos.isEmpty()) {
        event->ignore();
        return;
    }
    applyStatusDrop(m_view, m_status, photos);
    event->acceptProposedAction();
}
