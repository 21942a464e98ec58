#pragma once

#include <QWidget>

class QLabel;
class QSlider;

// A labelled slider over a closed range of real values, with the value as a whole percentage after it:
// the label in a fixed 46-wide frame, the slider taking the rest, the text in a fixed 38-wide frame. The
// slider is continuous: a fine integer scale (`steps` positions) stands for the range.
//
// `showValue` puts a stored value on the row without writing anything back (a value outside the range keeps
// its own text while the knob rests at the end); only the photographer's moves report `moved`.
//
// Thread contract: main thread, as every widget.
class SliderRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int labelWidth = 46;
    static constexpr int valueWidth = 38;
    static constexpr int steps = 1000;

    SliderRow(const QString &label, double low, double high, QWidget *parent = nullptr);

    void showValue(double value);
    // The value a position of the slider stands for: `low` at 0, `high` at `steps`.
    double valueAt(int position) const;

    QSlider *slider() const { return m_slider; }
    QLabel *valueText() const { return m_value; }

signals:
    void moved(double value);

private:
    double m_low;
    double m_high;
    QSlider *m_slider;
    QLabel *m_value;
    bool m_showing = false;
};
