/*
 * Lays out a start page tile once, from the face it is given, and supplies the brush and pen for
 * its card. The face is not kept: after construction the highlight is the one thing that changes,
 * and it selects between two looks in `fill` and `border`. The size methods ask the tile's own
 * layout and raise its answer to a common minimum height.
 */
#include "pages/EntryTile.h"

#include "pages/Capsule.h"
#include "pages/SymbolTile.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shared by the card and its shadow, so that their corners match.
constexpr double cornerRadius = 16;

} // namespace

EntryTile::EntryTile(const EntryTileFace &face, QWidget *parent)
    : CardButton(cornerRadius, parent)
    , m_shadow(QColor::fromRgbF(0, 0, 0, 0.28f), 14, QPointF(0, 6), cornerRadius)
{
    setText(face.title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(22, 22, 22, 22);
    stack->setSpacing(14);

    auto *iconRow = new QHBoxLayout;
    iconRow->setSpacing(8);
    iconRow->addWidget(
        new SymbolTile(face.symbol, { 46, 12, face.symbolSize, face.accent, 0.16 }), 0, Qt::AlignTop);
    iconRow->addStretch(1);
    QFont chipFont = textFont(TextStyle::caption);
    chipFont.setWeight(QFont::DemiBold);
    iconRow->addWidget(
        new Capsule(face.chip, { chipFont, face.accent, withAlpha(face.accent, 0.14), {}, 10, 4 }), 0,
        Qt::AlignTop);
    stack->addLayout(iconRow);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(plainLabel(face.title, systemFont(21, QFont::DemiBold), Colors::ink()));
    auto *description = new LinesLabel(TextStyle::callout, Colors::muted(), LinesLabel::allLines);
    description->setText(face.description);
    texts->addWidget(description);
    stack->addLayout(texts);

    // Takes up the spare height, which keeps the tags at the bottom when the tile is taller than
    // its content; it asks for at least 4.
    stack->addSpacerItem(new QSpacerItem(0, 4, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *tags = new QHBoxLayout;
    tags->setSpacing(7);
    for (const QString &tag : face.tags) {
        tags->addWidget(new Capsule(tag,
            { textFont(TextStyle::caption), Colors::muted(), withAlpha(Qt::white, 0.05), Colors::edgeColor(),
                9, 4 }));
    }
    tags->addStretch(1);
    stack->addLayout(tags);
}

void EntryTile::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    // A repaint is enough, since the highlight plays no part in the size methods.
    update();
}

QSize EntryTile::sizeHint() const
{
    // The same floor is applied here, in `minimumSizeHint` and in `heightForWidth`, so a layout
    // gets consistent answers whichever it asks. Content 180 high gives 214; content 260 high
    // stays 260.
    const QSize hint = layout()->sizeHint();
    return { hint.width(), std::max(hint.height(), minimumTileHeight) };
}

QSize EntryTile::minimumSizeHint() const
{
    const QSize hint = layout()->minimumSize();
    return { hint.width(), std::max(hint.height(), minimumTileHeight) };
}

int EntryTile::heightForWidth(int width) const
{
    return std::max(layout()->totalHeightForWidth(width), minimumTileHeight);
}

QBrush EntryTile::fill() const
{
    // Built from the current `rect()` on every call, so the diagonal follows a resize.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    if (m_highlighted) {
        gradient.setColorAt(0, withAlpha(Colors::gold(), 0.18));
        gradient.setColorAt(1, withAlpha(Colors::gold(), 0.08));
    } else {
        gradient.setColorAt(0, Colors::panel());
        gradient.setColorAt(1, withAlpha(Colors::panel(), 0.84));
    }
    return gradient;
}

QPen EntryTile::border() const
{
    if (!m_highlighted)
        return CardButton::border();
    QPen dashed(Colors::gold(), 1.5);
    // Qt counts dashes in pen widths: 6 / 1.5 = 4 widths draws 6 units, and 4 / 1.5 leaves a gap
    // of 4. A new pen width needs both divisors changed with it.
    dashed.setDashPattern({ 6 / 1.5, 4 / 1.5 });
    return dashed;
}
