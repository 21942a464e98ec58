/*
 * Draws small one-colour symbols that are looked up by name. Each builder returns a path laid out
 * in a 20-unit box, and paint() scales that path to a square and fills it. Because painting is a
 * plain fill, open lines first pass through stroke() to become areas, and details inside solid
 * shapes are cut out so that the background shows through. A name leads through shapes() to its
 * builder; paint() runs the builder at first use and keeps the path for later calls, and icon()
 * paints the same way onto a transparent pixmap. A new symbol needs a builder and an entry in that
 * table.
 */
#include "shell/Symbols.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Every shape is drawn in a 20 × 20 box and scaled to the requested square.
constexpr double unit = 20;

// The solid disc that the filled circle symbols are cut from. It spans 1 to 19, which leaves one
// unit of margin on each side of the box.
QPainterPath circle()
{
    QPainterPath path;
    path.addEllipse(QRectF(1, 1, 18, 18));
    return path;
}

// The outline of a circle symbol, to be stroked.
QPainterPath ring()
{
    QPainterPath path;
    path.addEllipse(QRectF(1.7, 1.7, 16.6, 16.6));
    return path;
}

QPainterPath stroke(const QPainterPath &path, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

// The tick is a hole, not a second colour, so whatever lies behind the symbol shows through it. It
// has to be widened by stroke() first, because subtracted() removes areas and an open line has
// none.
QPainterPath checkmarkCircle()
{
    QPainterPath check;
    check.moveTo(5.8, 10.4);
    check.lineTo(8.7, 13.2);
    check.lineTo(14.3, 7.2);
    return circle().subtracted(stroke(check, 2.1));
}

QPainterPath clock()
{
    QPainterPath hands;
    hands.moveTo(10, 5);
    hands.lineTo(10, 10.4);
    hands.lineTo(13.6, 12.4);
    return circle().subtracted(stroke(hands, 1.9));
}

// The bar ends at y = 12 and the dot begins at 13.2, which leaves 1.2 units of solid disc between
// them. Both are centred on x = 10: the dot starts at 8.85 and is 2.3 wide. exclamationRing()
// repeats the same mark.
QPainterPath exclamationCircle()
{
    QPainterPath mark;
    mark.addRoundedRect(QRectF(9, 4.6, 2, 7.4), 1, 1);
    mark.addEllipse(QRectF(8.85, 13.2, 2.3, 2.3));
    return circle().subtracted(mark);
}

// A small tab at the top left and the wider body below it, whose areas share the strip from y =
// 5.5 to 7.5. outlinedFolder() strokes this same path, so a change here alters both folder
// symbols.
QPainterPath folder()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(1.5, 3.5, 7.5, 4), 1.2, 1.2);
    path.addRoundedRect(QRectF(1.5, 5.5, 17, 11.5), 1.6, 1.6);
    return path.simplified();
}

QPainterPath trash()
{
    QPainterPath lines;
    // Each moveTo starts a separate line, so one stroke() call covers the lid, its handle, the can
    // and the two ribs without joining them.
    lines.moveTo(3, 5);
    lines.lineTo(17, 5);
    lines.moveTo(7.5, 5);
    lines.lineTo(7.5, 3);
    lines.lineTo(12.5, 3);
    lines.lineTo(12.5, 5);
    lines.moveTo(4.8, 5.5);
    lines.lineTo(5.8, 17.2);
    lines.lineTo(14.2, 17.2);
    lines.lineTo(15.2, 5.5);
    lines.moveTo(8.5, 8.2);
    lines.lineTo(8.7, 14.4);
    lines.moveTo(11.5, 8.2);
    lines.lineTo(11.3, 14.4);
    return stroke(lines, 1.5);
}

QPainterPath play()
{
    QPainterPath path;
    path.moveTo(5, 2.8);
    path.lineTo(17, 10);
    path.lineTo(5, 17.2);
    path.closeSubpath();
    // The triangle is joined with its own outline, 1.4 wide, to give it rounded corners. This also
    // makes it grow by 0.7 on each side: the left edge moves from 5 to 4.3.
    return stroke(path, 1.4).united(path);
}

QPainterPath arrowDownCircle()
{
    QPainterPath arrow;
    arrow.moveTo(10, 5);
    arrow.lineTo(10, 14.2);
    arrow.moveTo(6.2, 10.6);
    arrow.lineTo(10, 14.4);
    arrow.lineTo(13.8, 10.6);
    return circle().subtracted(stroke(arrow, 2));
}

// An open run of straight lines through the points. It stays unclosed, so stroke() puts round caps
// on both ends and draws no line from the last point back to the first.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    return path;
}

// The closed form of polyline(). Closing matters when the path is stroked: the last side is drawn
// and the first corner gets a round join instead of two caps.
QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path = polyline(points);
    path.closeSubpath();
    return path;
}

// The toolbar's and the guide's symbols: lines 1.7 wide unless filled.
constexpr double line = 1.7;

QPainterPath chevronLeft()
{
    return stroke(polyline({ { 12.5, 3.3 }, { 6.3, 10 }, { 12.5, 16.7 } }), 2);
}

// Mirrors chevronLeft() about x = 10: 12.5 becomes 7.5 and 6.3 becomes 13.7. chevronDown() has
// these same points with x and y swapped, so change the three together to keep them matching.
QPainterPath chevronRight()
{
    return stroke(polyline({ { 7.5, 3.3 }, { 13.7, 10 }, { 7.5, 16.7 } }), 2);
}

QPainterPath chevronDown()
{
    return stroke(polyline({ { 3.3, 7.5 }, { 10, 13.7 }, { 16.7, 7.5 } }), 2);
}

QPainterPath house()
{
    QPainterPath lines = polyline({ { 2.1, 10 }, { 10, 2.9 }, { 17.9, 10 } });
    // addPath() keeps the walls as a line of their own; continuing with lineTo() would draw a
    // connection from the end of the roof.
    lines.addPath(polyline({ { 4.6, 8.3 }, { 4.6, 17.5 }, { 15.4, 17.5 }, { 15.4, 8.3 } }));
    lines.addPath(polyline({ { 8.3, 17.5 }, { 8.3, 12.5 }, { 11.7, 12.5 }, { 11.7, 17.5 } }));
    return stroke(lines, line);
}

