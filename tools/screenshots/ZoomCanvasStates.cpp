/*
 * Lists states that picture a zoom canvas by itself instead of the whole window. Each entry passes
 * part() a function that fills a ZoomState; when main.cpp calls the resulting factory, canvas()
 * builds the state and its widget, runs that function and returns the widget, which main.cpp owns
 * and deletes.
 */
#include "PageStates.h"

#include "sheets/ZoomCanvas.h"
#include "sheets/ZoomState.h"

#include <QImage>

#include <functional>

namespace {

// The canvas size the zoom view gives it: its 940 × 680 sheet less the padding, header and footer.
constexpr QSize canvasSize(908, 520);

// A zoom canvas alone at that size, on a state of its own that `prepare` fills.
QWidget *canvas(const std::function<void(ZoomState &state)> &prepare)
{
    auto *state = new ZoomState;
    auto *canvas = new ZoomCanvas(*state);
    // The canvas needs the state in its constructor, so the state is created first and handed over
    // here; deleting the canvas then deletes it too.
    state->setParent(canvas);
    canvas->setFixedSize(canvasSize);
    // Set before `prepare` runs, because an entry may read the layout there, as the loupe one
    // does.
    state->setViewport(canvasSize);
    prepare(*state);
    return canvas;
}

// A photo of the stage's scanned project on the state: its scan preview as the fit image, its faces.
void showPhoto(ScreenStage &stage, ZoomState &state, const QString &path, bool detail = false)
{
    const Photo photo = stage.scannedPhoto(path);
    state.setImage(stage.scanPreview(photo));
    if (detail)
        state.setDetailImage(stage.original(photo));
    state.setFaces(photo.faces);
}

ScreenState part(const QString &name, std::function<void(ScreenStage &, ZoomState &)> prepare)
{
    // `prepare` is copied into the factory, which outlives this call; the inner function can hold
    // references because canvas() runs it before returning.
    return { name, nullptr,
        [prepare](ScreenStage &stage) { return canvas([&](ZoomState &state) { prepare(stage, state); }); } };
}

} // namespace

QList<ScreenState> zoomCanvasStates()
{
    return {
        part(QStringLiteral("zoom-canvas-loading"), [](ScreenStage &, ZoomState &) {}),
        part(QStringLiteral("zoom-canvas-failed"),
            [](ScreenStage &, ZoomState &state) { state.setImageFailed(true); }),
        part(QStringLiteral("zoom-canvas-faces"),
            [](ScreenStage &stage, ZoomState &state) {
                showPhoto(stage, state, QStringLiteral("group-small-faces-1.jpg"));
                state.setShowFaces(true);
            }),
        part(QStringLiteral("zoom-canvas-faces-closed-eyes"),
            [](ScreenStage &stage, ZoomState &state) {
                showPhoto(stage, state, QStringLiteral("astronaut-eyes-closed.jpg"));
                state.setShowFaces(true);
            }),
        part(QStringLiteral("zoom-canvas-2x-navigator"),
            [](ScreenStage &stage, ZoomState &state) {
                showPhoto(stage, state, QStringLiteral("rocket.jpg"), true);
                state.setScale(2);
                state.setPan({ 180, -60 });
            }),
        part(QStringLiteral("zoom-canvas-loupe-right-edge"),
            [](ScreenStage &stage, ZoomState &state) {
                showPhoto(stage, state, QStringLiteral("coffee.jpg"), true);
                state.setShowLoupe(true);
                // Read once the image is set. With a rectangle from x 100 to 800 and its middle at
                // y 260, the cursor lands at (790, 220), just inside the right edge.
                const QRectF image = state.layout().imageRect;
                state.setCursor(QPointF(image.right() - 10, image.center().y() - 40));
            }),
        part(QStringLiteral("zoom-canvas-band-110"),
            [](ScreenStage &stage, ZoomState &state) {
                showPhoto(stage, state, QStringLiteral("chelsea.jpg"));
                state.setPageDrag(-110);
            }),
    };
}
