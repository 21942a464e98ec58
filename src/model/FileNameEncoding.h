#pragma once

#include <QString>

// File names that are not valid UTF-8: a name in GBK from an old archive, a stray 0xFF byte. Paths are
// text here, and such a name reaches the program with each byte that can't be decoded as U+FFFD. That
// text names no file on disk, or, worse, a different file whose name really holds U+FFFD. Such a file is
// listed like any other but never read: it is reported with a text of its own, so that the photographer
// knows the photo itself is fine and what to do about it.
//
// Thread contract: reads folder listings only; any thread.
namespace FileNameEncoding {

// What a photo or a source with such a name is told.
QString undecodableText();

// Whether `path` (absolute, or relative to the working folder) stands for a file or folder whose name on
// disk, or the name of a folder on its way, is not valid UTF-8. Each component holding U+FFFD is looked
// up among the names of its folder as they are on disk: a name that is not valid UTF-8 and decodes to
// the component makes the answer true, even when a file really named with U+FFFD is there as well (the
// path stands for both, so neither is taken for the other). False at no cost for a path without U+FFFD,
// and false for a path that names nothing.
bool undecodable(const QString &path);

} // namespace FileNameEncoding