QPainterPath rectangleStack()
{
    // Two lines and a frame that widen downwards, 9.2, 12.4 and 15.8 units, all centred on x = 10.
    QPainterPath lines = polyline({ { 5.4, 2.9 }, { 14.6, 2.9 } });
    lines.addPath(polyline({ { 3.8, 5.8 }, { 16.2, 5.8 } }));
    lines.addRoundedRect(QRectF(2.1, 8.8, 15.8, 8.7), 1.7, 1.7);
    return stroke(lines, line);
}

QPainterPath arrowClockwise()
{
    QPainterPath arc;
    // Angles count anticlockwise from three o'clock, so the negative sweep runs clockwise from 70°
    // by 300° and leaves a 60° gap at the top. arcMoveTo() is needed first, as arcTo() would
    // otherwise draw a line from the path's current point, the origin. The arrowhead is placed
    // over the 70° end, near (12.3, 4.6), and points right, out of the gap.
    arc.arcMoveTo(QRectF(3.3, 4.2, 13.4, 13.4), 70);
    arc.arcTo(QRectF(3.3, 4.2, 13.4, 13.4), 70, -300);
    return stroke(arc, line).united(polygon({ { 10.4, 1.2 }, { 14.6, 4.6 }, { 10, 7.1 } }));
}

QPainterPath bolt()
{
    const QPainterPath shape = polygon(
        { { 12.1, 1.2 }, { 3.8, 11.2 }, { 9.2, 11.2 }, { 7.5, 18.8 }, { 16.2, 8.3 }, { 10.8, 8.3 } });
    // The thin stroke rounds the sharp corners and adds 0.25 units all round; star() does the
    // same.
    return shape.united(stroke(shape, 0.5));
}

QPainterPath squareAndArrowUp()
{
    // The tray's upper edge is left open from x = 6.7 to 13.3, where the arrow's shaft passes
    // through at x = 10.
    QPainterPath lines = polyline(
        { { 6.7, 7.9 }, { 3.8, 7.9 }, { 3.8, 17.9 }, { 16.2, 17.9 }, { 16.2, 7.9 }, { 13.3, 7.9 } });
    lines.addPath(polyline({ { 10, 2.1 }, { 10, 12.5 } }));
    lines.addPath(polyline({ { 6.7, 5.4 }, { 10, 2.1 }, { 13.3, 5.4 } }));
    return stroke(lines, line);
}

QPainterPath questionmarkCircle()
{
    QPainterPath lines = ring();
    lines.moveTo(7.5, 7.9);
    lines.cubicTo(7.5, 5, 12.5, 4.6, 12.5, 7.9);
    lines.cubicTo(12.5, 10, 10, 10, 10, 12.1);
    QPainterPath dot;
    dot.addEllipse(QPointF(10, 14.8), 1.1, 1.1);
    // The dot is added after the stroking so that it stays a solid disc of radius 1.1. Among the
    // stroked lines its edge would be widened by 0.85 and it would grow to radius 1.95.
    return stroke(lines, line).united(dot);
}

QPainterPath folderBadgePlus()
{
    // folderBadgeCheckmark() repeats these six outline points, so change both to keep the two
    // folders alike.
    QPainterPath lines
        = polygon({ { 2.1, 16.2 }, { 2.1, 4.6 }, { 7.5, 4.6 }, { 9.2, 6.7 }, { 17.5, 6.7 }, { 17.5, 16.2 } });
    lines.addPath(polyline({ { 7, 11.5 }, { 13, 11.5 } }));
    lines.addPath(polyline({ { 10, 8.7 }, { 10, 14.3 } }));
    return stroke(lines, line);
}

QPainterPath checkmarkSquare()
{
    QPainterPath lines;
    // The same frame as in square(), so the box stays in place when it switches between empty and
    // ticked.
    lines.addRoundedRect(QRectF(2.5, 2.5, 15, 15), 2.9, 2.9);
    lines.addPath(polyline({ { 6.2, 10.4 }, { 9, 13.1 }, { 14, 7.1 } }));
    return stroke(lines, line);
}

// The check box of a chosen row: a filled square with the tick cut out.
QPainterPath checkmarkSquareFill()
{
    QPainterPath box;
    // The solid box spans 1.8 to 18.2, close to the outer edge of the stroked square(), which is
    // 1.65 to 18.35. The two therefore look about the same size when one replaces the other.
    box.addRoundedRect(QRectF(1.8, 1.8, 16.4, 16.4), 3.4, 3.4);
    QPainterPath check;
    check.moveTo(5.9, 10.3);
    check.lineTo(8.8, 13.1);
    check.lineTo(14.2, 7.2);
    return box.subtracted(stroke(check, 2.1));
}

// The empty check box.
QPainterPath square()
{
    QPainterPath box;
    box.addRoundedRect(QRectF(2.5, 2.5, 15, 15), 2.9, 2.9);
    return stroke(box, line);
}

// A five-pointed star of outer radius `outer`.
QPainterPath starShape(double outer)
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        // Even steps are the points and odd steps the notches between them, at 0.43 of the outer
        // radius. A larger factor makes a fatter star.
        const double radius = i % 2 ? outer * 0.43 : outer;
        // Ten steps of 36° start at -90°, which is straight up because y grows downwards.
        const double angle = -M_PI / 2 + i * M_PI / 5;
        // The centre lies at y = 10.8 because a star reaches further up than down. With outer =
        // 8.8 the top point is at 2.0 and the two lower ones at 10.8 + 8.8 × cos 36° ≈ 17.9, which
        // centres the shape in the box.
        points.append({ 10 + radius * std::cos(angle), 10.8 + radius * std::sin(angle) });
    }
    QPainterPath shape;
    shape.addPolygon(points);
    shape.closeSubpath();
    return shape;
}

QPainterPath star()
{
    const QPainterPath shape = starShape(8.8);
    return shape.united(stroke(shape, 0.5));
}

