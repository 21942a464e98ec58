#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// The small symbols of the interface, drawn as vector shapes by name ("checkmark.circle.fill", "trash",
// ...): the desktop's icon themes have no dependable set of them. A symbol fills a square and is painted
// in one colour; its cut-outs show what lies below.
//
// Thread contract: main thread (they paint on widgets).
namespace Symbols {

// Whether the name is one of the symbols drawn here.
bool known(const QString &name);
// Every symbol drawn here, by name.
QStringList names();

// Paints the symbol as large as fits in `box`, centred, in `color`. An unknown name paints nothing.
void paint(QPainter &painter, const QString &name, const QRectF &box, const QColor &color);

// The symbol as an icon of `pixels` × `pixels` logical pixels, sharp on high-density screens.
QIcon icon(const QString &name, const QColor &color, int pixels);

} // namespace Symbols
