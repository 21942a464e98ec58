/*
 * Turns gallery status, stars and colour into marks and writes them to disk one original at a
 * time. syncXMPInPlace fixes the photo list first; then, photo by photo, it lets Run list the
 * folders, asks syncMarks for the marks and, if there is something to write, hands them to
 * Run::sync. One Run lives for the whole loop, so its sidecar index and counts are shared between
 * photos. The rewritten list in its result is the input for withRewrittenFiles, which brings a
 * job's records up to date.
 */
#include "delivery/InPlaceXMPSync.h"

#include "delivery/ExportXMP.h"
#include "delivery/InPlaceFile.h"
#include "delivery/JPEGXMPInjector.h"
#include "delivery/XMPDescription.h"
#include "delivery/XMPIndex.h"
#include "imaging/RawPhotos.h"
#include "model/CaptureOrder.h"
#include "model/CullError.h"
#include "model/FileDescriptor.h"
#include "model/FilePath.h"
#include "model/FileSystemError.h"
#include "model/PhotoOriginals.h"
#include "model/PhotoStatus.h"
#include "model/TemporaryFiles.h"

#include <QFile>
#include <QHash>

#include <fcntl.h>

namespace Delivery {

namespace {

constexpr int warningLimit = 20;
constexpr int progressStep = 16;

// The program's own exception types carry their text as a QString and are tried first; what() is
// the fallback for other exceptions and is decoded from the local 8-bit encoding.
QString reasonOf(const std::exception &error)
{
    if (const auto *cull = dynamic_cast<const CullError *>(&error))
        return cull->message();
    if (const auto *file = dynamic_cast<const FileSystemError *>(&error))
        return file->message();
    if (const auto *xml = dynamic_cast<const ExportXMP::XMLParseError *>(&error))
        return xml->message();
    return QString::fromLocal8Bit(error.what());
}

// A folder's entries for the sidecar index, once the temporary files that ended runs left among them
// ("sv-tmp-<UUID>", older than this run) are removed: the one listing of each folder serves both.
QStringList listRemovingLeftovers(const QString &folder)
{
    QStringList names = listFolder(folder);
    const FileDescriptor opened(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that can be listed but not opened here keeps its full list: cleaning is optional,
    // the listing is not.
    if (opened.get() >= 0) {
        // A name goes from the list only when its file was removed, so the index is not built on
        // files that are gone.
        names.removeIf([&](const QString &name) {
            return TemporaryFiles::removeIfLeftover(opened.get(), name, TemporaryFiles::Pattern::folder);
        });
    }
    return names;
}

class Run {
public:
    Run(const WeddingJob &job, const InPlaceXMPOptions &options)
        : m_root(job.root.toLocalFile())
        , m_rootURL(job.root)
        , m_options(options)
        , m_index(listRemovingLeftovers)
    {
    }

    // Lists the folders of the photo's originals once each, which clears them of what ended runs left.
    // A folder that can't be listed is left to the write that needs it, which records the failure.
    void visit(const Photo &photo)
    {
        for (const OriginalFile &original : originals(photo)) {
            try {
                m_index.listFolderOf(original, m_rootURL);
            } catch (const std::exception &) {
            }
        }
    }

    void sync(const Photo &photo, const XMPSyncMarks &marks)
    {
        // RAW originals come before JPEGs, and each has its own attempt, so a failed sidecar does
        // not keep the JPEG of the same photo from being written.
        for (const OriginalFile &original : originals(photo)) {
            if (RawPhotos::isRaw(original.path))
                attempt(original, [&] { writeSidecar(original, marks); });
        }
        for (const OriginalFile &original : originals(photo)) {
            if (!RawPhotos::isJPEG(original.path))
                continue;
            if (m_options.includeJPG)
                attempt(original, [&] { rewriteJPEG(original, marks); });
            else
                ++m_result.skippedJPGCount;
        }
    }

    InPlaceXMPResult result() && { return std::move(m_result); }

private:
    QString absolute(const QString &path) const { return m_root + u'/' + path; }

    // Keeps one original's exception from ending the run. The count goes on past the warning
    // limit: 25 failures give a failedCount of 25 and 20 warnings.
    template <typename Write> void attempt(const OriginalFile &original, Write write)
    {
        try {
            write();
        } catch (const std::exception &error) {
            ++m_result.failedCount;
            if (m_result.warnings.size() < warningLimit)
                m_result.warnings.append(original.path + QStringLiteral("：") + reasonOf(error));
        }
    }

    void writeSidecar(const OriginalFile &original, const XMPSyncMarks &marks)
    {
        const std::optional<OriginalFile> existing = m_index.sidecar(original, m_rootURL, false);
        if (existing) {
            // Written back under its own name: on a case-sensitive volume a second spelling beside it
            // would make every later lookup of the stem ambiguous.
            const QString path = absolute(existing->path);
            const InPlaceFile::Original old = InPlaceFile::read(path);
            InPlaceFile::replace(
                path, old, ExportXMP::updated(old.content, marks.rating, marks.color, m_options.labelPreset));
        } else {
            // No packet exists yet, hence std::nullopt; "a/IMG_1.CR3" gets "a/IMG_1.xmp".
            InPlaceFile::create(absolute(FilePath::withoutExtension(original.path) + QStringLiteral(".xmp")),
                ExportXMP::updated(std::nullopt, marks.rating, marks.color, m_options.labelPreset));
        }
        // Reached only when the write did not throw, so an original counts as written or as
        // failed, not both.
        ++m_result.writtenRAWCount;
    }

    void rewriteJPEG(const OriginalFile &original, const XMPSyncMarks &marks)
    {
        const QString path = absolute(original.path);
        // Not const because its content is dropped below; replace still needs the identifying
        // fields, which stay.
        InPlaceFile::Original old = InPlaceFile::read(path);
        const QByteArray content
            = JPEGXMPInjector::updatedJPEGData(old.content, marks.rating, marks.color, m_options.labelPreset);
        old.content.clear(); // the old bytes are not needed any more; memory stays flat over a run
        const InPlaceFile::Written written = InPlaceFile::replace(path, old, content);
        ++m_result.writtenJPGCount;
        // The path stays relative to the root, as withRewrittenFiles compares it with the paths in
        // the job's records.
        m_result.rewritten.append(OriginalFile { original.path, written.size, written.modified });
    }

    const QString m_root;
    const QUrl m_rootURL;
    const InPlaceXMPOptions m_options;
    XMPIndex m_index;
    InPlaceXMPResult m_result;
};

} // namespace

XMPSyncMarks syncMarks(
    GalleryStatus status, int stars, std::optional<FinderColor> color, const InPlaceXMPOptions &options)
{
    XMPSyncMarks marks { std::nullopt, color };
    switch (status) {
    case GalleryStatus::review:
        // With includeReview, 0 stars and no colour this gives rating 0 and blue; the blue alone
        // then gets the photo past the caller's check for empty marks.
        if (stars > 0 || options.includeReview)
            marks.rating = stars;
        if (!color && options.includeReview)
            marks.color = FinderColor::blue;
        break;
    case GalleryStatus::exclude:
        // Stars win over the reject: an excluded photo with 3 stars gets 3 even when
        // markExcludedReject is on.
        if (stars > 0)
            marks.rating = stars;
        else if (options.markExcludedReject)
            marks.rating = -1;
        break;
    default:
        if (stars > 0)
            marks.rating = stars;
        else if (options.keepDefaultRating > 0)
            marks.rating = options.keepDefaultRating;
        break;
    }
    return marks;
}

InPlaceXMPResult syncXMPInPlace(const WeddingJob &job, const InPlaceXMPOptions &options,
    const SyncProgress &progress, const ScanServices::Propose &propose,
    const std::function<bool()> &cancelled)
{
    // Runs before any folder is touched, so an error thrown by propose leaves the disk as it was.
    const std::map<QString, Proposal> plan = job.plan ? *job.plan : propose(job);

    // Holds pointers into job.photos, which must stay unchanged during the run.
    QHash<QString, const Photo *> records;
    records.reserve(job.photos.size());
    for (const Photo &photo : job.photos)
        records.insert(photo.path, &photo);
    QList<const Photo *> photos;
    for (const QString &id : orderedIDs(job)) {
        const Photo *photo = records.value(id);
        if (photo && !photo->error)
            photos.append(photo);
    }

    const int total = int(photos.size());
    Run run(job, options);
    for (int i = 0; i < total; ++i) {
        if (cancelled && cancelled())
            break;
        const Photo &photo = *photos[i];
        // For 40 photos this reports at i = 0, 16, 32 and 39; i is the number of photos already
        // passed.
        if (i % progressStep == 0 || i + 1 == total)
            progress(i, total, FilePath::lastComponent(photo.path));
        // Comes before the check for empty marks, so folders are cleaned even for photos that get
        // nothing written.
        run.visit(photo);
        const XMPSyncMarks marks = syncMarks(
            galleryStatus(job, photo, plan), rating(job, photo.path), colorOf(job, photo.path), options);
        // Rating 0 counts as none here, while a reject (-1) goes through.
        if (marks.rating.value_or(0) == 0 && !marks.color)
            continue;
        run.sync(photo, marks);
    }
    // Also reached after a cancel and for an empty list, so the caller gets a closing report in
    // those cases too.
    progress(total, total, QStringLiteral("已完成"));
    return std::move(run).result();
}

// Works on its own copy of the job and returns it.
WeddingJob withRewrittenFiles(WeddingJob job, const QList<OriginalFile> &rewritten)
{
    QHash<QString, OriginalFile> byPath;
    for (const OriginalFile &file : rewritten)
        byPath.insert(file.path, file);
    const auto apply = [&](const QString &path, qint64 &size, double &modified) {
        const auto found = byPath.constFind(path);
        if (found == byPath.constEnd())
            return;
        size = found->size;
        modified = found->modified;
    };
    for (Photo &photo : job.photos) {
        apply(photo.path, photo.size, photo.modified);
        if (photo.rawCompanion)
            apply(photo.rawCompanion->path, photo.rawCompanion->size, photo.rawCompanion->modified);
    }
    return job;
}

} // namespace Delivery
