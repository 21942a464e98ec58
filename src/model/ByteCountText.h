#pragma once

#include <QString>
#include <QtGlobal>

// A byte count as file sizes are shown to the photographer, in decimal units (1 KB = 1000 bytes):
// "1 byte", "999 bytes", "824 KB", "1.5 MB", "1.23 GB", "Zero KB" for 0. Kilobytes are whole, megabytes
// carry one decimal and larger units two; trailing zeros are dropped ("2 MB"), and a value that rounds
// up to 1000 moves to the next unit ("1 MB" for 999,999 bytes). Pure; any thread.
QString byteCountText(qint64 bytes);
