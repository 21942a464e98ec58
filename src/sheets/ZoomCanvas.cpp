/*
 * Paints one photo where the shared zoom state places it, and turns wheel, pinch and drag input
 * into changes of that state. The input handlers do not paint: they write to the state, or call a
 * steering hook that takes the gesture over, and the state's change signal runs follow(). That
 * refreshes the placeholder, the overview map and the loupe, and schedules a repaint only when
 * something the canvas itself paints has changed. A change of scale also starts a short glide
 * during which a large bitmap may be drawn coarsely; settle() ends it and repaints smoothly if
 * that happened.
 */
#include "sheets/ZoomCanvas.h"

#include "sheets/LocalLoupe.h"
#include "sheets/PreviewNavigator.h"
#include "sheets/Spinner.h"
#include "sheets/VisiblePart.h"
#include "sheets/ZoomGeometry.h"
#include "sheets/ZoomState.h"
#include "shell/Colors.h"
#include "shell/PlainLabel.h"
#include "shell/ReviewInput.h"
#include "shell/TextStyle.h"

#include <QGestureEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QRegion>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace {

constexpr int spinnerSide = 16;
constexpr double faceLine = 1.5;

double distance(QPointF t)
{
    return std::hypot(t.x(), t.y());
}

// Rounds inwards, so a pixel the area covers only partly is left out: from 0.4 to 10.6 the result
// holds pixels 1 to 9. The last subtraction is needed because QRect built from two corners
// includes the second one. An area with no whole pixel gives an empty rectangle, which removes
// nothing from a region.
QRect wholePixelsInside(const QRectF &area)
{
    const QPoint topLeft(int(std::ceil(area.left())), int(std::ceil(area.top())));
    const QPoint bottomRight(int(std::floor(area.right())), int(std::floor(area.bottom())));
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

// Smooth while the picture is shrunk or shown pixel for pixel; beyond that every bitmap pixel already
// covers more than a device pixel, and drawing each as a plain block shows exactly what the preview holds
// at a fraction of the cost of blending neighbours, which matters while the wheel zooms on a large canvas.
Qt::TransformationMode scalingMode(const QImage &bitmap, QSizeF device)
{
    // The slack keeps a rounding error in the displayed size from counting as enlargement: a
    // bitmap 1000 pixels wide must cover more than 1001 device pixels, and its height must pass
    // the same test.
    constexpr double pixelForPixel = 1.001;
    const bool enlarged = device.width() > bitmap.width() * pixelForPixel
        && device.height() > bitmap.height() * pixelForPixel;
    return enlarged ? Qt::FastTransformation : Qt::SmoothTransformation;
}

} // namespace

