/*
 * Holds one scale, centre and loupe switch, and lets panes reach them through links that translate
 * between shared and pane coordinates. Setters drop values equal to the stored one, so a listener
 * writing back what it just read triggers no further `changed`.
 */
#include "sheets/ComparisonSync.h"

#include "sheets/ZoomGeometry.h"

#include <cmath>

namespace {

const QPointF middle(0.5, 0.5);

} // namespace

double ComparisonSync::Link::scale() const
{
    return fixed || !sync ? ZoomGeometry::minimumScale : sync->scale();
}

void ComparisonSync::Link::setScale(double scale) const
{
    if (!fixed && sync)
        sync->setScale(scale);
}

QPointF ComparisonSync::Link::centre() const
{
    return (sync ? sync->centre() : middle) + anchor - middle;
}

void ComparisonSync::Link::setCentre(QPointF centre) const
{
    if (!fixed && sync)
        sync->setCentre(centre - anchor + middle);
}

ComparisonSync::ComparisonSync(QObject *parent)
    : QObject(parent)
{
}

ComparisonSync::Link ComparisonSync::link(QPointF anchor, bool fixed)
{
    return Link { this, anchor, fixed };
}

void ComparisonSync::setScale(double scale)
{
    // NaN equals nothing, itself included, so the equality test below could not stop it.
    if (std::isnan(scale))
        return;
    const double limited = ZoomGeometry::clampScale(scale);
    // Compared after limiting: at 8, writing 12 emits nothing.
    if (limited == m_scale)
        return;
    m_scale = limited;
    emit changed();
}

void ComparisonSync::setCentre(QPointF centre)
{
    if (centre == m_centre)
        return;
    m_centre = centre;
    emit changed();
}

void ComparisonSync::setLoupe(bool loupe)
{
    if (loupe == m_loupe)
        return;
    m_loupe = loupe;
    emit changed();
}
