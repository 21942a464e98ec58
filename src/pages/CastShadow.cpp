/*
 * Draws a soft shadow for a rounded card by blurring the card's shape and tinting it. `paint`
 * places the picture, and `pixmap` renders it only when the card size or pixel ratio differs from
 * the last one. Rendering goes from an opacity mask through three box blurs in each direction to
 * coloured pixels. One picture is held at a time, so sharing an instance between cards of
 * different sizes renders anew at every switch.
 */
#include "pages/CastShadow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The widths of three box blurs that together approximate a Gaussian of deviation `sigma`.
std::array<int, 3> boxWidths(double sigma)
{
    // Widths must be odd so that a box has a middle pixel. For a sigma of 5 the ideal is about
    // 10.05, giving 9 and 11; `m` is 1.5, rounded to 2, so the passes are 9, 9 and 11 wide. A
    // sigma of 0 gives three passes of width 1, which change nothing.
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - 3 * lower * lower - 4 * 3 * lower - 3 * 3) / (-4.0 * lower - 4);
    const int wide = int(std::lround(m));
    std::array<int, 3> widths {};
    for (int i = 0; i < 3; ++i)
        widths[std::size_t(i)] = std::max(1, i < wide ? lower : upper);
    return widths;
}

// One pass of a box blur of `width` (odd) along rows (`step` 1) or columns (`step` the row length).
void boxPass(std::vector<float> &values, int lines, int length, int lineStep, int step, int width)
{
    const int half = width / 2;
    // The pass writes its results in place, so it reads from a copy of the line; otherwise later
    // pixels would average values already blurred.
    std::vector<float> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        float *start = values.data() + std::size_t(l) * std::size_t(lineStep);
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = start[std::size_t(i) * std::size_t(step)];
        double sum = 0;
        // The window around the first pixel, with positions outside the line counted as 0.
        for (int i = -half; i <= half; ++i)
            sum += (i >= 0 && i < length) ? line[std::size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            start[std::size_t(i) * std::size_t(step)] = float(sum / width);
            const int out = i - half, in = i + half + 1;
            if (out >= 0)
                sum -= line[std::size_t(out)];
            if (in < length)
                sum += line[std::size_t(in)];
        }
    }
}

} // namespace

CastShadow::CastShadow(QColor color, double radius, QPointF offset, double cornerRadius)
    : m_color(color)
    , m_radius(radius)
    , m_offset(offset)
    , m_cornerRadius(cornerRadius)
{
}

int CastShadow::reach() const
{
    // The margin around the card that the blur may spread into. A radius of 10 gives 15, enough
    // for the 4 + 4 + 5 pixels its three boxes reach at scale 1.
    return int(std::ceil(m_radius * 1.5));
}

qsizetype CastShadow::heldBytes() const
{
    return m_pixmap.isNull() ? 0 : qsizetype(m_pixmap.width()) * m_pixmap.height() * m_pixmap.depth() / 8;
}

void CastShadow::paint(QPainter &painter, const QRect &card) const
{
    if (card.isEmpty())
        return;
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The picture includes the margin, so it starts that far up and left: a card at (20, 30) with
    // offset (0, 4) and reach 15 is drawn from (5, 19).
    const QPointF origin = QPointF(card.topLeft()) + m_offset - QPointF(reach(), reach());
    painter.drawPixmap(origin, pixmap(card.size(), scale));
}

const QPixmap &CastShadow::pixmap(QSize card, double scale) const
{
    // Colour, radius and corner radius are not compared, so changing them after a paint would need
    // this picture dropped as well.
    if (card == m_card && qFuzzyCompare(m_pixmap.devicePixelRatio(), scale))
        return m_pixmap;
    const int margin = reach();
    const QSize logical = card + QSize(2 * margin, 2 * margin);
    const int width = int(std::ceil(logical.width() * scale)),
              height = int(std::ceil(logical.height() * scale));

    QImage shape(width, height, QImage::Format_Alpha8);
    shape.fill(0);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        QPainterPath path;
        path.addRoundedRect(
            QRectF(margin, margin, card.width(), card.height()), m_cornerRadius, m_cornerRadius);
        painter.fillPath(path, Qt::black);
    }
    std::vector<float> alpha(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // Image rows may be padded, so they are copied row by row into the tightly packed array
        // the blur expects.
        const uchar *row = shape.constScanLine(y);
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] = row[x] / 255.0f;
    }
    // The blur works on device pixels, hence the scale: radius 10 is a sigma of 5 at scale 1 and
    // 10 at scale 2.
    for (int box : boxWidths(m_radius / 2 * scale)) {
        boxPass(alpha, height, width, width, 1, box);
        boxPass(alpha, width, height, 1, width, box);
    }

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const double opacity = m_color.alphaF();
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double a
                = std::clamp(alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] * opacity, 0.0, 1.0);
            // The format wants colour channels already multiplied by alpha; adding 0.5 rounds to
            // nearest. Red 200 at half opacity is stored as 100 with alpha 128.
            row[x] = qRgba(int(m_color.red() * a + 0.5), int(m_color.green() * a + 0.5),
                int(m_color.blue() * a + 0.5), int(a * 255 + 0.5));
        }
    }
    m_pixmap = QPixmap::fromImage(std::move(image));
    // Makes the picture draw at its logical size, and is what the check at the top compares on the
    // next call.
    m_pixmap.setDevicePixelRatio(scale);
    m_card = card;
    return m_pixmap;
}
