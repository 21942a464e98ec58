#include "shell/Scrolling.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace {

// Hands a mostly vertical wheel step over the area's viewport (or any child under the pointer that lets
// it through) to its horizontal bar, turned across.
class SidewaysWheel : public QObject {
public:
    explicit SidewaysWheel(QAbstractScrollArea &area)
        : QObject(&area)
        , m_area(area)
    {
        area.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        const auto &wheel = static_cast<const QWheelEvent &>(*event);
        const QPoint angle = wheel.angleDelta();
        if (std::abs(angle.y()) <= std::abs(angle.x()))
            return false;
        QWheelEvent across(wheel.position(), wheel.globalPosition(), QPoint(wheel.pixelDelta().y(), 0),
            QPoint(angle.y(), 0), wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted(),
            wheel.source(), wheel.pointingDevice());
        QCoreApplication::sendEvent(m_area.horizontalScrollBar(), &across);
        return true;
    }

private:
    QAbstractScrollArea &m_area;
};

} // namespace

void showGroundThrough(QAbstractScrollArea &area)
{
    area.setFrameShape(QFrame::NoFrame);
    area.setAutoFillBackground(false);
    area.viewport()->setAutoFillBackground(false);
    // A scroll area fills the widget it is given; the widget lies on the same ground.
    if (auto *scroller = qobject_cast<QScrollArea *>(&area); scroller && scroller->widget())
        scroller->widget()->setAutoFillBackground(false);
}

QScrollArea *verticalScroller(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(content);
    showGroundThrough(*area);
    return area;
}

QScrollArea *sidewaysScroller(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    showGroundThrough(*area);
    new SidewaysWheel(*area);
    return area;
}
