/*
 * Finds the RAW file and the JPEG that come from one shot and merges them into the JPEG's entry,
 * with the RAW as its companion. pair() groups files by key, first within a folder and then across
 * sibling format folders, and lets sameShot() compare the metadata that capture() read. Files
 * matched in the strict pass take no part in the folder pass.
 */
#include "imaging/Pairing.h"

#include "imaging/ImageProperties.h"
#include "imaging/RawPhotos.h"
#include "model/FilePath.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <map>
#include <vector>

namespace RawPhotos {

namespace {

// The strict key joins folder and lower-cased stem, so "trip/IMG_1" and "trip/img_1" meet. The
// folder key drops the format folder, so a RAW in "trip/RAW" and a JPEG in "trip/JPG" both get
// "trip/img_1".
QString groupKey(const InputPhoto &file, PairingPass pass)
{
    const QString folder = FilePath::folder(file.path);
    const QString stem = FilePath::stem(file.path).toLower();
    if (pass == PairingPass::strict)
        return folder + u'/' + stem;
    const QString folderName = FilePath::lastComponent(folder).toLower();
    const bool formatFolder
        = isRaw(file.path) ? folderName == u"raw" : folderName == u"jpg" || folderName == u"jpeg";
    // The full path makes this a group of one, which pair() skips.
    if (!formatFolder)
        return QStringLiteral("\u241F") + file.path; // a key of its own
    return FilePath::folder(folder) + u'/' + stem;
}

struct Parts {
    QString date, subseconds;
};

Parts split(const QString &timestamp)
{
    // Cuts at the first bar, which capture() puts into every timestamp, even when date and
    // subseconds are both missing.
    const qsizetype bar = timestamp.indexOf(u'|');
    return { timestamp.left(bar), timestamp.mid(bar + 1) };
}

// An empty value means unknown and is no evidence against a match.
bool bothSetAndDiffer(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty() && a != b;
}

} // namespace

Capture capture(const QString &file)
{
    const std::optional<ImageProperties> properties = readImageProperties(file);
    if (!properties)
        return { QString(), QString(), QStringLiteral("|"), false };
    Capture c;
    c.camera = textOf(properties->tiff.model).value_or(QString()).trimmed().toLower();
    c.serial = textOf(properties->exif.bodySerialNumber).value_or(QString());
    c.timestamp = textOf(properties->exif.dateTimeOriginal).value_or(QString()) + u'|'
        + textOf(properties->exif.subsecTimeOriginal).value_or(QString());
    c.recognized = properties->pixelWidth.has_value();
    return c;
}

bool sameShot(const Capture &raw, const Capture &jpeg, PairingPass pass)
{
    // Only the JPEG is tested here; pair() checks the RAW's container itself.
    if (!jpeg.recognized)
        return false;
    if (bothSetAndDiffer(raw.camera, jpeg.camera) || bothSetAndDiffer(raw.serial, jpeg.serial))
        return false;
    const Parts r = split(raw.timestamp), j = split(jpeg.timestamp);
    const bool subsecondsDiffer = bothSetAndDiffer(r.subseconds, j.subseconds);
    if (pass == PairingPass::strict) {
        if (bothSetAndDiffer(r.date, j.date))
            return false;
        // Subseconds count only between equal, known dates: "25" against "31" then refuses the
        // pair, while "25" against nothing lets it pass.
        return !(!r.date.isEmpty() && r.date == j.date && subsecondsDiffer);
    }
    // Files from different folders need positive proof: camera and date must both be present and
    // equal, where the strict pass accepts missing values.
    return !raw.camera.isEmpty() && raw.camera == jpeg.camera && !r.date.isEmpty() && r.date == j.date
        && !subsecondsDiffer;
}

QList<InputPhoto> pair(const QList<InputPhoto> &files, const QString &root)
{
    // Without a RAW there is nothing to pair, so the list goes back unchanged and no metadata is
    // read.
    if (std::none_of(files.begin(), files.end(), [](const InputPhoto &f) { return isRaw(f.path); }))
        return files;

    const QDir rootDir(root);
    QHash<QString, Capture> captures;
    const auto captureOf = [&](const QString &path) -> const Capture & {
        auto it = captures.find(path);
        if (it == captures.end())
            it = captures.insert(path, capture(rootDir.filePath(path)));
        return *it;
    };

    QHash<QString, OriginalFile> companions;
    QSet<QString> consumed;
    for (const PairingPass pass : { PairingPass::strict, PairingPass::folder }) {
        // Groups by key, in order of first appearance; members in input order.
        std::map<QString, std::vector<const InputPhoto *>> groups;
        for (const InputPhoto &file : files) {
            if ((isRaw(file.path) || isJPEG(file.path)) && !consumed.contains(file.path)
                && !companions.contains(file.path))
                groups[groupKey(file, pass)].push_back(&file);
        }
        for (const auto &[key, members] : groups) {
            // With three or more files under one key it is unclear which belong together, so none
            // is paired in this pass.
            if (members.size() != 2)
                continue;
            const auto rawIt
                = std::find_if(members.begin(), members.end(), [](auto *f) { return isRaw(f->path); });
            const auto jpegIt
                = std::find_if(members.begin(), members.end(), [](auto *f) { return isJPEG(f->path); });
            // A group of two may also hold two RAW files or two JPEGs.
            if (rawIt == members.end() || jpegIt == members.end())
                continue;
            const InputPhoto &raw = **rawIt, &jpeg = **jpegIt;
            if (!captureOf(jpeg.path).recognized || !recognizableContainer(rootDir.filePath(raw.path)))
                continue;
            if (!sameShot(captureOf(raw.path), captureOf(jpeg.path), pass))
                continue;
            // Recording both paths keeps the pair out of the next pass; the RAW's path also drops
            // its own entry from the result.
            companions.insert(jpeg.path, OriginalFile { raw.path, raw.size, raw.modified });
            consumed.insert(raw.path);
        }
    }

    QList<InputPhoto> result;
    result.reserve(files.size() - consumed.size());
    for (const InputPhoto &file : files) {
        if (consumed.contains(file.path))
            continue;
        InputPhoto kept = file;
        const auto companion = companions.find(file.path);
        // An unmatched file has its companion cleared, whatever the input held.
        kept.rawCompanion = companion == companions.end() ? std::nullopt : std::optional(*companion);
        result.append(kept);
    }
    return result;
}

} // namespace RawPhotos
