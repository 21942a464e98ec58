#include "shell/Scrolling.h"

#include <QScrollArea>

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