QPainterPath photoOnRectangleAngled()
{
    QPainterPath back;
    back.addRoundedRect(QRectF(-7.1, -7.9, 12.9, 9.6), 1.2, 1.2);
    // The back frame is laid out around the origin, and the transform applies its steps to the
    // points in reverse order: it tilts the frame 10° anticlockwise about the origin, then moves
    // it to the middle of the box. With the two calls swapped, the frame would swing about the
    // box's top-left corner instead.
    QTransform tilt;
    tilt.translate(10, 10);
    tilt.rotate(-10);
    QPainterPath lines = tilt.map(back);
    lines.addRoundedRect(QRectF(4.6, 7.1, 13.7, 10.4), 1.2, 1.2);
    QPainterPath sun;
    sun.addEllipse(QPointF(14.6, 9.6), 1.1, 1.1);
    return stroke(lines, line)
        .united(polygon({ { 6.2, 15.8 }, { 10, 11.7 }, { 12.5, 14.2 }, { 14.2, 12.5 }, { 16.7, 15.8 } }))
        .united(sun);
}

QPainterPath stackedSquares()
{
    // Three layers seen from above, the top one whole.
    QPainterPath top;
    top.moveTo(10, 2);
    top.lineTo(18, 6.2);
    top.lineTo(10, 10.4);
    top.lineTo(2, 6.2);
    top.closeSubpath();
    QPainterPath layers;
    // The lower layers show just their front edges, each a V that drops 3.9 units in the middle.
    // The first runs from y = 10 to 13.9 and the second from 13.8 to 17.7, nearly parallel to the
    // lower sides of the top layer.
    for (double y : { 10.0, 13.8 }) {
        layers.moveTo(2.6, y);
        layers.lineTo(10, y + 3.9);
        layers.lineTo(17.4, y);
    }
    return top.united(stroke(layers, 1.6));
}

QPainterPath twinkle(const QPointF &centre, double radius)
{
    QPainterPath path;
    const double waist = radius * 0.28;
    path.moveTo(centre.x(), centre.y() - radius);
    path.quadTo(centre.x() + waist, centre.y() - waist, centre.x() + radius, centre.y());
    path.quadTo(centre.x() + waist, centre.y() + waist, centre.x(), centre.y() + radius);
    path.quadTo(centre.x() - waist, centre.y() + waist, centre.x() - radius, centre.y());
    path.quadTo(centre.x() - waist, centre.y() - waist, centre.x(), centre.y() - radius);
    return path;
}

QPainterPath sparkles()
{
    return twinkle(QPointF(8.5, 11), 7.5)
        .united(twinkle(QPointF(15.5, 4.5), 3.5))
        .united(twinkle(QPointF(16, 15.5), 2.5));
}

QPainterPath eye()
{
    QPainterPath outline;
    outline.moveTo(1.5, 10);
    // A quadratic curve goes halfway to its control point, so the lids reach y = 5.5 and 14.5
    // although the controls are at 1 and 19. With the line's half width of 0.8, the upper lid ends
    // at 6.3 and the pupil starts at 7, which leaves a narrow gap around it.
    outline.quadTo(10, 1, 18.5, 10);
    outline.quadTo(10, 19, 1.5, 10);
    QPainterPath pupil;
    pupil.addEllipse(QPointF(10, 10), 3, 3);
    return stroke(outline, 1.6).united(pupil);
}

QPainterPath chartDocument()
{
    QPainterPath page;
    page.addRoundedRect(QRectF(3, 1.5, 14, 17), 2, 2);
    QPainterPath bars;
    // The bars are 2 units high with a radius of 1, so their ends are half circles. They are cut
    // out of the page as holes.
    bars.addRoundedRect(QRectF(5.5, 5, 8, 2), 1, 1);
    bars.addRoundedRect(QRectF(5.5, 9, 5, 2), 1, 1);
    bars.addRoundedRect(QRectF(5.5, 13, 9, 2), 1, 1);
    return page.subtracted(bars);
}

QPainterPath bulletList()
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(1.5, 3, 17, 14), 2.4, 2.4);
    QPainterPath marks;
    for (double y : { 6.5, 10.0, 13.5 }) {
        marks.addEllipse(QPointF(5.2, y), 1.1, 1.1);
        // The bar is 1.6 high and starts 0.8 above y, which puts its middle level with the dot
        // beside it.
        marks.addRoundedRect(QRectF(7.6, y - 0.8, 8, 1.6), 0.8, 0.8);
    }
    return frame.subtracted(marks);
}

QPainterPath checkmarkSeal()
{
    // A twelve-pointed rosette with the check cut out of it.
    QPainterPath seal;
    for (int i = 0; i < 24; ++i) {
        // Steps of 15°. Taking the sine for x and the negative cosine for y starts the outline at
        // the top, at (10, 0.8), and runs clockwise. Even steps lie on the outer radius of 9.2 and
        // odd ones on 7.6.
        const double angle = M_PI * i / 12;
        const double radius = i % 2 ? 7.6 : 9.2;
        const QPointF point(10 + radius * std::sin(angle), 10 - radius * std::cos(angle));
        if (i == 0)
            seal.moveTo(point);
        else
            seal.lineTo(point);
    }
    seal.closeSubpath();
    QPainterPath check;
    check.moveTo(6, 10.2);
    check.lineTo(8.8, 13);
    check.lineTo(14, 7.4);
    return seal.subtracted(stroke(check, 2));
}

QPainterPath bird()
{
    // A bird in flight: two swept wings meeting at the body.
    QPainterPath wings;
    wings.moveTo(1.5, 7);
    // Two curves trace the upper edge from left to right and two the lower edge back to the start.
    // At the middle the edges are at y = 12 and 15, so the body is 3 units thick.
    wings.quadTo(6, 5, 10, 12);
    wings.quadTo(14, 5, 18.5, 7);
    wings.quadTo(14, 8.5, 10, 15);
    wings.quadTo(6, 8.5, 1.5, 7);
    return wings;
}

