#include "pages/TabOrder.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace {

struct Stop {
    QWidget *widget;
    QRect rect; // in the root's coordinates
};

// `next` shares a line with `previous` (its middle lies in the other's height) and stands left of it.
bool leftOnSameLine(const QRect &previous, const QRect &next)
{
    return next.center().y() >= previous.top() && next.center().y() <= previous.bottom()
        && next.center().x() < previous.center().x();
}

} // namespace

void orderTabsByReading(QWidget *root)
{
    QList<Stop> stops;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(root) && !widget->focusProxy())
            stops.append({ widget, QRect(widget->mapTo(root, QPoint(0, 0)), widget->size()) });
    }
    // By the middle of each control, so that no step goes wholly up; then, line by line, leftmost first.
    std::stable_sort(stops.begin(), stops.end(),
        [](const Stop &a, const Stop &b) { return a.rect.center().y() < b.rect.center().y(); });
    for (qsizetype i = 1; i < stops.size(); ++i) {
        for (qsizetype j = i; j > 0 && leftOnSameLine(stops[j - 1].rect, stops[j].rect); --j)
            std::swap(stops[j - 1], stops[j]);
    }
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1].widget, stops[i].widget);
}
