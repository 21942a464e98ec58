/*
 * Draws a list of checkable target rows and reports clicks without changing its own checks. A
 * click runs the empty `nextCheckState`, so the mark stays as it was, and the row's `clicked` is
 * passed on as `toggled` with the target. The owner changes its set of targets and hands it back
 * through `setChosen`, which then sets the marks.
 */
#include "publish/ui/PublishPlatformList.h"

#include "model/EnumText.h"
#include "publish/ui/PublishStudioTexts.h"
#include "shell/Colors.h"
#include "shell/Divider.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double listRadius = 9;
constexpr int paddingX = 10;
constexpr int paddingY = 8;
constexpr int gap = 10;

QFont sizeFont()
{
    return monospacedDigitFont(textFont(TextStyle::caption).pixelSize());
}

} // namespace

// The row must be checkable although a click changes nothing: `setChecked` has no effect on a
// button that is not. The size text is only painted, so the accessible description carries it to
// assistive tools.
PlatformRow::PlatformRow(PublishTarget target, QWidget *parent)
    : QAbstractButton(parent)
    , m_target(target)
{
    setObjectName(QStringLiteral("publish-target-") + rawValue(target));
    setCheckable(true);
    setText(PublishTargets::title(target));
    setAccessibleName(PublishTargets::title(target));
    setAccessibleDescription(sizeText());
    setFont(textFont(TextStyle::callout));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// The list decides: a click asks for the change, the list's owner shows what became of it.
void PlatformRow::nextCheckState() { }

QString PlatformRow::sizeText() const
{
    return PublishStudioTexts::sizeText(m_target);
}

// Adds up what `paintEvent` lays out along the row: a title 60 wide and a size text 90 wide give
// 20 + 15 + 10 + 60 + 10 + 90 = 205. The two methods must change together.
QSize PlatformRow::sizeHint() const
{
    const QFontMetrics title(font());
    const QFontMetrics size(sizeFont());
    const int height = std::max({ title.height(), size.height(), symbolSide });
    return { 2 * paddingX + symbolSide + gap + title.horizontalAdvance(text()) + gap
            + size.horizontalAdvance(sizeText()),
        height + 2 * paddingY };
}

void PlatformRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect inner = rect().adjusted(paddingX, paddingY, -paddingX, -paddingY);
    const QRectF symbol(inner.left(), inner.center().y() - symbolSide / 2.0, symbolSide, symbolSide);
    if (isChecked())
        Symbols::paint(painter, QStringLiteral("checkmark.square.fill"), symbol, Colors::gold());
    else
        Symbols::paint(painter, QStringLiteral("square"), symbol, Colors::muted());
    // The title and the size text share this rectangle, one from each end. They are sure to stay
    // apart only while the row is at least as wide as `sizeHint`.
    const QRect text = inner.adjusted(symbolSide + gap, 0, 0, 0);
    painter.setFont(sizeFont());
    painter.setPen(Colors::muted());
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, sizeText());
    painter.setFont(font());
    painter.setPen(Colors::ink());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, this->text());
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedCard(
            painter, rect().adjusted(2, 2, -2, -2), 6, Qt::NoBrush, QPen(Colors::focusRing(), 1));
    }
}

PublishPlatformList::PublishPlatformList(QWidget *parent)
    : RoundedPanel(listRadius, Colors::panel(), QPen(Colors::edgeColor(), 1), parent)
{
    setObjectName(QStringLiteral("publish-platforms"));
    auto *column = new QVBoxLayout(this);
    // One pixel all round keeps the rows off the card's outline.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    const QList<PublishTarget> &targets = allCases<PublishTarget>();
    for (PublishTarget target : targets) {
        auto *row = new PlatformRow(target);
        m_rows.append(row);
        column->addWidget(row);
        if (target != targets.last())
            column->addWidget(divider());
        connect(row, &QAbstractButton::clicked, this, [this, target] { emit toggled(target); });
    }
}

void PublishPlatformList::setChosen(const std::set<PublishTarget> &targets)
{
    // Targets missing from the set are unchecked. `setChecked` does not emit `clicked`, so nothing
    // comes back as `toggled`.
    for (PlatformRow *row : m_rows)
        row->setChecked(targets.count(row->target()) > 0);
}
