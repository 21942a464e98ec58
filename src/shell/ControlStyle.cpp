/*
 * Draws check and radio indicators, field frames, focus rectangles and horizontal sliders itself
 * and leaves the other elements to Fusion. drawPrimitive and drawComplexControl are the entries Qt
 * calls: they pick the element, save the painter and lower its opacity for a disabled control,
 * then pass on to the free functions, which paint from the option's rectangle and state flags. The
 * painter is restored afterwards, so no opacity or pen carries over into the next element.
 */
#include "shell/ControlStyle.h"

#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/RoundedCard.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

constexpr double boxRadius = 3;
constexpr double focusWidth = 1.5;

// Both flags are needed: State_HasFocus is also set after a mouse click, while
// State_KeyboardFocusChange says that the keyboard moved the focus.
bool keyboardFocus(const QStyleOption &option)
{
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

// The indicator's square, centred in the option's rectangle.
QRectF indicatorBox(const QStyleOption &option)
{
    // The shorter side keeps the box square: a rectangle of 20 by 14 gives a 14-pixel box with 3
    // pixels free at left and right.
    const double side = std::min(option.rect.width(), option.rect.height());
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(option.rect).center());
    return box;
}

void paintCheckBox(const QStyleOption &option, QPainter &painter)
{
    const QRectF box = indicatorBox(option);
    // A partly checked box counts as on here, so it gets the gold fill too and only its mark
    // differs.
    const bool on = option.state & (QStyle::State_On | QStyle::State_NoChange);
    const QColor edge = keyboardFocus(option) ? Colors::focusRing()
        : on                                  ? Colors::gold()
                                              : Colors::controlEdge();
    QColor fill = on ? Colors::gold() : Colors::canvas();
    if (option.state & QStyle::State_Sunken)
        fill = on ? Colors::gold().darker(115) : withAlpha(Colors::gold(), 0.25);
    paintRoundedCard(painter, box, boxRadius, fill, QPen(edge, keyboardFocus(option) ? focusWidth : 1));
    if (!on)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen mark(Colors::canvas(), box.width() / 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(mark);
    painter.setBrush(Qt::NoBrush);
    const auto at = [&box](double x, double y) {
        return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
    };
    if (option.state & QStyle::State_NoChange) {
        painter.drawLine(at(0.28, 0.5), at(0.72, 0.5));
    } else {
        QPainterPath tick;
        tick.moveTo(at(0.26, 0.52));
        tick.lineTo(at(0.43, 0.69));
        tick.lineTo(at(0.75, 0.33));
        painter.drawPath(tick);
    }
    painter.restore();
}

void paintRadioButton(const QStyleOption &option, QPainter &painter)
{
    const QRectF box = indicatorBox(option);
    const bool on = option.state & QStyle::State_On;
    // Focus is tested before the chosen state, so it decides the edge when both hold.
    const QColor edge = keyboardFocus(option) ? Colors::focusRing()
        : on                                  ? Colors::gold()
                                              : Colors::controlEdge();
    QColor fill = Colors::canvas();
    if (option.state & QStyle::State_Sunken)
        fill = withAlpha(Colors::gold(), 0.25);
    paintCapsule(painter, box, fill, QPen(edge, keyboardFocus(option) ? focusWidth : 1));
    if (!on)
        return;
    QRectF dot(0, 0, box.width() * 0.5, box.height() * 0.5);
    dot.moveCenter(box.center());
    paintCapsule(painter, dot, Colors::gold());
}

// The outline of a text field or a menu button: `controlEdge`, the focus ring while typed into.
void paintFieldFrame(const QStyleOption &option, QPainter &painter)
{
    // Focus from a click counts here as well, since a field takes typing either way; that is why
    // keyboardFocus() is not asked.
    const bool focused = option.state & QStyle::State_HasFocus;
    paintRoundedCard(painter, option.rect, boxRadius, Qt::NoBrush,
        QPen(focused ? Colors::focusRing() : Colors::controlEdge(), focused ? focusWidth : 1));
}

// A horizontal slider: a thin groove in `controlEdge`, gold up to the handle, and a round handle in `ink`
// outlined in `controlEdge` (the focus ring while the keyboard moves it).
void paintSlider(
    const QStyleOptionSlider &option, QPainter &painter, const QRectF &groove, const QRectF &handle)
{
    constexpr double grooveHeight = 4;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF line(groove.left(), groove.center().y() - grooveHeight / 2, groove.width(), grooveHeight);
    paintCapsule(painter, line, Colors::controlEdge());
    QRectF done = line;
    // setRight() leaves the left edge in place, so the gold ends at the handle's centre: a groove
    // from 0 to 200 and a handle centred at 50 give 50 gold pixels. The knob is painted last
    // because it has to cover that end.
    done.setRight(handle.center().x());
    paintCapsule(painter, done, Colors::gold());
    const double side = std::min(handle.width(), handle.height());
    QRectF knob(0, 0, side, side);
    knob.moveCenter(handle.center());
    QColor fill = Colors::ink();
    if (option.state & QStyle::State_Sunken)
        fill = fill.darker(115);
    paintCapsule(painter, knob, fill,
        QPen(keyboardFocus(option) ? Colors::focusRing() : Colors::controlEdge(),
            keyboardFocus(option) ? focusWidth : 1));
    painter.restore();
}

} // namespace

// QProxyStyle takes ownership of the Fusion style made here.
ControlStyle::ControlStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void ControlStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const bool disabled = !(option->state & State_Enabled);
    // This first switch lets through only the elements drawn below. One added to the second switch
    // needs a case here too, or Fusion draws it and the method returns before getting there.
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton:
    case PE_FrameLineEdit:
    case PE_FrameFocusRect:
        break;
    case PE_PanelButtonCommand: {
        // The frame of a drop-down picker; the pushed look of plain push buttons stays Fusion's.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // Fusion's panel is already painted, so the outline lies over its frame. `widget` may be
        // null, and then no outline is added.
        if (widget && widget->inherits("QComboBox")) {
            painter->save();
            if (disabled)
                painter->setOpacity(ActionStyle::disabledOpacity);
            paintFieldFrame(*option, *painter);
            painter->restore();
        }
        return;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }

    painter->save();
    // Multiplying keeps an opacity the caller has already set on the painter.
    if (disabled)
        painter->setOpacity(painter->opacity() * ActionStyle::disabledOpacity);
    switch (element) {
    case PE_IndicatorCheckBox:
        paintCheckBox(*option, *painter);
        break;
    case PE_IndicatorRadioButton:
        paintRadioButton(*option, *painter);
        break;
    case PE_FrameLineEdit:
        paintFieldFrame(*option, *painter);
        break;
    case PE_FrameFocusRect:
        // Only keyboard focus shows a ring; a click's focus does not.
        if (option->state & State_KeyboardFocusChange)
            paintRoundedCard(
                *painter, option->rect, boxRadius, Qt::NoBrush, QPen(Colors::focusRing(), focusWidth));
        break;
    default:
        break;
    }
    painter->restore();
}

void ControlStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    // The cast gives null unless the option really is a slider's, so the orientation may be read
    // only after that test. Vertical sliders go to Fusion.
    if (control != CC_Slider || !slider || slider->orientation != Qt::Horizontal) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    if (!(option->state & State_Enabled))
        painter->setOpacity(painter->opacity() * ActionStyle::disabledOpacity);
    // The rectangles come from the base style's layout, so the handle is drawn where the style
    // also finds it for the mouse.
    paintSlider(*slider, *painter, subControlRect(control, option, SC_SliderGroove, widget),
        subControlRect(control, option, SC_SliderHandle, widget));
    painter->restore();
}
