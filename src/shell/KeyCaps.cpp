/*
 * Measures and draws a key text as a row of runs, each either plain text or one symbol. Measuring
 * and painting take the face, the padding and the run widths from the same helpers, so the box
 * `size` reports is the box `paint` fills. `KeyLabel` passes its text and look to both: its hint
 * asks for the size, and its paint event draws into the widget's rectangle.
 */
#include "shell/KeyCaps.h"

#include "shell/Colors.h"
#include "shell/RoundedCard.h"
#include "shell/Symbols.h"
#include "shell/TextMarks.h"
#include "shell/TextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double chipPaddingX = 6;
constexpr double chipPaddingY = 2;
constexpr double chipRadius = 5;
constexpr double chipFillOpacity = 0.09;

QColor textColor(KeyLook look)
{
    return look == KeyLook::chip ? Colors::ink() : Colors::muted();
}

QMarginsF padding(KeyLook look)
{
    return look == KeyLook::chip ? QMarginsF(chipPaddingX, chipPaddingY, chipPaddingX, chipPaddingY)
                                 : QMarginsF();
}

// A symbol's side: the capitals' height and a little, so it stands as tall as the letters beside it.
double symbolSide(const QFontMetricsF &metrics)
{
    return std::round(metrics.capHeight() + 4);
}

double runWidth(const TextMarks::Run &run, const QFontMetricsF &metrics)
{
    // An empty `symbol` means plain text. A symbol takes its square's side, whatever advance the
    // font gives the mark.
    return run.symbol.isEmpty() ? metrics.horizontalAdvance(run.text) : symbolSide(metrics);
}

} // namespace

namespace KeyCaps {

QFont font(KeyLook look)
{
    QFont face(monospacedFamily);
    switch (look) {
    case KeyLook::listed:
        face.setPixelSize(textFont(TextStyle::callout).pixelSize());
        break;
    case KeyLook::chip:
        face.setPixelSize(textFont(TextStyle::caption).pixelSize());
        face.setWeight(QFont::DemiBold);
        break;
    }
    return face;
}

QSizeF size(const QString &keys, KeyLook look)
{
    const QFontMetricsF metrics(font(look));
    double width = 0;
    for (const TextMarks::Run &run : TextMarks::runs(keys))
        width += runWidth(run, metrics);
    const QMarginsF pad = padding(look);
    // Rounded up, so a fraction of a pixel is not cut off: chip runs of 40.3 need 40.3 + 12 = 52.3
    // and get 53.
    return { std::ceil(width + pad.left() + pad.right()),
        std::ceil(metrics.height() + pad.top() + pad.bottom()) };
}

void paint(QPainter &painter, const QRectF &box, const QString &keys, KeyLook look)
{
    const QFont face = font(look);
    const QFontMetricsF metrics(face);
    const QSizeF whole = size(keys, look);
    // Only the left edge and the vertical centre of `box` count; its size neither stretches nor
    // clips the keys. In a box from 0 to 30, keys 20 high start at 15 - 10 = 5.
    const QRectF bounds(box.left(), box.center().y() - whole.height() / 2, whole.width(), whole.height());
    painter.save();
    if (look == KeyLook::chip)
        paintRoundedCard(painter, bounds, chipRadius, withAlpha(Qt::white, chipFillOpacity));

    const QRectF inner = bounds.marginsRemoved(padding(look));
    const double baseline = inner.top() + metrics.ascent();
    const double side = symbolSide(metrics);
    const QColor color = textColor(look);
    painter.setFont(face);
    painter.setPen(color);
    double x = inner.left();
    for (const TextMarks::Run &run : TextMarks::runs(keys)) {
        if (run.symbol.isEmpty())
            painter.drawText(QPointF(x, baseline), run.text);
        else
            Symbols::paint(painter, run.symbol,
                QRectF(x, baseline - metrics.capHeight() / 2 - side / 2, side, side), color);
        // Must step by the same width `size` adds up, or the last run would miss the right
        // padding.
        x += runWidth(run, metrics);
    }
    painter.restore();
}

} // namespace KeyCaps

KeyLabel::KeyLabel(const QString &keys, KeyLook look, QWidget *parent)
    : QWidget(parent)
    , m_keys(keys)
    , m_look(look)
{
    setAccessibleName(keys);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KeyLabel::sizeHint() const
{
    // Both lengths are whole already, so this conversion loses nothing.
    return KeyCaps::size(m_keys, m_look).toSize();
}

void KeyLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KeyCaps::paint(painter, QRectF(rect()), m_keys, m_look);
}
