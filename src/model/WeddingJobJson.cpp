/*
 * Saves a whole job as JSON bytes and builds one back from such bytes. Writing goes from
 * `writeJobDocument` through `toJson` to `writeJson`; reading goes from `readJobDocument` through
 * `parseJson` and a `JsonIn` to `readWeddingJob`. The two directions share no table of keys: each
 * key is spelled once in `toJson` and once in `readWeddingJob`, and the spellings must agree for a
 * value to survive the round trip. Fields that a job may lack go through `putOptional` on the way
 * out and through `optional` or `getOptional` on the way in.
 */
#include "model/WeddingJob.h"

#include "model/Json.h"

#include <QDir>

namespace {

// Sets are arrays in no particular order; a repeated element is kept once.
std::set<QString> readIdSet(const JsonIn &in)
{
    const QList<QString> ids = in.listOf<QString>();
    // The set sorts what it takes in, so the array's order is lost: ["b", "a", "b"] becomes {"a",
    // "b"}.
    return std::set<QString>(ids.cbegin(), ids.cend());
}

// The source folder must be a local folder: a file URL with an absolute path.
QUrl readFolderUrl(const JsonIn &in)
{
    const QUrl url = in.as<QUrl>();
    // The first test turns away other schemes, such as an https address; the second turns away a
    // file URL with a relative path, such as file:photos. Both look only at the text of the
    // address, so a folder that has since been moved or unplugged still passes.
    if (!url.isLocalFile() || !QDir::isAbsolutePath(url.toLocalFile()))
        in.fail(QStringLiteral("“%1”不是本机文件夹的地址。"), url.toString());
    return url;
}

} // namespace

// Values that every job has are written first, in one literal, and the optional ones are then
// added one by one. A field added to the job must be given a key here and the same key in
// `readWeddingJob`.
nlohmann::json toJson(const WeddingJob &job)
{
    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    // The object sorts its keys, so the order of the entries here and of the calls below has no
    // effect on the document.
    nlohmann::json out = {
        { "id", toJson(job.id) },
        { "root", toJson(job.root) },
        { "recursive", job.recursive },
        { "inputs", toJson(job.inputs) },
        { "photos", toJson(job.photos) },
        { "groups", toJson(job.groups) },
        { "finished", job.finished },
        { "rules", toJson(job.rules) },
        { "decisions", toJson(job.decisions) },
        { "cloudNotes", toJson(job.cloudNotes) },
    };
    putOptional(out, "plan", job.plan);
    putOptional(out, "manualReplacements", job.manualReplacements);
    putOptional(out, "explicitSwaps", job.explicitSwaps);
    putOptional(out, "rescreenChanges", job.rescreenChanges);
    putOptional(out, "momentAnchors", job.momentAnchors);
    // This field and `starredIDs` are read back through `readIdSet`, unlike the optional lists
    // around them, whose order and repeats are kept.
    putOptional(out, "deferredReviews", job.deferredReviews);
    putOptional(out, "stillOverrides", job.stillOverrides);
    putOptional(out, "manualTopics", job.manualTopics);
    putOptional(out, "suggestedTopics", job.suggestedTopics);
    putOptional(out, "lastDelivery", job.lastDelivery);
    putOptional(out, "starredIDs", job.starredIDs);
    putOptional(out, "shootingType", job.shootingType);
    putOptional(out, "typeSuggestion", job.typeSuggestion);
    putOptional(out, "queueFailure", job.queueFailure);
    putOptional(out, "folderImport", job.folderImport);
    putOptional(out, "finderColors", job.finderColors);
    putOptional(out, "ratings", job.ratings);
    putOptional(out, "renamedStems", job.renamedStems);
    putOptional(out, "projectTitle", job.projectTitle);
    putOptional(out, "lookFolders", job.lookFolders);
    putOptional(out, "peopleGroups", job.peopleGroups);
    putOptional(out, "groupPortraitOverrides", job.groupPortraitOverrides);
    putOptional(out, "manualGroupEdits", job.manualGroupEdits);
    putOptional(out, "priorityFaceReferences", job.priorityFaceReferences);
    return out;
}

