#pragma once

#include "model/FinderColor.h"

#include <QString>

// File-manager colour labels on delivered files. Linux has no system-wide colour label, so a file's
// colour is kept in two user extended attributes: "user.xdg.tags" holds the colour's name ("红色" ...),
// the tag some Linux file managers show, and "user.sorvani.label" holds the colour's label number in
// the Mac numbering other tools expect (red 6, orange 7, yellow 5, green 2, blue 4, purple 3, gray 1).
// Where a file system keeps no user attributes (vfat, exFAT, many network shares, tmpfs before Linux
// 6.6) there are no labels; the colour still travels in the XMP label and the delivery list.
//
// This is the one place of the program that reads or writes extended attributes.
// Thread contract: stateless; safe from any thread.
namespace FinderLabels {

// Gives the file the colour's label and reads both attributes back. Never follows a symbolic link.
// Throws CullError "无法写入文件管理器颜色标记：<file name>。请尝试导出到支持文件管理器标记的本地磁盘。"
// when setting fails or the values read back are missing or different.
void apply(FinderColor color, const QString &file);

// Whether files in the folder can hold labels: a probe attribute is set on the folder and removed
// again. False on any failure, a missing folder included; never throws.
bool supportsFinderLabels(const QString &folder);

// Copies every user extended attribute ("user." names: the labels above and other programs' tags) of
// the open file `from` onto the open file `to`, as a rewritten file takes its original's place. A file
// system without extended attributes has none to copy. Returns false with errno set when one can't be
// listed, read or set.
bool copyUserAttributes(int from, int to);

} // namespace FinderLabels
