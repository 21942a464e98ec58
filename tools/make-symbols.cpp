// tools/make-symbols OUT_DIR: draws the window's symbols as 96 x 96 white-on-transparent PNG files, one per
// name, which the program bundles and tints. Run it after changing a drawing here and commit the files
// it writes (src/shell/symbols).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Every coordinate below is written for this 96-pixel square and nothing scales it, so changing
// this number alone would clip or offset the drawings instead of resizing them.
constexpr int side = 96;
// Half of the width falls on either side of a path, so a line along x = 10 inks from 6 to 14. Keep
// the points of a drawing at least 4 from the edge or its strokes are cut off.
constexpr double stroke = 8;

// One symbol: the name becomes the file's stem, and draw paints it on a transparent image with a
// painter made for that symbol alone, so no pen or brush carries over from the previous one.
struct Drawing {
    const char *name;
    std::function<void(QPainter &)> draw;
};

QPen line()
{
    return QPen(Qt::white, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Leaves the path open, with no line from the last point back to the first. Like the other helpers
// it sets both pen and brush, so a drawing can call them in whatever order it needs.
void polyline(QPainter &painter, std::initializer_list<QPointF> points)
{
    painter.setPen(line());
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF(QList<QPointF>(points)));
}

// The thin pen in the fill's colour rounds the corners and grows the shape by 1 pixel all round.
void filled(QPainter &painter, std::initializer_list<QPointF> points)
{
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

void outline(QPainter &painter, const QRectF &rect, double radius)
{
    painter.setPen(line());
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect, radius, radius);
}

void folder(QPainter &painter)
{
    // Starts at the bottom left and runs over the tab; closing the subpath draws the bottom edge.
    // The inside stays transparent, which keeps the plus of the badge visible.
    QPainterPath path;
    path.moveTo(10, 78);
    path.lineTo(10, 22);
    path.lineTo(36, 22);
    path.lineTo(44, 32);
    path.lineTo(84, 32);
    path.lineTo(84, 78);
    path.closeSubpath();
    painter.setPen(line());
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

const Drawing drawings[] = {
    { "chevron.left",
        [](QPainter &p) {
            polyline(p, { { 60, 16 }, { 30, 48 }, { 60, 80 } });
        } },
    { "chevron.right",
        [](QPainter &p) {
            polyline(p, { { 36, 16 }, { 66, 48 }, { 36, 80 } });
        } },
    { "house",
        [](QPainter &p) {
            polyline(p, { { 10, 48 }, { 48, 14 }, { 86, 48 } });
            polyline(p, { { 22, 40 }, { 22, 84 }, { 74, 84 }, { 74, 40 } });
            polyline(p, { { 40, 84 }, { 40, 60 }, { 56, 60 }, { 56, 84 } });
        } },
    { "rectangle.stack",
        [](QPainter &p) {
            polyline(p, { { 26, 14 }, { 70, 14 } });
            polyline(p, { { 18, 28 }, { 78, 28 } });
            outline(p, QRectF(10, 42, 76, 42), 8);
        } },
    { "arrow.clockwise",
        [](QPainter &p) {
            // The arc's angles are in sixteenths of a degree, counted anticlockwise from three
            // o'clock: it starts at 70 degrees and sweeps 300 clockwise to 130, leaving a gap of
            // 60 degrees over the top.
            p.setPen(line());
            p.setBrush(Qt::NoBrush);
            // From the top, clockwise round to the upper left.
            p.drawArc(QRectF(16, 20, 64, 64), 70 * 16, -300 * 16);
            // The head sits on the arc's starting point, about (59, 22) on a circle of radius 32
            // round (48, 52).
            filled(p, { { 50, 6 }, { 70, 22 }, { 48, 34 } });
        } },
    { "bolt.fill",
        [](QPainter &p) {
            filled(p, { { 58, 6 }, { 18, 54 }, { 44, 54 }, { 36, 90 }, { 78, 40 }, { 52, 40 } });
        } },
    { "square.and.arrow.up",
        [](QPainter &p) {
            polyline(p, { { 32, 38 }, { 18, 38 }, { 18, 86 }, { 78, 86 }, { 78, 38 }, { 64, 38 } });
            polyline(p, { { 48, 10 }, { 48, 60 } });
            polyline(p, { { 32, 26 }, { 48, 10 }, { 64, 26 } });
        } },
    { "questionmark.circle",
        [](QPainter &p) {
            p.setPen(line());
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(8, 8, 80, 80));
            QPainterPath mark;
            mark.moveTo(36, 38);
            mark.cubicTo(36, 24, 60, 22, 60, 38);
            mark.cubicTo(60, 48, 48, 48, 48, 58);
            p.drawPath(mark);
            // Without a pen the dot is exactly 10 across; the line pen still set from the mark
            // would swell it to 18.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(48, 71), 5, 5);
        } },
    { "folder.badge.plus",
        [](QPainter &p) {
            folder(p);
            polyline(p, { { 56, 56 }, { 76, 56 } });
            polyline(p, { { 66, 46 }, { 66, 66 } });
        } },
    { "checkmark.square",
        [](QPainter &p) {
            outline(p, QRectF(12, 12, 72, 72), 14);
            polyline(p, { { 30, 50 }, { 43, 63 }, { 67, 34 } });
        } },
    { "star.fill",
        [](QPainter &p) {
            // Ten corners, 36 degrees apart, alternate between radius 42 (tips) and 18 (notches),
            // beginning straight up: i = 0 gives (48, 10), i = 1 about (58.6, 37.4). The centre is
            // at y = 52 because the lower tips reach only 34 below it, so the star spans 10 to 86
            // and looks centred.
            QList<QPointF> points;
            for (int i = 0; i < 10; ++i) {
                const double radius = i % 2 ? 18 : 42;
                const double angle = -M_PI / 2 + i * M_PI / 5;
                points.append({ 48 + radius * std::cos(angle), 52 + radius * std::sin(angle) });
            }
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF(points));
        } },
    { "photo.on.rectangle.angled",
        [](QPainter &p) {
            // The tilt about the image's middle is for the rear frame only; without the restore
            // the front frame and its picture would be shifted and turned as well.
            p.save();
            p.translate(48, 48);
            p.rotate(-10);
            outline(p, QRectF(-34, -38, 62, 46), 6);
            p.restore();
            outline(p, QRectF(22, 34, 66, 50), 6);
            filled(p, { { 30, 76 }, { 48, 56 }, { 60, 68 }, { 68, 60 }, { 80, 76 } });
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(70, 46), 5, 5);
        } },
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: make-symbols OUT_DIR\n", stderr);
        return 2;
    }
    // The folder is not created here: if it is missing, the first save fails and the program ends
    // with 1.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const Drawing &drawing : drawings) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, so the transparent background has to be painted
        // before the symbol.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing.draw(painter);
        // Painting must be finished before the image is read for saving.
        painter.end();
        const QString file = out.filePath(QString::fromLatin1(drawing.name) + QStringLiteral(".png"));
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "make-symbols: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
