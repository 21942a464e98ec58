#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// The five stars of a rating, 0 (none) to 5: where they lie, what a click on one chooses, what they say,
// and their one painter. `RatingControl` and the photo card both draw and hit-test them from here.
//
// Stars are numbered 1 to 5 from the left; `origin` is the row's top-left corner, logical pixels.
//
// Thread contract: pure functions over values; painting on the main thread.
namespace RatingStars {

constexpr int count = 5;
constexpr double starWidth = 15;
constexpr double starHeight = 19;
constexpr double spacing = 3;
constexpr double symbolSize = 12;

// The whole row.
QSizeF size();
// Star `star`'s clickable frame.
QRectF starRect(const QPointF &origin, int star);
// The star under `point`, if any.
std::optional<int> starAt(const QPointF &origin, const QPointF &point);

// What a click on `star` reports: 0 on the current rating (a second click clears it), else the star.
int choice(int rating, int star);
// "再次点击取消评级" on the current rating, else "设为 k 星".
QString toolTip(int rating, int star);
// "k 星".
QString starName(int star);
// The row's name: "已评 n 星", or "未评级" at 0.
QString name(int rating);

// Paints the row: stars up to `rating` filled in gold, the others outlined in muted. `pressedStar` is
// drawn with the action buttons' pressed look at `pressed` (0 released, 1 held down).
void paint(QPainter &painter, const QPointF &origin, int rating, int pressedStar = 0, double pressed = 0);

} // namespace RatingStars