// A ring with the exclamation mark standing inside it.
QPainterPath exclamationRing()
{
    QPainterPath inner;
    // The inner radius is 7.4 against 9 for the disc, which leaves a band 1.6 wide.
    inner.addEllipse(QRectF(2.6, 2.6, 14.8, 14.8));
    QPainterPath mark;
    mark.addRoundedRect(QRectF(9, 4.6, 2, 7.4), 1, 1);
    mark.addEllipse(QRectF(8.85, 13.2, 2.3, 2.3));
    return circle().subtracted(inner).united(mark);
}

QPainterPath arrowRight()
{
    QPainterPath lines = polyline({ { 3.5, 10 }, { 16, 10 } });
    lines.addPath(polyline({ { 10.8, 4.8 }, { 16, 10 }, { 10.8, 15.2 } }));
    return stroke(lines, 2);
}

// The Return key of the help's key texts (↩): down from the top right, then left into an arrowhead.
QPainterPath returnLeft()
{
    QPainterPath lines = polyline({ { 15.5, 3.5 }, { 15.5, 11.5 }, { 4, 11.5 } });
    lines.addPath(polyline({ { 8, 7.5 }, { 4, 11.5 }, { 8, 15.5 } }));
    return stroke(lines, 2);
}

// The start page's symbols.
QPainterPath outlinedFolder()
{
    return stroke(folder(), 1.5);
}

// An arrow from bottom up to top, with arms that run 3 units sideways and 3 down from the tip, at
// 45° whatever the length. The round cap rises half the width above top.
QPainterPath upArrow(double x, double top, double bottom, double width)
{
    QPainterPath arrow;
    arrow.moveTo(x, bottom);
    arrow.lineTo(x, top);
    arrow.moveTo(x - 3, top + 3);
    arrow.lineTo(x, top);
    arrow.lineTo(x + 3, top + 3);
    return stroke(arrow, width);
}

QPainterPath shareStack()
{
    QPainterPath back;
    // The back sheet is drawn just where it sticks out past the front one, so no line has to be
    // hidden.
    back.moveTo(6.5, 6);
    back.lineTo(4, 6);
    back.lineTo(4, 18);
    back.lineTo(16, 18);
    back.lineTo(16, 16);
    QPainterPath front;
    // The front sheet's upper edge is open from x = 10.5 to 14, and the arrow stands in the middle
    // of that gap, at 12.25. Once the line widths are taken off, 0.3 units stay clear on either
    // side, so a wider stroke would close the gap.
    front.moveTo(10.5, 8);
    front.lineTo(7.5, 8);
    front.lineTo(7.5, 15);
    front.lineTo(17, 15);
    front.lineTo(17, 8);
    front.lineTo(14, 8);
    return stroke(back, 1.4).united(stroke(front, 1.4)).united(upArrow(12.25, 2, 11.5, 1.5));
}

QPainterPath speechBubbles()
{
    QPainterPath left;
    left.addRoundedRect(QRectF(1.5, 2.5, 11, 8), 3, 3);
    // The tail's base lies at y = 10, half a unit inside the bubble, whose lower edge is at 10.5.
    // The right bubble's tail is placed the same way, at 16 against 16.5.
    left.moveTo(4, 10);
    left.lineTo(3, 13);
    left.lineTo(7, 10);
    QPainterPath right;
    right.addRoundedRect(QRectF(7.5, 8.5, 11, 8), 3, 3);
    right.moveTo(16, 16);
    right.lineTo(17, 19);
    right.lineTo(13, 16);
    QPainterPath lines;
    lines.moveTo(10.5, 11.5);
    lines.lineTo(15.5, 11.5);
    lines.moveTo(10.5, 13.8);
    lines.lineTo(14, 13.8);
    return stroke(left.simplified(), 1.3).united(stroke(right.simplified(), 1.3)).united(stroke(lines, 1.1));
}

QPainterPath heartShape(QPointF centre, double size)
{
    // The numbers below describe a heart for size 10, measured from the centre, and s scales them.
    // For heartCircle() the size is 11, so s = 1.1, and the lower tip lies at 10.4 + 4.2 × 1.1 ≈
    // 15.0 and the notch at 10.4 - 2.2 × 1.1 ≈ 8.0.
    const double s = size / 10;
    QPainterPath heart;
    heart.moveTo(centre.x(), centre.y() + 4.2 * s);
    // Two curves lead from the tip up the left side to the notch, and the next two mirror them
    // down the right, with the signs of the x offsets turned round. Change both halves together to
    // keep the heart even.
    heart.cubicTo(centre.x() - 6 * s, centre.y() + 0.2 * s, centre.x() - 4.6 * s, centre.y() - 4.6 * s,
        centre.x() - 2.4 * s, centre.y() - 4.2 * s);
    heart.cubicTo(centre.x() - 1.2 * s, centre.y() - 4 * s, centre.x(), centre.y() - 2.8 * s, centre.x(),
        centre.y() - 2.2 * s);
    heart.cubicTo(centre.x(), centre.y() - 2.8 * s, centre.x() + 1.2 * s, centre.y() - 4 * s,
        centre.x() + 2.4 * s, centre.y() - 4.2 * s);
    heart.cubicTo(centre.x() + 4.6 * s, centre.y() - 4.6 * s, centre.x() + 6 * s, centre.y() + 0.2 * s,
        centre.x(), centre.y() + 4.2 * s);
    heart.closeSubpath();
    return heart;
}

QPainterPath heartCircle()
{
    return circle().subtracted(heartShape(QPointF(10, 10.4), 11));
}

// A head with separate shoulders, placed by the centre of the head. The shoulder curve peaks 4.7 ×
// scale below that centre and the head ends at 2.6 × scale, so a gap of 2.1 × scale keeps them
// apart. The shoulders end 8 × scale below the centre and reach 5 × scale to either side.
QPainterPath personBust(QPointF head, double scale)
{
    QPainterPath person;
    person.addEllipse(head, 2.6 * scale, 2.6 * scale);
    QPainterPath body;
    body.moveTo(head.x() - 5 * scale, head.y() + 8 * scale);
    body.cubicTo(head.x() - 5 * scale, head.y() + 3.6 * scale, head.x() + 5 * scale, head.y() + 3.6 * scale,
        head.x() + 5 * scale, head.y() + 8 * scale);
    body.closeSubpath();
    return person.united(body);
}

