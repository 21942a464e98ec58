#pragma once

#include "model/Face.h"
#include "sheets/ZoomGeometry.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <optional>

// What a zoom canvas shows and how: the fit and detail bitmaps of the photo, whether its fit read failed,
// the zoom (`scale` within 1…8) and pan, the live pan and page-turn drags, the face boxes, the loupe with
// the last pointer location, the pointer's shape, and the canvas size the geometry is computed for.
// `changed` is emitted after every real change; the canvas repaints on it.
//
// Every change of `scale` clamps `pan` to the limit of the new displayed size, so it is zero at 1.
//
// Page turns are asked of the owner: whether a photo lies in a direction (+1 next, −1 previous) and to
// turn to it; without them the canvas shows no band and turns nothing.
//
// Steering is the owner's too: left empty, the picture is placed by `pan` and the canvas's gestures change
// `scale` and `pan` here (the zoom view). An owner that keeps the position elsewhere (a comparison pane,
// whose centre and scale are shared with its neighbour) places the picture itself and takes the gestures.
//
// Thread contract: main thread.
class ZoomState : public QObject {
    Q_OBJECT

public:
    struct Paging {
        std::function<bool(int step)> hasNeighbour;
        std::function<void(int step)> turn;
    };
    struct Steering {
        // The layout for the canvas size, the shown image's size, the scale and the live pan drag.
        std::function<ZoomGeometry::Layout(QSizeF viewport, QSizeF image, double scale, QPointF panDrag)>
            place;
        std::function<void(double scale)> zoom; // the wheel or a pinch asks for this scale
        std::function<void(QPointF translation)> pan; // a pan drag ended with this translation
        std::function<void(QPointF unitPoint)> jump; // the overview map reports this unit point
        double panStart = ZoomGeometry::panDragStart; // a pan drag starts past this distance
        bool tracksPointer = false; // the pointer is recorded also while the loupe is off
    };

    explicit ZoomState(QObject *parent = nullptr);

    // the fit preview of the photo; none while it loads or when it failed.
    const std::optional<QImage> &image() const { return m_image; }
    void setImage(const std::optional<QImage> &image);
    // the detail preview, loaded on demand, and its half-size copy when the cache made one.
    const std::optional<QImage> &detailImage() const { return m_detailImage; }
    const std::optional<QImage> &detailHalf() const { return m_detailHalf; }
    void setDetailImage(const std::optional<QImage> &image, const std::optional<QImage> &half = std::nullopt);
    // the last fit read returned nothing.
    bool imageFailed() const { return m_imageFailed; }
    void setImageFailed(bool failed);
    // the shown image: the detail when present, else the fit; null without either.
    const QImage *shown() const;

    // zoom relative to the fitted size, 1…8; a value outside is limited, NaN ignored.
    double scale() const { return m_scale; }
    void setScale(double scale);
    // committed offset of the image's centre from the canvas's centre.
    QPointF pan() const { return m_pan; }
    void setPan(QPointF pan);
    // translation of the pan drag in progress; zero between drags.
    QPointF panDrag() const { return m_panDrag; }
    void setPanDrag(QPointF translation);
    // sideways rubber band of the page-turn drag in progress; 0 between drags.
    double pageDrag() const { return m_pageDrag; }
    void setPageDrag(double offset);

    // the photo's faces, boxes normalised with the origin bottom left, and whether they are drawn.
    const QList<Face> &faces() const { return m_faces; }
    void setFaces(const QList<Face> &faces);
    bool showFaces() const { return m_showFaces; }
    void setShowFaces(bool show);
    // the loupe is on, and the last pointer location in the canvas recorded while it was.
    bool showLoupe() const { return m_showLoupe; }
    void setShowLoupe(bool show);
    const std::optional<QPointF> &cursor() const { return m_cursor; }
    void setCursor(const std::optional<QPointF> &location);
    // the pointer's shape over the canvas.
    Qt::CursorShape pointerShape() const { return m_pointerShape; }
    void setPointerShape(Qt::CursorShape shape);

    // the canvas size V, set by the canvas.
    QSizeF viewport() const { return m_viewport; }
    void setViewport(QSizeF viewport);
    // the geometry of the shown image now (an empty image when there is none).
    ZoomGeometry::Layout layout() const;

    const Paging &paging() const { return m_paging; }
    void setPaging(Paging paging) { m_paging = std::move(paging); }
    const Steering &steering() const { return m_steering; }
    void setSteering(Steering steering);
    // Tells the canvas that what the steering's `place` reads has changed.
    void placementChanged();

signals:
    void changed();

private:
    template <class T> void assign(T &member, const T &value);
    QSizeF shownSize() const;

    std::optional<QImage> m_image;
    std::optional<QImage> m_detailImage;
    std::optional<QImage> m_detailHalf;
    bool m_imageFailed = false;
    double m_scale = 1;
    QPointF m_pan;
    QPointF m_panDrag;
    double m_pageDrag = 0;
    QList<Face> m_faces;
    bool m_showFaces = false;
    bool m_showLoupe = false;
    std::optional<QPointF> m_cursor;
    Qt::CursorShape m_pointerShape = Qt::ArrowCursor;
    QSizeF m_viewport;
    Paging m_paging;
    Steering m_steering;
};
