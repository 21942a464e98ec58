#pragma once

#include <QString>

// Where the program finds the network files it ships (models/ in the source tree).
namespace ModelFiles {

// The installed file `name` (under the install prefix's share/sorvani/models) when it is there,
// otherwise the one in the source tree's models folder.
QString path(const QString &name);

} // namespace ModelFiles
