#include "publish/PublishGeometry.h"

#include <algorithm>
#include <cmath>

namespace PublishEngine {

namespace {

// Vertical placement of the faces when the picture overflows the canvas height.
constexpr double faceCentreHeight = 0.62; // of the canvas, from the bottom
constexpr double headroomShare = 0.35; // of the faces' vertical span, above the highest face
constexpr double minimumHeadroom = 0.06; // of the picture's height

// The extent of some face boxes along one axis, normalised to the picture.
struct Span {
    double start = 0, end = 0;
};

// Where a span of the picture goes on one axis: the position of the picture's lower (or left) edge.
using SpanPosition = double (*)(Span span, double drawn, double canvas);

double centredAcross(Span span, double drawn, double canvas)
{
    return canvas / 2 - (span.start + span.end) / 2 * drawn;
}

// The centre at 62 % of the canvas height, unless the headroom line above the span would leave the
// canvas: then that line meets the canvas's top edge.
double raisedWithHeadroom(Span span, double drawn, double canvas)
{
    const double top
        = std::min(span.end + std::max(headroomShare * (span.end - span.start), minimumHeadroom), 1.0);
    const double y = faceCentreHeight * canvas - (span.start + span.end) / 2 * drawn;
    return y + top * drawn > canvas ? canvas - top * drawn : y;
}

// One face box's positions on one axis, as picture positions p (the picture spans p … p + drawn): the
// box lies wholly inside the canvas for p in [insideFrom, insideTo], wholly outside it for p at most
// `beforeBy` or at least `afterFrom`, and an edge of the canvas passes through it anywhere else. Every
// test compares with these very values, so a candidate taken from them is judged exactly.
struct Crossings {
    double insideFrom, insideTo, beforeBy, afterFrom;

    Crossings(Span box, double drawn, double canvas)
        : insideFrom(-box.start * drawn)
        , insideTo(canvas - box.end * drawn)
        , beforeBy(-box.end * drawn)
        , afterFrom(canvas - box.start * drawn)
    {
    }
    bool inside(double p) const { return p >= insideFrom && p <= insideTo; }
    bool cut(double p) const { return !inside(p) && p > beforeBy && p < afterFrom; }
};

// The picture's position on one axis on which it overflows the canvas (drawn > canvas). Faces whose
// union fits go where `place` puts their union. A wider union goes to the position that cuts no box
// and keeps the most whole boxes inside (at least one), nearest the union's own position, the lower
// position on a tie (further left, or lower, with y upward); where every position cuts a box or shows
// none whole, the largest box is placed as the union would be. Positions are clamped so the picture
// always covers the canvas.
//
// Exact and cheap: the number of whole boxes changes, and a box starts or stops being cut, only where a
// box edge meets a canvas edge, so the best position is one of those, a clamp end, or the union's own
// position; each is checked against every box (quadratic in the faces, which are few).
double placeOnAxis(
    const QList<Span> &boxes, qsizetype largest, double drawn, double canvas, SpanPosition place)
{
    const double lowest = canvas - drawn;
    const auto clamped = [&](double p) { return std::min(0.0, std::max(lowest, p)); };
    Span all = boxes.first();
    for (const Span &box : boxes)
        all = { std::min(all.start, box.start), std::max(all.end, box.end) };
    const double centred = clamped(place(all, drawn, canvas));
    if ((all.end - all.start) * drawn <= canvas)
        return centred;

    QList<Crossings> crossings;
    QList<double> candidates { lowest, 0.0, centred };
    for (const Span &box : boxes) {
        const Crossings &c = crossings.emplace_back(box, drawn, canvas);
        candidates << c.insideFrom << c.insideTo << c.beforeBy << c.afterFrom;
    }
    std::optional<double> best;
    qsizetype bestInside = 0;
    for (const double p : candidates) {
        if (p < lowest || p > 0)
            continue;
        qsizetype inside = 0;
        bool cuts = false;
        for (const Crossings &c : crossings) {
            inside += c.inside(p);
            cuts = cuts || c.cut(p);
        }
        if (cuts || inside == 0 || inside < bestInside)
            continue;
        const bool nearer = !best || inside > bestInside || std::abs(p - centred) < std::abs(*best - centred)
            || (std::abs(p - centred) == std::abs(*best - centred) && p < *best);
        if (nearer) {
            best = p;
            bestInside = inside;
        }
    }
    return best ? *best : clamped(place(boxes.at(largest), drawn, canvas));
}

} // namespace

std::optional<QRectF> placement(QSizeF picture, QSizeF canvas, Fit fit, const QList<PublishFaceBox> &faces)
{
    const double pw = picture.width(), ph = picture.height(), W = canvas.width(), H = canvas.height();
    if (pw < 1 || ph < 1)
        return std::nullopt;
    const double s = fit == Fit::contain ? std::min(W / pw, H / ph) : std::max(W / pw, H / ph);
    const double dw = pw * s, dh = ph * s;
    double x = W / 2 - dw / 2, y = H / 2 - dh / 2;
    if (fit == Fit::cover && !faces.isEmpty()) {
        QList<Span> across, up;
        qsizetype largest = 0;
        for (qsizetype i = 0; i < faces.size(); ++i) {
            const PublishFaceBox &face = faces.at(i);
            across.append({ face.x, face.x + face.w });
            up.append({ face.y, face.y + face.h });
            if (face.w * face.h > faces.at(largest).w * faces.at(largest).h)
                largest = i;
        }
        if (dw > W)
            x = placeOnAxis(across, largest, dw, W, centredAcross);
        if (dh > H)
            y = placeOnAxis(up, largest, dh, H, raisedWithHeadroom);
    }
    return QRectF(x, y, dw, dh);
}

QPointF watermarkOrigin(PublishAnchor anchor, QSizeF drawn, QSizeF canvas, double margin)
{
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const double left = margin, centreX = (canvas.width() - drawn.width()) / 2,
                 right = canvas.width() - drawn.width() - margin;
    const double top = canvas.height() - drawn.height() - margin,
                 middle = (canvas.height() - drawn.height()) / 2, bottom = margin;
    const double xs[] = { left, centreX, right }, ys[] = { top, middle, bottom };
    return { xs[column], ys[row] };
}

QRectF flipped(const QRectF &rect, double height)
{
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

} // namespace PublishEngine
