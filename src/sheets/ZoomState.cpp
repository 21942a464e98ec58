/*
 * Keeps the values a zoom canvas is drawn from and emits `changed` when a setter alters one, so
 * that listeners can follow. Plain values pass through a compare-and-store helper, while bitmaps
 * and the scale have checks of their own. layout() turns the stored values into a placement or
 * leaves that to the owner's callback.
 */
#include "sheets/ZoomState.h"

#include <cmath>

namespace {

// Bitmaps are told apart by identity: comparing their pixels would cost a pass over millions of them.
bool sameBitmap(const std::optional<QImage> &a, const std::optional<QImage> &b)
{
    // Presence is compared first, so neither optional is read while empty, and two absent bitmaps
    // count as the same.
    return a.has_value() == b.has_value() && (!a || a->cacheKey() == b->cacheKey());
}

} // namespace

ZoomState::ZoomState(QObject *parent)
    : QObject(parent)
{
}

template <class T> void ZoomState::assign(T &member, const T &value)
{
    if (member == value)
        return;
    member = value;
    emit changed();
}

void ZoomState::setImage(const std::optional<QImage> &image)
{
    if (sameBitmap(m_image, image))
        return;
    m_image = image;
    emit changed();
}

void ZoomState::setDetailImage(const std::optional<QImage> &image, const std::optional<QImage> &half)
{
    if (sameBitmap(m_detailImage, image) && sameBitmap(m_detailHalf, half))
        return;
    // Both copies are stored before the single signal, so a listener never sees a new detail
    // beside an old half.
    m_detailImage = image;
    m_detailHalf = half;
    emit changed();
}

void ZoomState::setImageFailed(bool failed)
{
    assign(m_imageFailed, failed);
}

// The pointer leads into a member and holds only until that bitmap is replaced or cleared.
const QImage *ZoomState::shown() const
{
    if (m_detailImage)
        return &*m_detailImage;
    return m_image ? &*m_image : nullptr;
}

QSizeF ZoomState::shownSize() const
{
    const QImage *image = shown();
    return image ? QSizeF(image->size()) : QSizeF(0, 0);
}

void ZoomState::setScale(double scale)
{
    if (std::isnan(scale))
        return;
    const double limited = ZoomGeometry::clampScale(scale);
    // Compared after limiting: at 8, a request for 10 changes nothing and emits nothing.
    if (limited == m_scale)
        return;
    m_scale = limited;
    // Needs the new scale, so it follows the assignment above.
    m_pan = ZoomGeometry::reclampedPan(m_pan, m_viewport, shownSize(), m_scale);
    emit changed();
}

void ZoomState::setPan(QPointF pan)
{
    assign(m_pan, pan);
}

void ZoomState::setPanDrag(QPointF translation)
{
    assign(m_panDrag, translation);
}

void ZoomState::setPageDrag(double offset)
{
    assign(m_pageDrag, offset);
}

void ZoomState::setFaces(const QList<Face> &faces)
{
    assign(m_faces, faces);
}

void ZoomState::setShowFaces(bool show)
{
    assign(m_showFaces, show);
}

void ZoomState::setShowLoupe(bool show)
{
    assign(m_showLoupe, show);
}

void ZoomState::setCursor(const std::optional<QPointF> &location)
{
    assign(m_cursor, location);
}

void ZoomState::setPointerShape(Qt::CursorShape shape)
{
    assign(m_pointerShape, shape);
}

void ZoomState::setViewport(QSizeF viewport)
{
    assign(m_viewport, viewport);
}

void ZoomState::setSteering(Steering steering)
{
    // Functions cannot be compared for equality, so this setter emits without a check.
    m_steering = std::move(steering);
    emit changed();
}

void ZoomState::placementChanged()
{
    emit changed();
}

ZoomGeometry::Layout ZoomState::layout() const
{
    if (m_steering.place)
        return m_steering.place(m_viewport, shownSize(), m_scale, m_panDrag);
    return ZoomGeometry::layout(m_viewport, shownSize(), m_scale, m_pan, m_panDrag);
}
