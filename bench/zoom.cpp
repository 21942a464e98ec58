// Times the zoom canvas on a 4800 × 3200 detail preview and its 1280-pixel fit preview, both drawn here,
// in a 908 × 520 canvas (the zoom view's), painting on the main thread:
//
//     zoom [--runs N] [FOLDER]
//
// prints one line per figure, "<name>\t<ms> ms", the median of N runs (default 200) and then its 95th
// percentile as "<name> p95": "paint fit" (scale 1 with both previews loaded: the fit is drawn), "paint 2x",
// "paint 100%" (one detail pixel per screen pixel), "paint loupe" (at scale 1 with the loupe following the
// pointer across the image), each with the zoom at rest, "wheel sweep" (scale 1 to 8 in 40 trackpad wheel
// events, each painted as the zoom moves); then
// "canvas bytes", what the canvas keeps of its own (the overview map's thumbnail, the loupe's shadow).
// Given FOLDER, the zoom view's figures over that folder follow (zoom_view.cpp), then the focus
// inspector's on the same originals (zoom_inspect.cpp). Runs offscreen unless QT_QPA_PLATFORM names a
// platform; hold it to one core with taskset for figures that compare.

#include "CommandLine.h"
#include "StepTiming.h"
#include "WindowBench.h"
#include "ZoomInspectBench.h"
#include "ZoomViewBench.h"
#include "sheets/ZoomCanvas.h"
#include "sheets/ZoomGeometry.h"
#include "sheets/ZoomState.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr QSize canvasSize(908, 520);

// A detailed picture: a colour gradient under a fine grid and rings, so that scaling has work to do.
QImage detailPicture()
{
    QImage image(4800, 3200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 4800, 3200);
    fill.setColorAt(0, QColor(40, 70, 120));
    fill.setColorAt(0.5, QColor(200, 150, 90));
    fill.setColorAt(1, QColor(30, 110, 80));
    painter.fillRect(image.rect(), fill);
    painter.setPen(QPen(QColor(240, 240, 240, 120), 1));
    for (int x = 0; x < 4800; x += 16)
        painter.drawLine(x, 0, x, 3200);
    for (int y = 0; y < 3200; y += 16)
        painter.drawLine(0, y, 4800, y);
    painter.setPen(QPen(QColor(20, 20, 20), 3));
    for (int r = 100; r < 3000; r += 150)
        painter.drawEllipse(QPoint(2400, 1600), r, r);
    return image;
}

template <class Step> std::vector<double> times(int runs, Step step)
{
    std::vector<double> values;
    values.reserve(std::size_t(runs));
    for (int i = 0; i < runs; ++i)
        values.push_back(onceMs([&] { step(i); }));
    return values;
}

void wheel(ZoomCanvas &canvas, int pixels)
{
    const QPointF at(canvasSize.width() / 2.0, canvasSize.height() / 2.0);
    QWheelEvent event(at, canvas.mapToGlobal(at), QPoint(0, pixels), QPoint(0, pixels), Qt::NoButton,
        Qt::NoModifier, Qt::ScrollUpdate, false);
    QCoreApplication::sendEvent(canvas.windowHandle(), &event);
}

} // namespace

int main(int argc, char **argv)
{
    WindowBenchApplication application(argc, argv);
    if (isZoomOpenChild())
        return zoomOpenChild();
    const CommandLine::Grammar grammar { .usage = QStringLiteral("zoom [--runs N] [FOLDER]"),
        .options = { QStringLiteral("--runs") },
        .maximum = 1 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    const std::optional<int> runCount = read
        ? CommandLine::number(read->value(QStringLiteral("--runs"), QStringLiteral("200")), 1)
        : std::nullopt;
    if (!runCount)
        return CommandLine::usageError(grammar);
    const int runs = *runCount;

    const QImage detail = detailPicture();
    const QImage fit = detail.scaled(1280, 853, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ZoomState state;
    ZoomCanvas canvas(state);
    canvas.resize(canvasSize);
    canvas.show();
    QCoreApplication::processEvents();
    state.setImage(fit);
    // With its half-size copy, as the preview cache hands a detail over.
    state.setDetailImage(
        detail, detail.scaled(detail.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    canvas.repaint();

    reportSpread("paint fit", times(runs, [&](int) { canvas.repaint(); }));

    state.setScale(2);
    canvas.settle();
    reportSpread("paint 2x", times(runs, [&](int i) {
        state.setPan(QPointF(i % 50, -(i % 30)));
        canvas.repaint();
    }));

    const double fitFactor = ZoomGeometry::fitFactor(QSizeF(canvasSize), QSizeF(detail.size()));
    state.setScale(1 / (fitFactor * canvas.devicePixelRatioF()));
    canvas.settle();
    reportSpread("paint 100%", times(runs, [&](int i) {
        state.setPan(QPointF(i % 50, -(i % 30)));
        canvas.repaint();
    }));

    state.setScale(1);
    state.setPan({});
    state.setShowLoupe(true);
    canvas.settle();
    const QRectF image = state.layout().imageRect;
    reportSpread("paint loupe", times(runs, [&](int i) {
        state.setCursor(QPointF(image.left() + (i * 7) % int(image.width()), image.center().y()));
        canvas.repaint();
    }));
    state.setShowLoupe(false);

    reportSpread("wheel sweep", times(std::max(1, runs / 5), [&](int) {
        state.setScale(1);
        for (int step = 0; step < 40; ++step) {
            wheel(canvas, 10); // 40 × 10 ÷ 180 > ln 8: the sweep ends at 8
            canvas.repaint();
        }
    }));
    std::printf("canvas bytes\t%lld bytes\n", static_cast<long long>(canvas.heldBytes()));
    if (state.scale() != ZoomGeometry::maximumScale)
        return 1;
    if (read->positional.isEmpty())
        return 0;
    if (const int status = zoomViewFigures(read->positional.first()); status != 0)
        return status;
    return benchInspector(read->positional.first());
}
