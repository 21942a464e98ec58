/*
 * Turns a job's rules note into display lines. The note is interpreted for the job's shooting
 * type; its actions are taken over as they are, its topic preferences are counted against the
 * photos' tags and statuses, and its remaining notes get a prefix.
 */
#include "pages/NoteResultRows.h"

#include "model/EffectiveRules.h"
#include "model/NoteInterpretation.h"
#include "model/ShootingTypeThemes.h"

#include <map>

NoteResultRows noteResultRows(const WeddingJob &job, const QHash<QString, QList<Topic>> &tagsByID,
    const QHash<QString, GalleryStatus> &statusByID)
{
    const NoteInterpretation interpretation = interpretNote(job.rules, type(job));
    NoteResultRows rows;
    rows.actions = interpretation.actions;

    const std::optional<std::map<Topic, DetailMode>> &preferences = interpretation.rules.subjectPreferences;
    if (preferences && !preferences->empty()) {
        struct Count {
            int found = 0;
            int kept = 0;
        };
        std::map<Topic, Count> counts;
        for (auto photo = tagsByID.cbegin(); photo != tagsByID.cend(); ++photo) {
            // A photo without a status entry counts as excluded, so it adds to the found count but
            // not to the kept one.
            const bool kept = statusByID.value(photo.key(), GalleryStatus::exclude) == GalleryStatus::keep;
            for (Topic topic : photo.value()) {
                if (preferences->count(topic) == 0)
                    continue;
                // The entry is created at the first match, so a topic missing from counts was
                // found on no photo. The rows below rely on that.
                Count &count = counts[topic];
                ++count.found;
                count.kept += kept ? 1 : 0;
            }
        }
        // Walking the tag list fixes the order of the rows; a preferred topic outside that list
        // gets no row. Five tagged photos with three kept give "识别 5 张 · 保留 3 张".
        for (Topic topic : Topics::tags()) {
            if (preferences->count(topic) == 0)
                continue;
            const auto counted = counts.find(topic);
            if (counted == counts.end())
                rows.topics.append(QStringLiteral("本单未识别到") + rawValue(topic));
            else
                rows.topics.append(QStringLiteral("%1 · 识别 %2 张 · 保留 %3 张")
                                       .arg(rawValue(topic))
                                       .arg(counted->second.found)
                                       .arg(counted->second.kept));
        }
    }

    for (const QString &line : interpretation.notes)
        rows.notes.append(QStringLiteral("仅作备注 · ") + line);
    return rows;
}
