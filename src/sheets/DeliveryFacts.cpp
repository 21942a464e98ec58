/*
 * Computes what the delivery dialog shows and hands over, and words its texts. `deliveryFacts`
 * first lists the available choices, then settles the effective selection, the matching photos and
 * their files, and last the whole-scope flags that decide the notice, the cap and whether explicit
 * ids are passed on. Later steps read fields set by earlier ones, so the order matters. Nothing is
 * kept between calls.
 */
#include "sheets/DeliveryFacts.h"

#include "imaging/RawPhotos.h"
#include "model/EffectiveRules.h"
#include "model/FilePath.h"
#include "model/PhotoOriginals.h"
#include "workspace/Desk.h"

#include <algorithm>
#include <set>

DeliveryOptions DeliveryOptions::initial(const DeliveryExportRequest &request, XMPLabelPreset preset)
{
    DeliveryOptions options;
    options.exportScope = request.scope;
    options.preserveOtherFilters = !request.selection.has_value();
    options.labelPreset = preset;
    return options;
}

namespace {

QString upperExtension(const QString &path)
{
    return FilePath::extension(path).toUpper();
}

// The originals of the photo that the scope's formats take (all of them without formats).
QList<OriginalFile> chosenOriginals(const Photo &photo, const QSet<QString> &formats)
{
    QList<OriginalFile> files = originals(photo);
    if (!formats.isEmpty())
        files.removeIf(
            [&](const OriginalFile &file) { return !formats.contains(upperExtension(file.path)); });
    return files;
}

// Formats are left out on purpose of this test: every kept photo with formats {ARW} is still the
// whole kept scope, but the caller then does not count it as a full delivery.
bool isWholeKeptScope(const ExportScope &scope)
{
    return scope.status == GalleryStatus::keep && scope.rating.kind == ExportRating::Kind::any && !scope.color
        && !scope.burstsOnly && !scope.similarOnly && scope.topics.empty();
}

void addAvailable(const Desk &desk, DeliveryFacts &facts)
{
    // The sets drop duplicates and sort, so the lists built from them need no further step.
    std::set<QString> formats;
    std::set<Topic> topics;
    for (const Photo &photo : desk.photos()) {
        if (photo.error)
            continue;
        for (const OriginalFile &file : originals(photo)) {
            if (const QString extension = upperExtension(file.path); !extension.isEmpty())
                formats.insert(extension);
        }
        // `value` gives an empty list for a photo without an entry, so photos never tagged and
        // photos with no tags both count as untagged.
        const QList<Topic> tags = desk.tagsByID.value(photo.path);
        if (tags.isEmpty())
            topics.insert(Topic::untagged);
        topics.insert(tags.cbegin(), tags.cend());
    }
    // Plain string order: code points, as the upper-cased extensions are ASCII.
    facts.availableFormats = QStringList(formats.cbegin(), formats.cend());
    facts.availableTopics = QList<Topic>(topics.cbegin(), topics.cend());
}

} // namespace

