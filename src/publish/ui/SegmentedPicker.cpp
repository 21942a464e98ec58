/*
 * Lays out checkable buttons of equal stretch on a painted track and remembers the index of the
 * chosen one. A click stores the index and emits `chosen`; `setCurrent` changes the checked button
 * from code and emits nothing, because the signal hangs on `clicked`, which `setChecked` does not
 * raise.
 */
#include "publish/ui/SegmentedPicker.h"

#include "shell/Colors.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr double trackRadius = 8;
constexpr double segmentRadius = 6;
constexpr int inset = 2; // between the track's edge and the segments
constexpr int paddingX = 12;
constexpr int paddingY = 5;

// One choice of the picker: its title, lit while it is the chosen one.
class Segment : public QAbstractButton {
public:
    explicit Segment(const QString &title)
    {
        setText(title);
        setAccessibleName(title);
        setCheckable(true);
        // Exclusivity holds among buttons of one parent, so two pickers do not disturb each other.
        // Clicking the lit segment leaves it lit but still counts as a click, so `chosen` can
        // repeat the same index.
        setAutoExclusive(true);
        setFont(textFont(TextStyle::callout));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

    // A title 40 pixels wide asks for 64: its own width and 12 on each side.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return { metrics.horizontalAdvance(text()) + 2 * paddingX, metrics.height() + 2 * paddingY };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor gold = Colors::gold();
        if (isChecked())
            paintRoundedCard(
                painter, rect(), segmentRadius, withAlpha(gold, 0.22), QPen(withAlpha(gold, 0.5), 1));
        if (hasFocus())
            paintRoundedCard(painter, rect(), segmentRadius, Qt::NoBrush, QPen(Colors::focusRing(), 1));
        painter.setPen(isChecked() ? gold : Colors::muted());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

SegmentedPicker::SegmentedPicker(const QStringList &titles, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(inset);
    for (int i = 0; i < titles.size(); ++i) {
        auto *segment = new Segment(titles[i]);
        m_segments.append(segment);
        row->addWidget(segment, 1);
        connect(segment, &QAbstractButton::clicked, this, [this, i] {
            m_current = i;
            emit chosen(i);
        });
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// An index that matches no segment, such as -1, leaves all of them unlit. Going from 2 to 0, both
// are checked until the loop reaches 2 and unchecks it; the explicit uncheck is needed because
// exclusivity is off while each button changes.
void SegmentedPicker::setCurrent(int index)
{
    m_current = index;
    for (int i = 0; i < m_segments.size(); ++i) {
        // Exclusive buttons refuse to be all unchecked: the group lets go for a moment.
        m_segments[i]->setAutoExclusive(false);
        m_segments[i]->setChecked(i == index);
        m_segments[i]->setAutoExclusive(true);
    }
}

void SegmentedPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedCard(painter, rect(), trackRadius, Colors::panel(), QPen(Colors::controlEdge(), 1));
}
