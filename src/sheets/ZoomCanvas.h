#pragma once

#include "model/Face.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <optional>

class LocalLoupe;
class PreviewNavigator;
class QLabel;
class QWheelEvent;
class ReviewInput;
class Spinner;
class ZoomState;

// The zoomable photo canvas, drawn from a `ZoomState` and repainted when it changes.
//
// Without a bitmap it shows, centred, "原文件暂不可用。" (muted) when the read failed, else a small spinner
// over "正在读取预览". Otherwise, on black: the bitmap (the detail when loaded) at the displayed size D,
// shifted by the offset O (sideways by the page-turn band instead at scale 1); the face boxes when on,
// 1.5 pixels, gold for a face with the closed-eyes hint, mint otherwise; the loupe while it is on and the
// recorded pointer lies on the image; above 1 the overview map in the bottom-left corner, inset 7.
//
// Input (the state's steering may place the picture and take the gestures instead, see `ZoomState`):
// - above 1 a drag past 2 pixels pans (closed hand while it moves, open hand after); at 1 a drag past 12
//   pixels pulls the page-turn band towards a neighbour and may turn to it on release;
// - the wheel, through a wheel-only `ReviewInput`, zooms by e^(dy ÷ k): an event with a pixel delta is
//   precise (trackpad) with dy its vertical pixels, otherwise dy is the vertical angle ÷ 120; an event
//   without a vertical delta goes on to whatever lies beneath;
// - a pinch (a touchpad's zoom gesture, or a touch screen's pinch) multiplies the scale likewise;
// - entering shows the open hand above 1, else the arrow; leaving shows the arrow and forgets the pointer;
//   the pointer is recorded only while the loupe is on. Wheel and pinch change the shape only with the
//   scale.
//
// Drawing costs what is seen: only the visible part of the bitmap is read; while D in device pixels is no
// larger than the fit preview, the fit preview is drawn even when the detail is loaded (same place and
// size), so a 4800-pixel detail is never shrunk whole in a paint; above that but no larger than the
// detail's half-size copy, that copy is drawn, which reads a quarter of the detail's memory. The bitmap is
// scaled smoothly up to one bitmap pixel per device pixel and drawn as plain pixel blocks beyond; the mat is
// painted only where an opaque bitmap leaves it showing. While the zoom moves (a wheel's notches, a pinch, a
// key or a comparison neighbour changing the scale), the detail or its copy is shrunk without smoothing,
// which costs a fraction of blending millions of device pixels at every notch; once the scale has rested
// for `settleTime`, such a picture is repainted smoothly, so the picture at rest is always the smooth one.
// The fit preview is always drawn smoothly (cheap enough), so turning to a photo never shows it coarse.
//
// Thread contract: main thread.
class ZoomCanvas : public QWidget {
public:
    static constexpr std::chrono::milliseconds settleTime { 100 };

    explicit ZoomCanvas(ZoomState &state, QWidget *parent = nullptr);

    ZoomState &state() const { return m_state; }
    PreviewNavigator *navigator() const { return m_navigator; }
    LocalLoupe *loupe() const { return m_loupe; }

    // Where the bitmap is drawn now, and the face boxes over it when they are shown (canvas coordinates).
    QRectF drawnRect() const;
    QList<QRectF> faceBoxes() const;
    // Which bitmap a paint draws now: the fit preview while it is sharp enough, else the detail's half-size
    // copy while that is, else the shown image.
    const QImage *paintedBitmap() const;
    // What it says without a bitmap, while the read runs (an empty text: the spinner alone) and after it
    // found nothing.
    void setPlaceholderTexts(const QString &loading, const QString &failed);
    // The scale changed less than `settleTime` ago (while shown): a shrunk detail is drawn coarsely.
    bool gliding() const { return m_settle.isActive(); }
    // Ends the glide now, as the rest after the last change does: a picture drawn coarsely is repainted.
    void settle();
    // The bytes of what it keeps of its own: the overview map's thumbnail and the loupe's shadow.
    qsizetype heldBytes() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    // A drag from a press: which gesture it is and whether it has passed its start distance.
    struct Drag {
        QPointF start;
        bool panning = false;
        bool started = false;
    };
    // What the canvas's own painting depends on; the pointer and the loupe do not repaint it.
    struct Painted {
        qint64 bitmap = 0;
        QRectF drawn;
        bool faces = false;
        QList<Face> shownFaces;

        bool operator==(const Painted &) const = default;
    };

    void follow();
    void place();
    Painted painted() const;
    Qt::TransformationMode paintMode(const QImage &bitmap, QSizeF device);
    bool wheel(QWheelEvent &event);
    void zoomTo(double scale);
    void dragTo(QPointF position);
    void endDrag(QPointF position);

    ZoomState &m_state;
    ReviewInput *m_input;
    PreviewNavigator *m_navigator;
    LocalLoupe *m_loupe;
    QWidget *m_placeholder;
    Spinner *m_spinner;
    QString m_loadingText = QStringLiteral("正在读取预览");
    QString m_failedText = QStringLiteral("原文件暂不可用。");
    QLabel *m_placeholderText;
    std::optional<Drag> m_drag;
    Painted m_painted;
    double m_glideScale; // the scale last followed: a change of it starts a glide
    QTimer m_settle; // runs while the zoom glides; one per canvas, restarted by each change
    bool m_coarse = false; // a paint of this glide drew without smoothing what rest draws smoothly
};
