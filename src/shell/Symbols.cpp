#include "shell/Symbols.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>

#include <algorithm>
#include <functional>

namespace {

// Every shape is drawn in a 20 × 20 box and scaled to the requested square.
constexpr double unit = 20;

QPainterPath circle()
{
    QPainterPath path;
    path.addEllipse(QRectF(1, 1, 18, 18));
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

QPainterPath exclamationCircle()
{
    QPainterPath mark;
    mark.addRoundedRect(QRectF(9, 4.6, 2, 7.4), 1, 1);
    mark.addEllipse(QRectF(8.85, 13.2, 2.3, 2.3));
    return circle().subtracted(mark);
}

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
    return stroke(path, 1.4).united(path);
}

QPainterPath outlinedFolder()
{
    return stroke(folder(), 1.5);
}

QPainterPath plusMark(QPointF centre, double half, double width)
{
    QPainterPath plus;
    plus.moveTo(centre.x() - half, centre.y());
    plus.lineTo(centre.x() + half, centre.y());
    plus.moveTo(centre.x(), centre.y() - half);
    plus.lineTo(centre.x(), centre.y() + half);
    return stroke(plus, width);
}

QPainterPath folderWithPlus()
{
    QPainterPath badge;
    badge.addEllipse(QPointF(15, 14.5), 5, 5);
    QPainterPath disc;
    disc.addEllipse(QPointF(15, 14.5), 3.9, 3.9);
    return folder().subtracted(badge).united(disc.subtracted(plusMark(QPointF(15, 14.5), 2.1, 1.3)));
}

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
    back.moveTo(6.5, 6);
    back.lineTo(4, 6);
    back.lineTo(4, 18);
    back.lineTo(16, 18);
    back.lineTo(16, 16);
    QPainterPath front;
    front.moveTo(10.5, 8);
    front.lineTo(7.5, 8);
    front.lineTo(7.5, 15);
    front.lineTo(17, 15);
    front.lineTo(17, 8);
    front.lineTo(14, 8);
    return stroke(back, 1.4).united(stroke(front, 1.4)).united(upArrow(12.25, 2, 11.5, 1.5));
}

QPainterPath downArrowCircle()
{
    QPainterPath arrow;
    arrow.moveTo(10, 5);
    arrow.lineTo(10, 14.5);
    arrow.moveTo(6.2, 10.8);
    arrow.lineTo(10, 14.6);
    arrow.lineTo(13.8, 10.8);
    return circle().subtracted(stroke(arrow, 2));
}

QPainterPath speechBubbles()
{
    QPainterPath left;
    left.addRoundedRect(QRectF(1.5, 2.5, 11, 8), 3, 3);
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

QPainterPath rectangleStack()
{
    QPainterPath lines;
    lines.moveTo(5, 2.5);
    lines.lineTo(15, 2.5);
    lines.moveTo(3.5, 5.5);
    lines.lineTo(16.5, 5.5);
    QPainterPath card;
    card.addRoundedRect(QRectF(2, 8.5, 16, 9), 2, 2);
    return stroke(lines, 1.4).united(stroke(card, 1.5));
}

QPainterPath heartShape(QPointF centre, double size)
{
    const double s = size / 10;
    QPainterPath heart;
    heart.moveTo(centre.x(), centre.y() + 4.2 * s);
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

QPainterPath personInFrame()
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(2, 3.5, 16, 13), 2.2, 2.2);
    QPainterPath inside;
    inside.addRoundedRect(QRectF(2.75, 4.25, 14.5, 11.5), 1.6, 1.6);
    return stroke(frame, 1.5).united(personBust(QPointF(10, 8.2), 0.85).intersected(inside));
}

QPainterPath bird()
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
    QPainterPath gap = stroke(front, 1.6);
    return back.subtracted(gap).united(front);
}

QPainterPath threePeople()
{
    QPainterPath sides = personBust(QPointF(4.8, 7.6), 0.75).united(personBust(QPointF(15.2, 7.6), 0.75));
    QPainterPath middle = personBust(QPointF(10, 6.4), 0.95);
    return sides.subtracted(stroke(middle, 1.4)).united(middle);
}

QPainterPath sparkle(QPointF centre, double reach)
{
    const double waist = reach * 0.22;
    QPainterPath star;
    star.moveTo(centre.x(), centre.y() - reach);
    star.quadTo(centre.x() + waist, centre.y() - waist, centre.x() + reach, centre.y());
    star.quadTo(centre.x() + waist, centre.y() + waist, centre.x(), centre.y() + reach);
    star.quadTo(centre.x() - waist, centre.y() + waist, centre.x() - reach, centre.y());
    star.quadTo(centre.x() - waist, centre.y() - waist, centre.x(), centre.y() - reach);
    star.closeSubpath();
    return star;
}

QPainterPath sparkles()
{
    return sparkle(QPointF(8, 11), 7)
        .united(sparkle(QPointF(15.5, 4.5), 3.5))
        .united(sparkle(QPointF(16, 15.5), 2.5));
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

QPainterPath chevronRight()
{
    QPainterPath chevron;
    chevron.moveTo(7, 3.5);
    chevron.lineTo(13.5, 10);
    chevron.lineTo(7, 16.5);
    return stroke(chevron, 2.2);
}

const QHash<QString, std::function<QPainterPath()>> &shapes()
{
    static const QHash<QString, std::function<QPainterPath()>> table {
        { QStringLiteral("checkmark.circle.fill"), checkmarkCircle },
        { QStringLiteral("clock.fill"), clock },
        { QStringLiteral("exclamationmark.circle.fill"), exclamationCircle },
        { QStringLiteral("folder.fill"), folder },
        { QStringLiteral("trash"), trash },
        { QStringLiteral("play.fill"), play },
        { QStringLiteral("folder"), outlinedFolder },
        { QStringLiteral("folder.badge.plus"), folderWithPlus },
        { QStringLiteral("square.and.arrow.up.on.square"), shareStack },
        { QStringLiteral("arrow.down.circle.fill"), downArrowCircle },
        { QStringLiteral("bubble.left.and.text.bubble.right"), speechBubbles },
        { QStringLiteral("rectangle.stack"), rectangleStack },
        { QStringLiteral("heart.circle.fill"), heartCircle },
        { QStringLiteral("person.crop.rectangle"), personInFrame },
        { QStringLiteral("bird.fill"), bird },
        { QStringLiteral("mountain.2.fill"), mountains },
        { QStringLiteral("person.3.fill"), threePeople },
        { QStringLiteral("sparkles"), sparkles },
        { QStringLiteral("arrow.up.right"), arrowUpRight },
        { QStringLiteral("clock.arrow.circlepath"), clockWithReturn },
        { QStringLiteral("chevron.right"), chevronRight },
    };
    return table;
}

} // namespace

namespace Symbols {

bool known(const QString &name)
{
    return shapes().contains(name);
}

void paint(QPainter &painter, const QString &name, const QRectF &box, const QColor &color)
{
    const auto shape = shapes().constFind(name);
    if (shape == shapes().cend())
        return;
    const double side = std::min(box.width(), box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / unit, side / unit);
    painter.fillPath((*shape)(), color);
    painter.restore();
}

QIcon icon(const QString &name, const QColor &color, int pixels)
{
    const double ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(pixels, pixels) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, name, QRectF(0, 0, pixels, pixels), color);
    painter.end();
    return QIcon(pixmap);
}

} // namespace Symbols
