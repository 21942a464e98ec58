/*
 * Translates between a real range and the slider's integer positions. A user's move goes from
 * position to value to text and `moved`; `showValue` goes the other way, with `m_showing`
 * silencing the slider's own signal.
 */
#include "publish/ui/SliderRow.h"

#include "publish/ui/PublishStudioTexts.h"
#include "shell/Colors.h"
#include "shell/PlainLabel.h"
#include "shell/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

// `low` must lie below `high`, since `showValue` divides by their difference.
SliderRow::SliderRow(const QString &label, double low, double high, QWidget *parent)
    : QWidget(parent)
    , m_low(low)
    , m_high(high)
    , m_slider(new QSlider(Qt::Horizontal))
    , m_value(
          plainLabel(QString(), monospacedDigitFont(textFont(TextStyle::caption).pixelSize()), Colors::ink()))
{
    QLabel *title = plainLabel(label, textFont(TextStyle::caption), Colors::muted());
    title->setFixedWidth(labelWidth);
    m_slider->setRange(0, steps);
    m_slider->setAccessibleName(label);
    m_value->setFixedWidth(valueWidth);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(title);
    row->addWidget(m_slider, 1);
    row->addWidget(m_value);

    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        if (m_showing)
            return;
        const double value = valueAt(position);
        m_value->setText(PublishStudioTexts::percent(value));
        emit moved(value);
    });
}

void SliderRow::showValue(double value)
{
    m_value->setText(PublishStudioTexts::percent(value));
    // NaN would pass through the clamp and has no rounded position, so a non-finite value puts the
    // knob at the low end. For 0.05 to 0.4, the value 0.225 is share 0.5, position 500.
    const double share = std::isfinite(value) ? (value - m_low) / (m_high - m_low) : 0;
    m_showing = true;
    m_slider->setValue(int(std::lround(std::clamp(share, 0.0, 1.0) * steps)));
    m_showing = false;
}

double SliderRow::valueAt(int position) const
{
    // Returns the end exactly: a sum rounded just under 0.4 would be truncated to "39%".
    if (position >= steps)
        return m_high;
    return m_low + (m_high - m_low) * position / steps;
}