// A person's head and shoulders inside an outlined rounded frame.
QPainterPath personIn(const QRectF &frame, double radius, QPointF head, double scale)
{
    QPainterPath outline;
    outline.addRoundedRect(frame, radius, radius);
    QPainterPath inside;
    // Moving the frame in by 0.75, half the width of its line, gives the area inside that line,
    // and the bust is clipped to it. For personInFrame() the bust ends at y = 8.2 + 8 × 0.85 =
    // 15.0 and the area at 15.75, so nothing is cut there; a larger scale would be trimmed instead
    // of running over the frame.
    inside.addRoundedRect(frame.adjusted(0.75, 0.75, -0.75, -0.75), radius - 0.6, radius - 0.6);
    return stroke(outline, 1.5).united(personBust(head, scale).intersected(inside));
}

QPainterPath personInFrame()
{
    return personIn(QRectF(2, 3.5, 16, 13), 2.2, QPointF(10, 8.2), 0.85);
}

QPainterPath birdFill()
{
    QPainterPath path;
    path.moveTo(2, 9);
    path.cubicTo(4, 6.5, 7, 6.5, 8.5, 8);
    path.cubicTo(10, 4, 13, 3, 15.5, 4);
    path.lineTo(18.5, 4.6);
    path.lineTo(16.2, 6);
    path.cubicTo(16.5, 11, 13.5, 14.5, 8.5, 15);
    path.lineTo(5.5, 18);
    path.lineTo(6, 14.5);
    path.cubicTo(4, 13.5, 3, 11.5, 2, 9);
    path.closeSubpath();
    QPainterPath eye;
    eye.addEllipse(QPointF(14.6, 5.6), 0.8, 0.8);
    // The eye is a hole in the body, since a dot in the same colour would not be seen.
    return path.subtracted(eye);
}

QPainterPath mountains()
{
    QPainterPath back;
    back.moveTo(7, 17);
    back.lineTo(12.5, 5);
    back.lineTo(19, 17);
    back.closeSubpath();
    QPainterPath front;
    front.moveTo(1, 17);
    front.lineTo(6.5, 8.5);
    front.lineTo(12, 17);
    front.closeSubpath();
    // In one colour the two peaks would melt together, so a band along the front one's edge is
    // removed from the back one first. The stroke is 1.6 wide and half of it lies outside the
    // front peak, which leaves a gap of 0.8. Joining the front peak last fills in its own half of
    // the band.
    QPainterPath gap = stroke(front, 1.6);
    return back.subtracted(gap).united(front);
}

QPainterPath threePeople()
{
    QPainterPath sides = personBust(QPointF(4.8, 7.6), 0.75).united(personBust(QPointF(15.2, 7.6), 0.75));
    QPainterPath middle = personBust(QPointF(10, 6.4), 0.95);
    // The same trick as in mountains(): the outline of the middle person is cut out of the two at
    // the sides before that person is added, which leaves a gap of 0.7.
    return sides.subtracted(stroke(middle, 1.4)).united(middle);
}

QPainterPath arrowUpRight()
{
    QPainterPath arrow;
    arrow.moveTo(5, 15);
    arrow.lineTo(15, 5);
    arrow.moveTo(7, 5);
    arrow.lineTo(15, 5);
    arrow.lineTo(15, 13);
    return stroke(arrow, 2);
}

QPainterPath clockWithReturn()
{
    QPainterPath arc;
    // The arc runs clockwise from 160° by 320° and leaves a 40° opening on the left. The arrowhead
    // sits in that opening, with its tip at (3.2, 12.2), beside the arc's lower end.
    arc.arcMoveTo(QRectF(2.5, 2.5, 15, 15), 160);
    arc.arcTo(QRectF(2.5, 2.5, 15, 15), 160, -320);
    QPainterPath head;
    head.moveTo(0.6, 8.4);
    head.lineTo(3.2, 12.2);
    head.lineTo(6.2, 8.8);
    QPainterPath hands;
    hands.moveTo(10, 6);
    hands.lineTo(10, 10.3);
    hands.lineTo(13, 12);
    return stroke(arc, 1.6).united(stroke(head, 1.6)).united(stroke(hands, 1.6));
}

// The review page's symbols.
QPainterPath checkmarkRing()
{
    QPainterPath lines = ring();
    lines.addPath(polyline({ { 6.2, 10.3 }, { 8.9, 13 }, { 13.9, 7.4 } }));
    return stroke(lines, line);
}

QPainterPath minusRing()
{
    QPainterPath lines = ring();
    lines.addPath(polyline({ { 6, 10 }, { 14, 10 } }));
    return stroke(lines, line);
}

QPainterPath outlinedStar()
{
    // The radius is smaller than in star() because the line adds more at the points: 8.4 + 0.85 =
    // 9.25 here and 8.8 + 0.25 = 9.05 there, so the two stars come out nearly the same size.
    return stroke(starShape(8.4), line);
}

QPainterPath squareGrid()
{
    QPainterPath lines;
    for (const double x : { 2.4, 11.2 }) {
        // The frames span 2.4 to 8.8 and 11.2 to 17.6. Of the 2.4 units between them the line
        // takes 1.7, so 0.7 stay clear.
        for (const double y : { 2.4, 11.2 })
            lines.addRoundedRect(QRectF(x, y, 6.4, 6.4), 1.5, 1.5);
    }
    return stroke(lines, line);
}

// The gallery's card size: nine small squares, three by three.
QPainterPath squareGrid3x3()
{
    QPainterPath squares;
    for (const double x : { 1.6, 7.6, 13.6 }) {
        // Squares of 4.8 at steps of 6 leave gaps of 1.2. They are filled directly, without a
        // stroke.
        for (const double y : { 1.6, 7.6, 13.6 })
            squares.addRoundedRect(QRectF(x, y, 4.8, 4.8), 1, 1);
    }
    return squares;
}