DeliveryFacts deliveryFacts(
    const Desk &desk, const DeliveryExportRequest &request, const DeliveryOptions &options)
{
    const ExportScope &scope = options.exportScope;
    DeliveryFacts facts;
    addAvailable(desk, facts);

    // Starts from the filters now set in the workbench and lifts those the sheet offers itself, so
    // they do not restrict the delivery twice.
    Desk::GalleryFilterKey others = desk.galleryKey();
    others.topic.reset();
    others.format.reset();
    others.color.reset();
    others.stars = 0;
    const QList<QString> passing = desk.galleryResults(others, desk.orderedPhotoIDs, false).matches;
    facts.otherFilterIDs = QSet<QString>(passing.cbegin(), passing.cend());
    facts.narrowedByOtherFilters = facts.otherFilterIDs.size() < desk.photos().size();
    // A grid selection wins even when it is empty, since only its presence is tested. Filters that
    // pass all photos set no selection, which keeps `wholeKeptScope` possible below.
    if (request.selection)
        facts.effectiveSelection = request.selection;
    else if (options.preserveOtherFilters && facts.narrowedByOtherFilters)
        facts.effectiveSelection = facts.otherFilterIDs;

    facts.matchingPhotos = desk.exportPhotos(scope, facts.effectiveSelection);
    QSet<QString> matchingIDs;
    for (const Photo &photo : std::as_const(facts.matchingPhotos)) {
        matchingIDs.insert(photo.path);
        const QList<OriginalFile> files = chosenOriginals(photo, scope.formats);
        // A photo with a JPG and an ARW original adds 2 files without formats and 1 with {ARW}.
        facts.originalFileCount += int(files.size());
        facts.hasRAWOriginal = facts.hasRAWOriginal
            || std::any_of(files.cbegin(), files.cend(),
                [](const OriginalFile &file) { return RawPhotos::isRaw(file.path); });
    }
    facts.wholeKeptScope = !facts.effectiveSelection && isWholeKeptScope(scope);
    facts.fullDelivery = facts.wholeKeptScope && scope.formats.isEmpty();

    const std::optional<WeddingJob> &job = desk.job();
    // The test for a job comes first because `*job` must not be read without one.
    facts.showsMoments = job && type(*job) == ShootingType::wedding;
    if (facts.showsMoments) {
        for (const MomentCoverage &coverage : desk.moments())
            facts.momentRows.append(
                { coverage.moment, int(coverage.count(matchingIDs)), coverage.requested });
    }
    if (job && facts.wholeKeptScope)
        facts.countNotice = effectiveRules(*job).countNotice(desk.count(GalleryStatus::keep));
    if (job && job->rescreenChanges)
        facts.changeCount = int(job->rescreenChanges->size());
    // The cap holds back only the whole kept scope; a narrower one needs just one file.
    facts.canExport = facts.originalFileCount > 0 && !(facts.wholeKeptScope && desk.overCap());

    DeliveryChoices &choices = facts.choices;
    // The ids are set only for a narrowed delivery; for the whole kept scope the field keeps its
    // default.
    if (!facts.wholeKeptScope)
        choices.specificIDs = matchingIDs;
    choices.format = scope.formats.isEmpty() ? OriginalFormat {} : OriginalFormat::anyOf(scope.formats);
    // Masked here as well because the sheet clears its option only after these facts are computed.
    choices.copyExistingXMP = options.copyExistingXMP && facts.hasRAWOriginal;
    choices.writeRatings = options.writeRatings;
    choices.labelPreset = options.labelPreset;
    choices.keepDefaultRating = options.keepDefaultOneStar ? 1 : 0;
    choices.verifyHashes = options.verifyHashes;
    return facts;
}

namespace DeliveryTexts {

QString countLine(int photos, int files)
{
    return QStringLiteral("%1 张照片 · %2 个原片文件").arg(photos).arg(files);
}

QString selectionLine(int selected)
{
    return QStringLiteral("范围限定为手动选中的 %1 张").arg(selected);
}

QString changesButton(int changes)
{
    return QStringLiteral("核对重筛变化 · %1 张").arg(changes);
}

QString momentMenuTitle(const QList<DeliveryMomentRow> &rows)
{
    const auto covered = std::count_if(
        rows.cbegin(), rows.cend(), [](const DeliveryMomentRow &row) { return row.count > 0; });
    return QStringLiteral("本次导出环节 · %1 项").arg(covered);
}

QString momentRowText(const DeliveryMomentRow &row, bool fullDelivery)
{
    QString text = rawValue(row.moment) + QStringLiteral(" · 本次 %1 张").arg(row.count);
    // A requested count of 0 means no minimum, so no target is added.
    if (fullDelivery && row.requested > 0)
        text += QStringLiteral(" · 目标至少 %1 张").arg(row.requested);
    return text;
}

std::optional<QString> shortfallText(const QList<DeliveryMomentRow> &rows, bool fullDelivery)
{
    // Rows of 3 for 5, 4 for 4 and 0 for 2 give 2 shortfalls. Meeting the minimum exactly is
    // enough, and a row that requests 0 cannot fall short.
    const auto shortfalls = std::count_if(
        rows.cbegin(), rows.cend(), [](const DeliveryMomentRow &row) { return row.count < row.requested; });
    if (!fullDelivery || shortfalls == 0)
        return std::nullopt;
    return QStringLiteral("%1 项低于最低张数").arg(shortfalls);
}

} // namespace DeliveryTexts
