#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

// The window's symbols: small line drawings of our own, bundled with the program as white images
// (drawn by tools/make-symbols.cpp) and tinted where they are shown. Views name them by the symbol
// names of the design ("chevron.left", "bolt.fill", ...).
//
// Thread contract: main thread (pixmaps).
namespace Symbols {

// Every bundled symbol's name.
const QList<QString> &names();

// The symbol in `color`, `size` logical pixels square, drawn for `devicePixelRatio`; a null pixmap for
// a name that is not bundled.
QPixmap pixmap(const QString &name, int size, const QColor &color, qreal devicePixelRatio = 1);

// The symbol in `color`, for buttons and menus.
QIcon icon(const QString &name, const QColor &color);

} // namespace Symbols
