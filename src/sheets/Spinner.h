#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QWidget>

// A small indeterminate progress spinner: twelve spokes whose brightness runs round while it is visible.
// It turns only while shown and takes no input.
//
// Thread contract: main thread.
class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(int side, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    static constexpr int spokes = 12;

    int m_side;
    int m_phase = 0;
    QBasicTimer m_timer;
};
