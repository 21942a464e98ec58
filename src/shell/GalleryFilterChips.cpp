/*
 * Turns the filters in force on a `Desk` into chips that can each undo their filter. The filters
 * are tested one after another, and the order of the tests is the order of the chips. Each chip
 * pairs a title read now with a closure that clears the filter later.
 */
#include "shell/GalleryFilterChips.h"

#include "model/FilePath.h"
#include "workspace/Desk.h"

#include <QPointer>

namespace {

// Without a job or a filtered id the search is skipped, and a job without people groups is
// searched as an empty list; either way the result stays empty unless unassigned people are shown.
std::optional<QString> personTitle(const Desk &desk)
{
    std::optional<QString> title;
    if (desk.job() && desk.personFilter()) {
        for (const PeopleGroup &group : desk.job()->peopleGroups.value_or(QList<PeopleGroup>())) {
            if (group.id == *desk.personFilter()) {
                title = group.name;
                break;
            }
        }
    }
    // Comes after the search so that it overrides a group name found there.
    if (desk.unassignedPeople())
        title = QStringLiteral("人物待确认");
    return title;
}

} // namespace

QList<GalleryFilterChip> galleryFilterChips(Desk &desk)
{
    // A chip can outlive the desk, so its closure checks this guarded pointer before calling
    // `clear`.
    const QPointer<Desk> target(&desk);
    QList<GalleryFilterChip> chips;
    const auto add = [&](const char *id, const QString &title, std::function<void(Desk &)> clear) {
        chips.append({ QString::fromLatin1(id), title, [target, clear = std::move(clear)] {
                          if (target)
                              clear(*target);
                      } });
    };

    if (desk.topic())
        add("topic", rawValue(*desk.topic()), [](Desk &d) { d.setTopic(std::nullopt); });
    if (desk.frameDirection())
        add("direction", rawValue(*desk.frameDirection()),
            [](Desk &d) { d.setFrameDirection(std::nullopt); });
    if (desk.frameRatio())
        add("ratio", rawValue(*desk.frameRatio()), [](Desk &d) { d.setFrameRatio(std::nullopt); });
    if (desk.imageColor())
        add("imageColor", rawValue(*desk.imageColor()), [](Desk &d) { d.setImageColor(std::nullopt); });
    if (desk.fileFormatFilter())
        add("format", *desk.fileFormatFilter(), [](Desk &d) { d.setFileFormatFilter(std::nullopt); });
    if (desk.issueFilter())
        add("issue", displayName(*desk.issueFilter()), [](Desk &d) { d.setIssueFilter(std::nullopt); });
    if (desk.colorFilter())
        add("label", rawValue(*desk.colorFilter()), [](Desk &d) { d.setColorFilter(std::nullopt); });
    // A rating of 0 is the cleared value: 0 gives no chip, 3 gives "3 星及以上".
    if (desk.minimumRating() >= 1)
        add("rating", QString::number(desk.minimumRating()) + QStringLiteral(" 星及以上"),
            [](Desk &d) { d.setMinimumRating(0); });
    if (desk.lookFilter())
        add("look", FilePath::lastComponent(*desk.lookFilter()),
            [](Desk &d) { d.setLookFilter(std::nullopt); });
    if (const std::optional<QString> person = personTitle(desk)) {
        add("person", *person, [](Desk &d) {
            // Both are cleared because either one alone can produce this chip.
            d.setPersonFilter(std::nullopt);
            d.setUnassignedPeople(false);
        });
    }
    if (desk.coverageIDs())
        add("coverage", QStringLiteral("限定照片范围"), [](Desk &d) { d.setCoverageIDs(std::nullopt); });
    if (!desk.query().isEmpty())
        add("search", desk.query(), [](Desk &d) { d.setQuery(QString()); });
    return chips;
}
