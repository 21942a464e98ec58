#pragma once

#include "imaging/ImageType.h"

#include <QSet>
#include <QString>

#include <map>
#include <set>

class ImageSource;

// Which files are pictures, and what they really contain. The tables are immutable process-wide
// constants built on first use; every function is pure apart from reading a file, never throws and may
// be called from any thread at once. A path is a file path or a path relative to a project root; only
// its extension is used, except by recognizableContainer, which reads the file.
namespace RawPhotos {

// The extension the tables compare: FilePath::extension, lower-cased; empty when there is none.
QString pathExtension(const QString &path);

// The extensions of camera RAW files: cr2, cr3, arw, nef, raf, iiq, dng.
const QSet<QString> &extensions();

// From extension to the picture types a file of that extension may really contain.
const std::map<QString, std::set<ImageType>> &standardTypes();

bool isRaw(const QString &path);
bool accepts(const QString &path);
bool isJPEG(const QString &path);

// Whether the content of the opened source is one of the types its extension allows: a PNG named .jpg
// fails, a HEIF named .heic passes.
bool matchesStandardType(const QString &path, const ImageSource &source);

// Whether the file starts like a container the RAW decoders understand (TIFF byte order, a RAF header,
// or an ISO media "ftyp" box). False for files shorter than 12 bytes and on any I/O failure.
bool recognizableContainer(const QString &path);

} // namespace RawPhotos
