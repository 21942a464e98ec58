#pragma once

#include <QElapsedTimer>
#include <QProgressBar>

class QTimer;

// A thin progress bar in the window's colours: a faint track with the done part in gold, or, while the
// range is empty (no total yet), a gold segment gliding along the track.
//
// Thread contract: main thread.
class ProgressBar : public QProgressBar {
    Q_OBJECT

public:
    static constexpr int thickness = 6;

    explicit ProgressBar(QWidget *parent = nullptr);

    bool indeterminate() const { return maximum() == 0 && minimum() == 0; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void animate();

    QTimer *m_frames;
    QElapsedTimer m_clock;
};

// Shows `done` over `total` on the bar, or the busy bar while the total is below 1. A count past the
// total shows a full bar.
void showProgress(QProgressBar &bar, int done, int total);
