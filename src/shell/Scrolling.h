#pragma once

class QAbstractScrollArea;
class QScrollArea;
class QWidget;

// Scrolling views that lie on the window's own ground (the canvas, a panel, a card): they draw no frame
// and no background of their own, so what is behind them shows through.

// Makes a scroll area or an item view show the ground behind it: no frame, and neither the view, its
// viewport nor (for a scroll area) the scrolled widget fills a background.
void showGroundThrough(QAbstractScrollArea &area);

// A vertically scrolling area over `content`, as wide as the area (no horizontal scrolling), the ground
// showing through; the vertical bar shows when the content is taller than the area.
QScrollArea *verticalScroller(QWidget *content);

// A row that scrolls sideways over `content` without scroll indicators, the ground showing through. A
// mouse has only a vertical wheel: a vertical step over the row scrolls it sideways by the same distance
// (down to the right); a sideways swipe scrolls it as usual.
QScrollArea *sidewaysScroller(QWidget *content);