// Two rounded rectangles outlined, the front one hiding the back one where they overlap.
QPainterPath overlapping(const QRectF &back, const QRectF &front, double radius)
{
    QPainterPath behind;
    behind.addRoundedRect(back, radius, radius);
    QPainterPath before;
    before.addRoundedRect(front, radius, radius);
    // The whole area of the front rectangle is taken out of the back outline before the front
    // outline is added, so the inside of the front one stays empty. The order of the arguments
    // decides which one is on top.
    return stroke(behind, line).subtracted(before).united(stroke(before, line));
}

QPainterPath squareOnSquare()
{
    return overlapping(QRectF(2.3, 2.3, 11, 11), QRectF(6.7, 6.7, 11, 11), 2);
}

QPainterPath rectangleOnRectangle()
{
    return overlapping(QRectF(2.2, 3.6, 12.4, 8.6), QRectF(5.4, 7.8, 12.4, 8.6), 1.6);
}

// Two sheets of paper, one over the other.
QPainterPath docOnDoc()
{
    return overlapping(QRectF(2.6, 1.6, 10.4, 13.2), QRectF(7, 5.2, 10.4, 13.2), 1.8);
}

QPainterPath rectangleSplit()
{
    QPainterPath lines;
    lines.addRoundedRect(QRectF(1.8, 4, 16.4, 12), 2, 2);
    lines.addPath(polyline({ { 10, 4 }, { 10, 16 } }));
    return stroke(lines, line);
}

QPainterPath personInSquare()
{
    return personIn(QRectF(2.2, 2.2, 15.6, 15.6), 3, QPointF(10, 8.4), 0.95);
}

// A picture: a frame with a hill and a sun inside.
QPainterPath photo()
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(2, 3.6, 16, 12.8), 1.8, 1.8);
    QPainterPath sun;
    sun.addEllipse(QPointF(13.4, 7.8), 1.4, 1.4);
    // photoBadgeExclamation() builds on this picture and cuts away its lower right part, so a
    // change of the frame, hill or sun shows there too.
    return stroke(frame, line)
        .united(polygon({ { 4.2, 14.4 }, { 8.6, 9.2 }, { 11.4, 12.2 }, { 13.2, 10.4 }, { 15.8, 14.4 } }))
        .united(sun);
}

QPainterPath xmark()
{
    QPainterPath cross;
    cross.addPath(polyline({ { 4.5, 4.5 }, { 15.5, 15.5 } }));
    cross.addPath(polyline({ { 15.5, 4.5 }, { 4.5, 15.5 } }));
    return stroke(cross, 2.2);
}

// A filter chip's removal: a cross in a ring.
QPainterPath xmarkRing()
{
    QPainterPath lines = ring();
    lines.addPath(polyline({ { 7, 7 }, { 13, 13 } }));
    lines.addPath(polyline({ { 13, 7 }, { 7, 13 } }));
    return stroke(lines, line);
}

// The rescreen sheet's note on refreshed analysis: the four corners of a camera's viewfinder.
QPainterPath viewfinder()
{
    QPainterPath corners = polyline({ { 2.5, 7 }, { 2.5, 2.5 }, { 7, 2.5 } });
    corners.addPath(polyline({ { 13, 2.5 }, { 17.5, 2.5 }, { 17.5, 7 } }));
    corners.addPath(polyline({ { 17.5, 13 }, { 17.5, 17.5 }, { 13, 17.5 } }));
    corners.addPath(polyline({ { 7, 17.5 }, { 2.5, 17.5 }, { 2.5, 13 } }));
    return stroke(corners, line);
}

// The XMP sync's safety note: a shield outlined, its top-left and bottom-right quarters filled.
QPainterPath shieldCheckered()
{
    QPainterPath shield;
    shield.moveTo(10, 1.6);
    shield.lineTo(17, 4.2);
    shield.lineTo(17, 9.4);
    shield.cubicTo(17, 13.6, 14, 16.6, 10, 18.4);
    shield.cubicTo(6, 16.6, 3, 13.6, 3, 9.4);
    shield.lineTo(3, 4.2);
    shield.closeSubpath();
    QPainterPath quarters;
    // The two rectangles touch at (10, 9.6) alone and reach the edges of the box. Intersecting
    // them with the shield gives the filled quarters its curved border.
    quarters.addRect(QRectF(0, 0, 10, 9.6));
    quarters.addRect(QRectF(10, 9.6, 10, 10.4));
    return stroke(shield, line).united(shield.intersected(quarters));
}

// The delivery's count line: an outlined folder with a check inside.
QPainterPath folderBadgeCheckmark()
{
    QPainterPath lines
        = polygon({ { 2.1, 16.2 }, { 2.1, 4.6 }, { 7.5, 4.6 }, { 9.2, 6.7 }, { 17.5, 6.7 }, { 17.5, 16.2 } });
    lines.addPath(polyline({ { 6.9, 11.6 }, { 9.1, 13.7 }, { 13.2, 9.4 } }));
    return stroke(lines, line);
}

// A filter: three lines, each shorter than the one above, centred.
QPainterPath decreasingLines()
{
    QPainterPath lines = polyline({ { 2.5, 5.5 }, { 17.5, 5.5 } });
    lines.addPath(polyline({ { 5.5, 10 }, { 14.5, 10 } }));
    lines.addPath(polyline({ { 8.2, 14.5 }, { 11.8, 14.5 } }));
    return stroke(lines, 2);
}

// The gallery's symbols.
QPainterPath plainRing()
{
    return stroke(ring(), line);
}

QPainterPath ellipsisCircle()
{
    QPainterPath dots;
    for (const double x : { 6.2, 10.0, 13.8 })
        dots.addEllipse(QPointF(x, 10), 1.25, 1.25);
    return plainRing().united(dots);
}

// The card's colour label: a filled disc, and the half-filled one of "no colour".
QPainterPath circleFill()
{
    return circle();
}

QPainterPath circleLeftHalfFilled()
{
    QPainterPath left;
    // The left half of the box, used as a mask: the disc is cut to it and then joined with the
    // full ring, so the right half keeps its outline.
    left.addRect(QRectF(0, 0, 10, 20));
    return plainRing().united(circle().intersected(left));
}