// The label's initialiser reads m_loadingText, so that member must stay declared before
// m_placeholderText. Taking the glide scale from the state keeps the first follow() from seeing a
// change of scale and starting a glide.
ZoomCanvas::ZoomCanvas(ZoomState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_input(new ReviewInput(this))
    , m_navigator(new PreviewNavigator(this))
    , m_loupe(new LocalLoupe(this))
    , m_placeholder(new QWidget(this))
    , m_spinner(new Spinner(spinnerSide))
    , m_placeholderText(plainLabel(m_loadingText, textFont(TextStyle::body), Colors::muted()))
    , m_glideScale(state.scale())
{
    setObjectName(QStringLiteral("photo-preview-canvas"));
    setAccessibleName(QStringLiteral("照片预览画布"));
    // Qt no longer clears the background, so paintEvent() must cover every pixel of the exposed
    // area itself, with mat or with picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive without a pressed button too, or the loupe could not follow a hovering
    // pointer.
    setMouseTracking(true);
    grabGesture(Qt::PinchGesture);

    auto *column = new QVBoxLayout(m_placeholder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addWidget(m_placeholderText, 0, Qt::AlignHCenter);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *centre = new QVBoxLayout(this);
    centre->addWidget(m_placeholder, 0, Qt::AlignCenter);

    m_navigator->hide();
    // A steering jump hook replaces the local pan altogether. Otherwise the unit point picked on
    // the map becomes a clamped pan; the middle, (0.5, 0.5), gives a pan of zero.
    m_navigator->setMove([this](QPointF p) {
        if (m_state.steering().jump)
            return m_state.steering().jump(p);
        const ZoomGeometry::Layout layout = m_state.layout();
        m_state.setPan(ZoomGeometry::navigatorPan(p, layout.displayed, layout.limit));
    });
    m_loupe->hide();
    m_input->setWheel([this](QWheelEvent &event) { return wheel(event); });
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleTime);
    connect(&m_settle, &QTimer::timeout, this, &ZoomCanvas::settle);

    connect(&m_state, &ZoomState::changed, this, &ZoomCanvas::follow);
    m_state.setViewport(size());
    follow();
}

// Only the sideways shift switches source at scale 1; the vertical one stays the layout's offset.
// With a viewport 800 wide, a picture 600 wide and a page band of 55, the left edge lies at 100 +
// 55 = 155. The layout's own imageRect leaves the band out, so painting and face boxes must use
// this rectangle.
QRectF ZoomCanvas::drawnRect() const
{
    const ZoomGeometry::Layout layout = m_state.layout();
    const double shift = m_state.scale() > 1 ? layout.offset.x() : m_state.pageDrag();
    const QSizeF &v = layout.viewport, &d = layout.displayed;
    return { QPointF((v.width() - d.width()) / 2 + shift, (v.height() - d.height()) / 2 + layout.offset.y()),
        d };
}

// Holds one box per face in the state's order. paintEvent() looks up each face by the index of its
// box, so leaving a face out here would give the later boxes the wrong colours.
QList<QRectF> ZoomCanvas::faceBoxes() const
{
    QList<QRectF> boxes;
    if (!m_state.showFaces() || !m_state.shown())
        return boxes;
    const QRectF drawn = drawnRect();
    for (const Face &face : m_state.faces())
        boxes.append(ZoomGeometry::faceBox(QRectF(face.x, face.y, face.w, face.h), drawn));
    return boxes;
}

// Images are told apart by address, so the result points at an image the state holds and should
// not be kept across a change of state. Take a 1600-pixel fit preview, a 4800-pixel detail, its
// 2400-pixel copy and two device pixels per logical one: a displayed width of 700 needs 1400 and
// takes the preview, 1050 needs 2100 and takes the copy, 1400 needs 2800 and takes the detail.
const QImage *ZoomCanvas::paintedBitmap() const
{
    const QImage *shown = m_state.shown();
    const std::optional<QImage> &fit = m_state.image();
    if (!shown || !fit || shown == &*fit)
        return shown;
    const QSizeF device = m_state.layout().displayed * devicePixelRatioF();
    const auto sharpEnough = [&](const QImage &bitmap) {
        return device.width() <= bitmap.width() && device.height() <= bitmap.height();
    };
    if (sharpEnough(*fit))
        return &*fit;
    const std::optional<QImage> &half = m_state.detailHalf();
    return half && shown == &*m_state.detailImage() && sharpEnough(*half) ? &*half : shown;
}

void ZoomCanvas::setPlaceholderTexts(const QString &loading, const QString &failed)
{
    m_loadingText = loading;
    m_failedText = failed;
    follow();
}

// Stopping the timer first makes gliding() false, so the repaint requested here chooses smooth
// scaling. Without a coarse paint since the last rest nothing is repainted.
void ZoomCanvas::settle()
{
    m_settle.stop();
    if (std::exchange(m_coarse, false))
        update();
}

qsizetype ZoomCanvas::heldBytes() const
{
    return m_navigator->heldBytes() + m_loupe->heldBytes();
}

// Without a bitmap the defaults stay, so two empty states compare equal. The cache key stands for
// the pixels and spares comparing them. Faces are recorded only while shown, so new ones arriving
// while they are hidden cause no repaint.
ZoomCanvas::Painted ZoomCanvas::painted() const
{
    Painted now;
    if (const QImage *bitmap = paintedBitmap()) {
        now.bitmap = bitmap->cacheKey();
        now.drawn = drawnRect();
        now.faces = m_state.showFaces();
        if (now.faces)
            now.shownFaces = m_state.faces();
    }
    return now;
}

void ZoomCanvas::follow()
{
    if (cursor().shape() != m_state.pointerShape())
        setCursor(m_state.pointerShape());
    const bool showing = m_state.shown() != nullptr;
    m_placeholder->setVisible(!showing);
    if (!showing) {
        m_spinner->setVisible(!m_state.imageFailed());
        const QString &text = m_state.imageFailed() ? m_failedText : m_loadingText;
        m_placeholderText->setText(text);
        m_placeholderText->setVisible(!text.isEmpty());
    }
    // Each change restarts the single-shot timer, so the glide ends one settleTime after the last
    // change, not the first. A hidden canvas still records the scale but starts no glide.
    if (m_state.scale() != m_glideScale) {
        m_glideScale = m_state.scale();
        if (isVisible())
            m_settle.start();
    }
    place();
    const Painted now = painted();
    // The pointer and the loupe are not part of this comparison, so moving the loupe does not
    // redraw the photo beneath it.
    if (now != m_painted) {
        m_painted = now;
        update();
    }
}

// The overview map and the loupe, shown and placed for the state now.
void ZoomCanvas::place()
{
    const QImage *shown = m_state.shown();
    const ZoomGeometry::Layout layout = m_state.layout();

    if (shown && m_state.scale() > 1) {
        // The map's thumbnail comes from the fit preview when there is one: the same picture, far
        // cheaper to scale than the detail.
        const QImage &whole = m_state.image() ? *m_state.image() : *shown;
        m_navigator->setView(whole, layout.displayed, layout.viewport, layout.offset);
        const int inset = int(ZoomGeometry::navigatorInset);
        // Measured from the bottom edge, so a change of height needs place() again: at a height of
        // 600 with a map 94 tall, y is 600 − 7 − 94 = 499.
        m_navigator->move(inset, height() - inset - m_navigator->height());
        m_navigator->show();
    } else {
        m_navigator->hide();
    }

    const std::optional<QPointF> &cursor = m_state.cursor();
    if (shown && m_state.showLoupe() && cursor && layout.imageRect.contains(*cursor)) {
        m_loupe->setView(*shown, *cursor, layout.viewport, layout.imageRect);
        m_loupe->show();
        m_loupe->raise();
        // Raised after the loupe, so the map stays on top where the two overlap.
        m_navigator->raise();
    } else {
        m_loupe->hide();
    }
}

// The scaling rule, coarse for a shrunk detail (or its copy) while the zoom glides; such a paint is noted
// so that the rest repaints it.
Qt::TransformationMode ZoomCanvas::paintMode(const QImage &bitmap, QSizeF device)
{
    // A fast mode from the scaling rule means an enlarged bitmap, which is drawn the same way at
    // rest, so it must not set the coarse flag. The fit preview is recognised by address, so the
    // caller has to pass the state's image itself and not a copy.
    const Qt::TransformationMode mode = scalingMode(bitmap, device);
    const std::optional<QImage> &fit = m_state.image();
    if (mode == Qt::FastTransformation || !gliding() || (fit && &bitmap == &*fit))
        return mode;
    m_coarse = true;
    return Qt::FastTransformation;
}

void ZoomCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QImage *bitmap = paintedBitmap();
    if (!bitmap) {
        painter.fillRect(event->rect(), Colors::photoMat());
        return;
    }
    const QRectF drawn = drawnRect();
    const QRectF visible = QRectF(event->rect()) & QRectF(rect());
    // The mat only where the picture leaves it showing: an opaque picture covers every whole pixel
    // inside its rectangle, so filling under it too would write the canvas twice.
    QRegion mat(event->rect());
    // A bitmap with an alpha channel keeps the mat beneath it, since its transparent parts would
    // otherwise show whatever the buffer held. For an opaque one, the partly covered edge pixels
    // still get mat, because the picture alone does not fill them.
    if (!bitmap->hasAlphaChannel())
        mat -= QRegion(wholePixelsInside(drawn & visible));
    for (const QRect &part : mat)
        painter.fillRect(part, Colors::photoMat());
    drawVisiblePart(painter, *bitmap, drawn, visible, paintMode(*bitmap, drawn.size() * devicePixelRatioF()));

    if (!m_state.showFaces())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QList<QRectF> boxes = faceBoxes();
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        painter.setPen(QPen(m_state.faces()[i].eyeHint ? Colors::gold() : Colors::mint(), faceLine));
        painter.drawRect(boxes[i]);
    }
}

void ZoomCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The state must know the new size before place() reads its layout.
    m_state.setViewport(size());
    place();
}

// An unchanged scale returns early, so zooming further in at the maximum touches neither the hook
// nor the pointer shape. The shape is chosen from the state's scale afterwards, not from the
// requested one, because a zoom hook may settle on another value.
void ZoomCanvas::zoomTo(double scale)
{
    if (scale == m_state.scale())
        return;
    if (m_state.steering().zoom)
        m_state.steering().zoom(scale);
    else
        m_state.setScale(scale);
    m_state.setPointerShape(m_state.scale() > 1 ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

// Returns whether the event was used. One wheel notch is an angle of 120, so dy is 1 and the scale
// grows by e^(1/24), about 4%. At a scale limit the result is still true, so the event is consumed
// although nothing changes.
bool ZoomCanvas::wheel(QWheelEvent &event)
{
    if (!m_state.shown())
        return false;
    const bool precise = !event.pixelDelta().isNull();
    const double dy = precise ? event.pixelDelta().y() : event.angleDelta().y() / 120.0;
    const std::optional<double> scale = ZoomGeometry::wheelScale(m_state.scale(), dy, precise);
    if (!scale)
        return false;
    zoomTo(*scale);
    return true;
}

bool ZoomCanvas::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto &gesture = static_cast<QNativeGestureEvent &>(*event);
        if (gesture.gestureType() == Qt::ZoomNativeGesture && m_state.shown()) {
            // The gesture's value is the change since the previous event, so 0.05 multiplies the
            // current scale by 1.05.
            zoomTo(ZoomGeometry::pinchScale(m_state.scale(), 1 + gesture.value()));
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::Gesture) {
        auto &gestures = static_cast<QGestureEvent &>(*event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures.gesture(Qt::PinchGesture))) {
            // scaleFactor() is relative to the previous step of the pinch, which is why it
            // multiplies the current scale; the total factor would count earlier steps again.
            if (m_state.shown() && pinch->changeFlags().testFlag(QPinchGesture::ScaleFactorChanged))
                zoomTo(ZoomGeometry::pinchScale(m_state.scale(), pinch->scaleFactor()));
            gestures.accept(pinch);
            return true;
        }
    }
    return QWidget::event(event);
}

void ZoomCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_state.shown())
        return QWidget::mousePressEvent(event);
    // The kind of drag is fixed at the press, so a change of scale halfway does not turn a pan
    // into a page turn.
    m_drag = Drag { event->position(), m_state.scale() > 1 };
}

void ZoomCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // While a button is held, moves keep arriving from outside the widget; those are not recorded
    // as the pointer, though they still drive the drag below.
    if ((m_state.showLoupe() || m_state.steering().tracksPointer)
        && rect().contains(event->position().toPoint()))
        m_state.setCursor(event->position());
    if (m_drag)
        dragTo(event->position());
}

void ZoomCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_drag)
        endDrag(event->position());
}

// Needs a running drag. Travel counts from the press, and a drag exactly at the start distance has
// not begun: a page drag of 12 pixels does nothing, one of 13 starts. Once started it stays so,
// even if the pointer returns to where it was pressed.
void ZoomCanvas::dragTo(QPointF position)
{
    const QPointF t = position - m_drag->start;
    if (!m_drag->started) {
        const double start = m_drag->panning ? m_state.steering().panStart : ZoomGeometry::pageDragStart;
        if (distance(t) <= start)
            return;
        m_drag->started = true;
    }
    if (m_drag->panning) {
        m_state.setPanDrag(t);
        m_state.setPointerShape(Qt::ClosedHandCursor);
        return;
    }
    const int step = ZoomGeometry::pageStep(t.x());
    const ZoomState::Paging &paging = m_state.paging();
    const bool neighbour = paging.hasNeighbour && paging.hasNeighbour(step);
    if (const std::optional<double> band = ZoomGeometry::pageBand(t, neighbour))
        m_state.setPageDrag(*band);
}

void ZoomCanvas::endDrag(QPointF position)
{
    // The release position may be further on than the last move, so it is run through the drag
    // first and can still start it.
    dragTo(position);
    // Emptied before any hook runs, so whatever a hook sets off finds no drag in progress.
    const Drag drag = *std::exchange(m_drag, std::nullopt);
    if (!drag.started)
        return;
    const QPointF t = position - drag.start;
    if (drag.panning) {
        if (m_state.steering().pan) {
            m_state.steering().pan(t);
        } else {
            const ZoomGeometry::Layout layout = m_state.layout();
            // Clamping keeps overshoot out of the stored pan: with a limit of 100, a pan of 80 and
            // a travel of 50 store 100, so the next drag back moves the picture at once.
            m_state.setPan(ZoomGeometry::clampOffset(m_state.pan() + t, layout.limit));
        }
        m_state.setPanDrag({});
        m_state.setPointerShape(Qt::OpenHandCursor);
        return;
    }
    // The band is released whether or not a page is turned, and before the turn, so the next photo
    // does not start out shifted.
    m_state.setPageDrag(0);
    const std::optional<int> step = ZoomGeometry::pageTurn(t);
    // Asked at the ends of the list too: the owner does nothing where no photo lies.
    if (step && m_state.paging().turn)
        m_state.paging().turn(*step);
}

void ZoomCanvas::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_state.setPointerShape(m_state.scale() > 1 ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void ZoomCanvas::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Shown again, the canvas paints whole and smoothly: no rest is owed.
    m_settle.stop();
    m_coarse = false;
}

void ZoomCanvas::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_state.setPointerShape(Qt::ArrowCursor);
    // Without a recorded pointer the test in place() fails, which hides the loupe.
    m_state.setCursor(std::nullopt);
}
