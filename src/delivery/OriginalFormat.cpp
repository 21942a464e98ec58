/*
 * Routes a path by kind to a set lookup or a RawPhotos test.
 */
#include "delivery/OriginalFormat.h"

#include "imaging/RawPhotos.h"
#include "model/FilePath.h"

bool OriginalFormat::passes(const QString &path) const
{
    switch (kind) {
    case Kind::exact:
    case Kind::formats:
        // An empty set takes nothing; a lower-case entry never matches.
        return extensions.contains(FilePath::extension(path).toUpper());
    case Kind::both:
        return true;
    case Kind::raw:
        return RawPhotos::isRaw(path);
    case Kind::jpg:
        return RawPhotos::isJPEG(path);
    }
    return false;
}
