/*
 * Paints a fixed-size decorative symbol over an optional tinted card, letting mouse events through
 * to the widget beneath.
 */
#include "pages/SymbolTile.h"

#include "shell/RoundedCard.h"
#include "shell/Symbols.h"

#include <QPainter>

SymbolTile::SymbolTile(const QString &symbol, const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_look(look)
{
    setFixedSize(look.side, look.side);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_look.fillOpacity > 0)
        paintRoundedCard(
            painter, rect(), m_look.cornerRadius, withAlpha(m_look.tint, m_look.fillOpacity), Qt::NoPen);
    QRectF glyph(0, 0, m_look.glyph, m_look.glyph);
    // The centre is taken in floating point: a 46 px tile has it at 23, whereas QRect::center()
    // would round down to 22.
    glyph.moveCenter(QRectF(rect()).center());
    Symbols::paint(painter, m_symbol, glyph, m_look.tint);
}
