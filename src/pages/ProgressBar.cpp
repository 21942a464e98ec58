/*
 * Paints a slim capsule bar and runs a frame timer only while the busy segment has to move.
 * `showProgress` picks the mode through the range: 0 to 0 means busy, anything else a measured
 * share. Painting, showing and hiding the widget start or stop the timer, and the segment's
 * position comes from a running clock, so late or skipped frames do not slow it down.
 */
#include "pages/ProgressBar.h"

#include "shell/Colors.h"
#include "shell/RoundedCard.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int frameMs = 33;
constexpr double glideSeconds = 1.4; // one pass of the busy segment
constexpr double segmentShare = 0.3;

void fillBar(QPainter &painter, const QRectF &bar, const QColor &color)
{
    paintCapsule(painter, bar, color);
}

} // namespace

void showProgress(QProgressBar &bar, int done, int total)
{
    if (total < 1) {
        bar.setRange(0, 0);
        return;
    }
    bar.setRange(0, total);
    // The range is set first because `QProgressBar` ignores a value outside its current range;
    // clamping keeps a count of 12 out of 10 at 10.
    bar.setValue(std::clamp(done, 0, total));
}

ProgressBar::ProgressBar(QWidget *parent)
    : QProgressBar(parent)
    , m_frames(new QTimer(this))
{
    setTextVisible(false);
    setFixedHeight(thickness);
    setAccessibleName(QStringLiteral("进度"));
    m_frames->setInterval(frameMs);
    connect(m_frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_clock.start();
}

void ProgressBar::animate()
{
    if (indeterminate() && isVisible())
        m_frames->start();
    else
        m_frames->stop();
}

void ProgressBar::showEvent(QShowEvent *event)
{
    QProgressBar::showEvent(event);
    animate();
}

void ProgressBar::hideEvent(QHideEvent *event)
{
    QProgressBar::hideEvent(event);
    m_frames->stop();
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    animate(); // every change of range or value repaints: the frames follow it
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect());
    QColor trackColor = Colors::ink();
    trackColor.setAlphaF(0.1f);
    fillBar(painter, track, trackColor);
    if (indeterminate()) {
        const double phase = std::fmod(m_clock.elapsed() / 1000.0, glideSeconds) / glideSeconds;
        const double segment = track.width() * segmentShare;
        // Runs from fully left of the track to fully right of it. For a width of 200 the segment
        // is 60 wide, and `left` goes from -60 through 70 at half phase towards 200.
        const double left = -segment + phase * (track.width() + segment);
        painter.setClipRect(track);
        fillBar(painter, QRectF(left, track.top(), segment, track.height()), Colors::gold());
        return;
    }
    // The guard avoids dividing by zero when the range has no width.
    const double share = maximum() > minimum() ? double(value() - minimum()) / (maximum() - minimum()) : 0;
    if (share > 0)
        fillBar(painter, QRectF(track.left(), track.top(), track.width() * share, track.height()),
            Colors::gold());
}