// The keep-or-replace control: two arrows, one over the other, pointing apart.
QPainterPath arrowLeftArrowRight()
{
    QPainterPath arrows = polyline({ { 3, 6.5 }, { 16.5, 6.5 } });
    arrows.addPath(polyline({ { 13, 3 }, { 16.5, 6.5 }, { 13, 10 } }));
    arrows.addPath(polyline({ { 17, 13.5 }, { 3.5, 13.5 } }));
    arrows.addPath(polyline({ { 7, 10 }, { 3.5, 13.5 }, { 7, 17 } }));
    return stroke(arrows, 1.9);
}

// The open-large button: two arrows pointing out to opposite corners.
QPainterPath arrowsOutward()
{
    QPainterPath arrows = polyline({ { 3.5, 3.5 }, { 8.5, 8.5 } });
    arrows.addPath(polyline({ { 3.5, 9 }, { 3.5, 3.5 }, { 9, 3.5 } }));
    arrows.addPath(polyline({ { 16.5, 16.5 }, { 11.5, 11.5 } }));
    arrows.addPath(polyline({ { 16.5, 11 }, { 16.5, 16.5 }, { 11, 16.5 } }));
    return stroke(arrows, 1.9);
}

// The inspector button: the viewfinder's corners around a ring.
QPainterPath viewfinderCircle()
{
    QPainterPath dot;
    // This circle is stroked, not filled. Its line covers the radii from 2.8 to 4.4, which makes a
    // small ring centred in the large one.
    dot.addEllipse(QPointF(10, 10), 3.6, 3.6);
    return plainRing().united(stroke(dot, 1.6));
}

// The topic button: a price tag with its hole.
QPainterPath tag()
{
    const QPainterPath shape
        = polygon({ { 2.5, 3.5 }, { 9.5, 2.5 }, { 17.5, 10.5 }, { 10.5, 17.5 }, { 2.5, 9.5 } });
    QPainterPath hole;
    hole.addEllipse(QPointF(6.6, 6.6), 1.4, 1.4);
    // The outline is stroked while the hole is added as a solid dot, since the inside of the tag
    // is already empty.
    return stroke(shape, line).united(hole);
}

QPainterPath photoBadgeExclamation()
{
    QPainterPath badge;
    badge.addEllipse(QPointF(15, 14.5), 4.6, 4.6);
    QPainterPath mark;
    mark.addRoundedRect(QRectF(14.2, 11.2, 1.6, 4), 0.8, 0.8);
    mark.addEllipse(QPointF(15, 17.2), 0.95, 0.95);
    QPainterPath clearance;
    // The clearance has a radius of 6 and the badge one of 4.6, so a gap of 1.4 separates the
    // badge from the picture. It must be cut before the badge is added, or it would erase the
    // badge as well.
    clearance.addEllipse(QPointF(15, 14.5), 6, 6);
    return photo().subtracted(clearance).united(badge.subtracted(mark));
}

// The zoom view's hand: a hand pointing up, as it drags the picture, with a stroke drawn beside it.
QPainterPath handDraw()
{
    QPainterPath hand;
    hand.addRoundedRect(QRectF(8.6, 1.5, 3.4, 10), 1.7, 1.7);
    hand.addRoundedRect(QRectF(6.5, 8.5, 10.5, 9.5), 3.2, 3.2);
    QPainterPath thumb;
    thumb.moveTo(7.6, 13.2);
    thumb.lineTo(4.4, 10.2);
    // A single short line, 2.8 wide with round caps, makes the whole thumb.
    hand = hand.united(stroke(thumb, 2.8));
    // The folded fingers, told apart by two short cuts.
    QPainterPath cuts;
    cuts.moveTo(13.2, 8.8);
    cuts.lineTo(13.2, 11.4);
    cuts.moveTo(15.4, 9.4);
    cuts.lineTo(15.4, 11.4);
    QPainterPath squiggle;
    squiggle.moveTo(1.5, 18.5);
    squiggle.quadTo(3, 15.5, 4.8, 18.5);
    return hand.simplified().subtracted(stroke(cuts, 0.9)).united(stroke(squiggle, 1.4));
}

// The zoom view's loupe: a magnifying glass cut out of a filled circle.
QPainterPath magnifyingGlassCircle()
{
    QPainterPath glass;
    glass.addEllipse(QPointF(8.8, 8.8), 3.6, 3.6);
    // The handle starts just outside the middle of the lens's line, which crosses the diagonal at
    // about 11.35, so the two strokes overlap and are cut out as one piece. The inside of the lens
    // stays filled.
    glass.moveTo(11.5, 11.5);
    glass.lineTo(14.4, 14.4);
    return circle().subtracted(stroke(glass, 1.9));
}

