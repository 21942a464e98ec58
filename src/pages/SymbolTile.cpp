#include "pages/SymbolTile.h"

#include <QPainter>
#include <QPixmap>

SymbolTile::SymbolTile(const QIcon &symbol, const Look &look, QWidget *parent)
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
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_look.tint;
    fill.setAlphaF(float(m_look.fillOpacity));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), m_look.cornerRadius, m_look.cornerRadius);
    paintTintedSymbol(painter, m_symbol, rect(), m_look.glyph, m_look.tint);
}

void paintTintedSymbol(
    QPainter &painter, const QIcon &symbol, const QRect &target, int size, const QColor &tint)
{
    if (symbol.isNull())
        return;
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QPixmap glyph = symbol.pixmap(QSize(size, size), scale);
    {
        QPainter tinting(&glyph);
        tinting.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tinting.fillRect(glyph.rect(), tint);
    }
    const QSize logical = glyph.deviceIndependentSize().toSize();
    painter.drawPixmap(
        QRect(QPoint(), logical).translated(target.center() - QRect(QPoint(), logical).center()), glyph);
}
