#pragma once

#include <QByteArray>
#include <QString>

// The file steps of the delivery on local paths (the temporary name, the no-replace move and the folder
// flush it shares are in model/FileMoves.h; what it writes into a delivery goes through
// delivery/DeliveryFolder.h). A failure throws FileSystemError naming the file by its last path
// component; nothing here ever follows a symbolic link at the name it removes.
//
// Thread contract: free functions without shared state, callable from any thread.
namespace Delivery {

// A whole file's contents.
QByteArray readFile(const QString &path);

// Removes a file or a folder with everything in it, links removed and never followed; failures ignored.
void removeAll(const QString &path);

} // namespace Delivery
