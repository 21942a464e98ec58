/*
 * Draws an enlarged square of an image with a border and a shadow, in a child widget that
 * positions itself. setView() works out the square in the parent's coordinates and stores the
 * view; paintEvent() shifts the square into the widget's own coordinates and draws from what was
 * stored.
 */
#include "sheets/LocalLoupe.h"

#include "shell/RoundedCard.h"
#include "sheets/VisiblePart.h"
#include "sheets/ZoomGeometry.h"
#include "shell/Colors.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double borderWidth = 2;
constexpr double borderOpacity = 0.9;
constexpr double shadowRadius = 5;
constexpr double shadowOpacity = 0.33;

} // namespace

LocalLoupe::LocalLoupe(QWidget *parent)
    : QWidget(parent)
    , m_shadow(withAlpha(Colors::photoMat(), shadowOpacity), shadowRadius, QPointF(0, 0), 0)
{
    setAccessibleName(QStringLiteral("局部放大镜"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void LocalLoupe::setView(const QImage &image, QPointF target, QSizeF viewport, QRectF imageBounds)
{
    const double side = ZoomGeometry::loupeSide(viewport);
    const QPointF centre = ZoomGeometry::loupeCentre(target, viewport, side);
    const QRectF square(centre - QPointF(side / 2, side / 2), QSizeF(side, side));
    // The cache key identifies the image without comparing pixels. A repeated call with the same
    // view ends here and causes no repaint.
    if (image.cacheKey() == m_image.cacheKey() && target == m_target && imageBounds == m_imageBounds
        && square == m_square)
        return;
    m_image = image;
    m_target = target;
    m_imageBounds = imageBounds;
    m_square = square;
    const int reach = m_shadow.reach();
    // The widget is larger than the square to leave room for the shadow. With a reach of 8, a
    // 200-pixel square at (100, 50) gives a 216-pixel widget at (92, 42).
    setGeometry(square.toAlignedRect().adjusted(-reach, -reach, reach, reach));
    update();
}

qsizetype LocalLoupe::heldBytes() const
{
    return m_shadow.heldBytes();
}

void LocalLoupe::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Subtracting the widget's whole-pixel position keeps the square's fraction: 100.5 in a widget
    // at 92 becomes 8.5.
    const QRectF square = m_square.translated(-QPointF(pos()));
    m_shadow.paint(painter, square.toRect());
    painter.fillRect(square, Colors::photoMat());
    const QRectF magnified = ZoomGeometry::loupeImageRect(m_target, m_imageBounds, m_square.width());
    drawVisiblePart(painter, m_image, magnified.translated(square.topLeft()), square);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withAlpha(Colors::photoMark(), borderOpacity), borderWidth));
    painter.setBrush(Qt::NoBrush);
    const double inset = borderWidth / 2;
    painter.drawRect(square.adjusted(inset, inset, -inset, -inset));
}
