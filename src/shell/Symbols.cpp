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

const QHash<QString, std::function<QPainterPath()>> &shapes()
{
    static const QHash<QString, std::function<QPainterPath()>> table {
        { QStringLiteral("checkmark.circle.fill"), checkmarkCircle },
        { QStringLiteral("clock.fill"), clock },
        { QStringLiteral("exclamationmark.circle.fill"), exclamationCircle },
        { QStringLiteral("folder.fill"), folder },
        { QStringLiteral("trash"), trash },
        { QStringLiteral("play.fill"), play },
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
