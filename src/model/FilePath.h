#pragma once

#include <QString>

// Path strings as photo ids and original paths use them: "/"-separated, the last component being the
// file name. One rule for every caller:
// - the extension is the text after the last "." of the last component, without the dot, and there
//   is none when that dot opens the component (".x" is a hidden file's name) or ends it ("a.");
// - a "." in a folder name is never an extension ("f.d/a" has none).
//
// Thread contract: pure functions, safe from any thread.
namespace FilePath {

// The text after the last "/" (the whole path when there is none).
QString lastComponent(const QString &path);

// The path without its last component and without the "/" before it; empty for a bare file name.
QString folder(const QString &path);

// The last component's extension as written (no case change), or empty.
QString extension(const QString &path);

// The last component without its extension ("a/IMG_1.CR3" -> "IMG_1", ".x" -> ".x", "a." -> "a.").
QString stem(const QString &path);

// The whole path without the extension of its last component ("a/b.c/IMG_1.CR3" -> "a/b.c/IMG_1").
QString withoutExtension(const QString &path);

// Whether the path names something inside the folder it is relative to: not empty, not starting with
// "/", no empty, "." or ".." component, no NUL character.
bool staysInside(const QString &path);

} // namespace FilePath
