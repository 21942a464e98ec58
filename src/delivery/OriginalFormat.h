#pragma once

#include <QSet>
#include <QString>

// Which files of a photo a delivery takes. The test looks at a file's extension only:
// - `exact`: the upper-cased extension equals `extensions`' one entry (an upper-case text such as
//   "CR3");
// - `formats`: the upper-cased extension is one of `extensions`;
// - `both`: every file;
// - `raw`: a camera RAW extension (imaging/RawPhotos.h);
// - `jpg`: a JPEG extension ("jpg", "jpeg", any case).
// A plain value; `passes` is pure and safe from any thread.
struct OriginalFormat {
    enum class Kind {
        exact,
        formats,
        both,
        raw,
        jpg,
    };

    Kind kind = Kind::both;
    QSet<QString> extensions; // upper-case; the payload of `exact` and `formats`

    static OriginalFormat exactly(const QString &extension) { return { Kind::exact, { extension } }; }
    static OriginalFormat anyOf(const QSet<QString> &extensions) { return { Kind::formats, extensions }; }

    // Whether the file at `path` (a path or a name) is taken.
    bool passes(const QString &path) const;

    bool operator==(const OriginalFormat &) const = default;
};