// The one list of symbol names, which known(), names() and paint() all read. It is made at the
// first call and lives as long as the program, so the returned reference stays valid. It holds
// functions, not paths, so looking up a name draws nothing. Names must be unique: a hash keeps a
// single entry for each key.
const QHash<QString, std::function<QPainterPath()>> &shapes()
{
    static const QHash<QString, std::function<QPainterPath()>> table {
        { QStringLiteral("arrow.down.circle.fill"), arrowDownCircle },
        { QStringLiteral("checkmark.circle.fill"), checkmarkCircle },
        { QStringLiteral("clock.fill"), clock },
        { QStringLiteral("exclamationmark.circle.fill"), exclamationCircle },
        { QStringLiteral("folder.fill"), folder },
        { QStringLiteral("trash"), trash },
        { QStringLiteral("play.fill"), play },
        { QStringLiteral("chevron.left"), chevronLeft },
        { QStringLiteral("chevron.right"), chevronRight },
        { QStringLiteral("chevron.down"), chevronDown },
        { QStringLiteral("house"), house },
        { QStringLiteral("rectangle.stack"), rectangleStack },
        { QStringLiteral("arrow.clockwise"), arrowClockwise },
        { QStringLiteral("bolt.fill"), bolt },
        { QStringLiteral("square.and.arrow.up"), squareAndArrowUp },
        { QStringLiteral("questionmark.circle"), questionmarkCircle },
        { QStringLiteral("folder.badge.plus"), folderBadgePlus },
        { QStringLiteral("checkmark.square"), checkmarkSquare },
        { QStringLiteral("checkmark.square.fill"), checkmarkSquareFill },
        { QStringLiteral("square"), square },
        { QStringLiteral("star.fill"), star },
        { QStringLiteral("photo.on.rectangle.angled"), photoOnRectangleAngled },
        { QStringLiteral("square.stack.3d.up"), stackedSquares },
        { QStringLiteral("sparkles"), sparkles },
        { QStringLiteral("eye"), eye },
        { QStringLiteral("chart.bar.doc.horizontal"), chartDocument },
        { QStringLiteral("list.bullet.rectangle"), bulletList },
        { QStringLiteral("checkmark.seal"), checkmarkSeal },
        { QStringLiteral("bird"), bird },
        { QStringLiteral("exclamationmark.circle"), exclamationRing },
        { QStringLiteral("arrow.right"), arrowRight },
        { QStringLiteral("return.left"), returnLeft },
        { QStringLiteral("folder"), outlinedFolder },
        { QStringLiteral("square.and.arrow.up.on.square"), shareStack },
        { QStringLiteral("bubble.left.and.text.bubble.right"), speechBubbles },
        { QStringLiteral("heart.circle.fill"), heartCircle },
        { QStringLiteral("person.crop.rectangle"), personInFrame },
        { QStringLiteral("bird.fill"), birdFill },
        { QStringLiteral("mountain.2.fill"), mountains },
        { QStringLiteral("person.3.fill"), threePeople },
        { QStringLiteral("arrow.up.right"), arrowUpRight },
        { QStringLiteral("clock.arrow.circlepath"), clockWithReturn },
        { QStringLiteral("checkmark.circle"), checkmarkRing },
        { QStringLiteral("minus.circle"), minusRing },
        { QStringLiteral("star"), outlinedStar },
        { QStringLiteral("square.grid.2x2"), squareGrid },
        { QStringLiteral("square.on.square"), squareOnSquare },
        { QStringLiteral("rectangle.on.rectangle"), rectangleOnRectangle },
        { QStringLiteral("rectangle.split.2x1"), rectangleSplit },
        { QStringLiteral("doc.on.doc"), docOnDoc },
        { QStringLiteral("person.crop.square"), personInSquare },
        { QStringLiteral("photo"), photo },
        { QStringLiteral("xmark"), xmark },
        { QStringLiteral("xmark.circle"), xmarkRing },
        { QStringLiteral("square.grid.3x3"), squareGrid3x3 },
        { QStringLiteral("viewfinder"), viewfinder },
        { QStringLiteral("shield.checkered"), shieldCheckered },
        { QStringLiteral("folder.badge.checkmark"), folderBadgeCheckmark },
        { QStringLiteral("line.3.horizontal.decrease"), decreasingLines },
        { QStringLiteral("circle"), plainRing },
        { QStringLiteral("ellipsis.circle"), ellipsisCircle },
        { QStringLiteral("photo.badge.exclamationmark"), photoBadgeExclamation },
        { QStringLiteral("circle.fill"), circleFill },
        { QStringLiteral("circle.lefthalf.filled"), circleLeftHalfFilled },
        { QStringLiteral("arrow.left.arrow.right"), arrowLeftArrowRight },
        { QStringLiteral("arrow.up.left.and.arrow.down.right"), arrowsOutward },
        { QStringLiteral("viewfinder.circle"), viewfinderCircle },
        { QStringLiteral("tag"), tag },
        { QStringLiteral("hand.draw"), handDraw },
        { QStringLiteral("magnifyingglass.circle"), magnifyingGlassCircle },
    };
    return table;
}

} // namespace

namespace Symbols {

bool known(const QString &name)
{
    // An exact, case-sensitive match that builds no shape. paint() skips the names for which this
    // returns false.
    return shapes().contains(name);
}

QStringList names()
{
    QStringList all = shapes().keys();
    // A hash gives its keys in no fixed order; sorting makes the result the same on each call.
    all.sort();
    return all;
}

void paint(QPainter &painter, const QString &name, const QRectF &box, const QColor &color)
{
    // Each shape is built once: many take boolean operations on paths, far too slow to repeat for every
    // symbol of every card a scrolling grid paints. Symbols are painted by widgets, on the GUI thread
    // alone, so the table takes no lock.
    static QHash<QString, QPainterPath> built;
    // The name alone is the key, because size and colour are applied when painting. One stored
    // path therefore serves every size and colour.
    auto shape = built.constFind(name);
    if (shape == built.cend()) {
        const auto make = shapes().constFind(name);
        if (make == shapes().cend())
            return;
        shape = built.insert(name, (*make)());
    }
    // The shorter side decides the size, and the symbol is centred along the longer one. For a box
    // 30 × 16 at the origin, side is 16, the drawing starts at (7, 0) and the scale is 0.8, so the
    // 18-unit disc becomes 14.4 wide.
    const double side = std::min(box.width(), box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The move must come before the scaling, as its distances are in the caller's units; after
    // scale() they would be multiplied by side / unit.
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / unit, side / unit);
    painter.fillPath(*shape, color);
    painter.restore();
}

// Paints the symbol once, in a fixed colour and size, so a new colour or pixel ratio needs a new
// icon. An unknown name gives a fully transparent image, not a null icon; use known() to tell them
// apart.
QIcon icon(const QString &name, const QColor &color, int pixels)
{
    const double ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // pixels is the size in logical units. With pixels = 16 and a ratio of 2 the pixmap holds 32 ×
    // 32 real pixels, and setting the ratio on it lets the painting below go on using coordinates
    // from 0 to 16.
    QPixmap pixmap(QSize(pixels, pixels) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap starts with undefined contents, so it has to be cleared before the symbol is
    // painted over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, name, QRectF(0, 0, pixels, pixels), color);
    // Painting has to be finished before the pixmap is handed to the icon, while the painter
    // object itself lives until the function returns.
    painter.end();
    return QIcon(pixmap);
}

} // namespace Symbols