// Takes the job apart key by key, handing nested values to the reader of their own type. Required
// keys use `get` or `at`, optional ones `getOptional` or `optional`; moving a field from the
// second kind to the first would put demands on documents already saved without it.
WeddingJob readWeddingJob(const JsonIn &in)
{
    // Designated initializers must follow the order in which the struct declares its members,
    // which is why `cloudNotes` stands between optional fields here but not in `toJson`. They are
    // also evaluated in that order, so the root folder is checked before the photo lists are read.
    // A member left out of this list still compiles and just takes its default value.
    return WeddingJob {
        .id = in.get<QUuid>("id"),
        .root = readFolderUrl(in.at("root")),
        .recursive = in.get<bool>("recursive"),
        .inputs = in.at("inputs").list(readInputPhoto),
        .photos = in.at("photos").list(readPhoto),
        .groups = in.at("groups").list(readPhotoGroup),
        .finished = in.get<bool>("finished"),
        .rules = readRules(in.at("rules")),
        .decisions = in.get<std::map<QString, ManualChoice>>("decisions"),
        .plan = in.optional("plan", [](const JsonIn &map) { return map.objectMap(readProposal); }),
        .manualReplacements = in.getOptional<std::map<QString, QString>>("manualReplacements"),
        .explicitSwaps
        = in.optional("explicitSwaps", [](const JsonIn &list) { return list.list(readExplicitSwap); }),
        .rescreenChanges
        = in.optional("rescreenChanges", [](const JsonIn &list) { return list.list(readSelectionChange); }),
        .momentAnchors
        = in.optional("momentAnchors", [](const JsonIn &list) { return list.list(readMomentAnchor); }),
        .deferredReviews = in.optional("deferredReviews", readIdSet),
        .stillOverrides = in.getOptional<std::map<QString, bool>>("stillOverrides"),
        .cloudNotes = in.get<std::map<QUuid, QString>>("cloudNotes"),
        .manualTopics = in.getOptional<std::map<QString, QList<Topic>>>("manualTopics"),
        .suggestedTopics = in.getOptional<std::map<QString, QList<Topic>>>("suggestedTopics"),
        .lastDelivery = in.getOptional<QUrl>("lastDelivery"),
        .starredIDs = in.optional("starredIDs", readIdSet),
        .shootingType = in.getOptional<ShootingType>("shootingType"),
        .typeSuggestion = in.optional("typeSuggestion", readTypeSuggestion),
        .queueFailure = in.getOptional<QString>("queueFailure"),
        .folderImport = in.getOptional<bool>("folderImport"),
        .finderColors = in.getOptional<std::map<QString, FinderColor>>("finderColors"),
        .ratings = in.getOptional<std::map<QString, int>>("ratings"),
        .renamedStems = in.getOptional<std::map<QString, QString>>("renamedStems"),
        .projectTitle = in.getOptional<QString>("projectTitle"),
        .lookFolders = in.getOptional<QList<QString>>("lookFolders"),
        .peopleGroups
        = in.optional("peopleGroups", [](const JsonIn &list) { return list.list(readPeopleGroup); }),
        .groupPortraitOverrides = in.getOptional<std::map<QUuid, int>>("groupPortraitOverrides"),
        .manualGroupEdits = in.getOptional<bool>("manualGroupEdits"),
        .priorityFaceReferences = in.optional("priorityFaceReferences",
            [](const JsonIn &list) { return list.list(readPriorityFaceReference); }),
    };
}

QByteArray writeJobDocument(const WeddingJob &job)
{
    return writeJson(toJson(job));
}

WeddingJob readJobDocument(const QByteArray &data)
{
    const nlohmann::json document = parseJson(data);
    return readWeddingJob(JsonIn(document));
}
