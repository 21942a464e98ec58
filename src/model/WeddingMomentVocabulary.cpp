/*
 * Finds which wedding moment a photo's path or topics point to, and maps moments to topics and
 * sections. A path is lower-cased and split into components, each component is compared with the
 * keyword table, and the search runs from the file name up through the folders until one component
 * names a moment. Where several moments fit, `identificationOrder` settles it, for paths and for
 * topics alike. A new moment therefore needs a keyword row, a topic, a section and a place in that
 * order.
 */
#include "model/WeddingMomentVocabulary.h"

#include <QStringList>

#include <algorithm>

namespace {

struct MomentKeywords {
    WeddingMoment moment;
    // The search is case-sensitive and runs on lower-cased text, so a keyword with a capital
    // letter would never match.
    QStringList keywords; // lower case
};

// Folder and file-name keywords of each moment, in moment order.
const QList<MomentKeywords> &momentKeywords()
{
    // The order of the rows does not decide between moments. Keywords may overlap across rows:
    // "tea-ceremony" also contains the "ceremony" of another row, and `identificationOrder` sorts
    // that out.
    static const QList<MomentKeywords> rows = {
        { WeddingMoment::preparation, { "妆造", "化妆", "晨袍", "getting-ready", "getting ready" } },
        { WeddingMoment::pickup, { "接亲", "堵门", "迎亲", "door-game" } },
        { WeddingMoment::tea, { "敬茶", "奉茶", "tea-ceremony", "tea ceremony" } },
        { WeddingMoment::entrance, { "入场", "进场", "first entrance" } },
        { WeddingMoment::vows, { "誓词", "宣誓", "vows" } },
        { WeddingMoment::rings, { "交换戒指", "戴戒指", "ring-exchange", "ring exchange" } },
        { WeddingMoment::ceremony, { "仪式", "ceremony" } },
        { WeddingMoment::banquet, { "婚宴", "晚宴", "宴会开场", "wedding banquet" } },
        { WeddingMoment::toast, { "敬酒", "举杯", "wedding-toast" } },
        { WeddingMoment::firstDance, { "首舞", "第一支舞", "first dance", "first-dance" } },
        { WeddingMoment::performance, { "表演环节", "暖场表演", "婚礼表演", "wedding-performance" } },
        { WeddingMoment::fireworks, { "烟花", "焰火", "仙女棒", "firework", "sparkler" } },
        { WeddingMoment::sendOff, { "送别", "送客", "退场", "send-off", "sendoff" } },
    };
    return rows;
}

// An empty list matches nothing, but an empty keyword would match every text, so the table must
// not hold one.
bool containsAny(const QString &text, const QStringList &keywords)
{
    return std::any_of(
        keywords.begin(), keywords.end(), [&](const QString &keyword) { return text.contains(keyword); });
}

} // namespace

Topic momentTopic(WeddingMoment moment)
{
    // Without a default case, a compiler can warn when a new moment is missing here. The return
    // after the switch serves only values outside the enumeration.
    switch (moment) {
    case WeddingMoment::preparation:
        return Topic::preparation;
    case WeddingMoment::pickup:
        return Topic::action;
    case WeddingMoment::tea:
        return Topic::tea;
    case WeddingMoment::entrance:
        return Topic::entrance;
    case WeddingMoment::vows:
        return Topic::vows;
    case WeddingMoment::rings:
        return Topic::rings;
    case WeddingMoment::ceremony:
        return Topic::ceremony;
    case WeddingMoment::banquet:
        return Topic::banquet;
    case WeddingMoment::toast:
        return Topic::toast;
    case WeddingMoment::firstDance:
        return Topic::firstDance;
    case WeddingMoment::performance:
        return Topic::performance;
    case WeddingMoment::fireworks:
        return Topic::fireworks;
    case WeddingMoment::sendOff:
        return Topic::sendOff;
    }
    return Topic::untagged;
}

const QList<WeddingMoment> &moments(WeddingSection section)
{
    using M = WeddingMoment;
    static const QList<WeddingMoment> preparation = { M::preparation, M::pickup };
    static const QList<WeddingMoment> tea = { M::tea };
    static const QList<WeddingMoment> ceremony = { M::entrance, M::vows, M::rings, M::ceremony };
    static const QList<WeddingMoment> banquet = { M::banquet, M::toast };
    static const QList<WeddingMoment> performance = { M::firstDance, M::performance };
    static const QList<WeddingMoment> fireworks = { M::fireworks };
    static const QList<WeddingMoment> sendOff = { M::sendOff };
    switch (section) {
    case WeddingSection::preparation:
        return preparation;
    case WeddingSection::tea:
        return tea;
    case WeddingSection::ceremony:
        return ceremony;
    case WeddingSection::banquet:
        return banquet;
    case WeddingSection::performance:
        return performance;
    case WeddingSection::fireworks:
        return fireworks;
    case WeddingSection::sendOff:
        return sendOff;
    }
    // The function returns a reference, so even the empty answer has to be an object that outlives
    // the call.
    static const QList<WeddingMoment> none;
    return none;
}

namespace WeddingMoments {

const QList<WeddingMoment> &identificationOrder()
{
    using M = WeddingMoment;
    // Specific moments come before the broad ones whose words they may contain, with ceremony and
    // banquet last. A folder called "ring exchange ceremony" thus counts as rings. A moment absent
    // from this list would never be found by path or by topic, since all those searches walk it.
    static const QList<WeddingMoment> order = {
        M::fireworks,
        M::tea,
        M::rings,
        M::vows,
        M::entrance,
        M::toast,
        M::firstDance,
        M::performance,
        M::sendOff,
        M::preparation,
        M::pickup,
        M::ceremony,
        M::banquet,
    };
    return order;
}

} // namespace WeddingMoments

namespace {

// Each row's keywords written in ASCII alone, in row order: the only ones an ASCII component (most
// camera file names) can hold.
const QList<MomentKeywords> &asciiKeywords()
{
    // The lambda runs once, when the static is first needed, and derives the rows from the full
    // table, so keywords are maintained in one place only.
    static const QList<MomentKeywords> rows = [] {
        QList<MomentKeywords> ascii;
        for (const MomentKeywords &row : momentKeywords()) {
            MomentKeywords kept { row.moment, {} };
            for (const QString &keyword : row.keywords) {
                if (std::all_of(keyword.begin(), keyword.end(), [](QChar c) { return c.unicode() < 0x80; }))
                    kept.keywords.append(keyword);
            }
            ascii.append(kept);
        }
        return ascii;
    }();
    return rows;
}

// The moment topic one lower-cased path component names, by identification order; none when it names
// no moment.
std::set<Topic> componentTopics(const QString &component)
{
    // A pure ASCII component cannot contain a keyword with other characters, so the shorter table
    // gives the same answer with fewer comparisons.
    const bool ascii
        = std::all_of(component.begin(), component.end(), [](QChar c) { return c.unicode() < 0x80; });
    // All matches are gathered before one is chosen, because the rows are in a different order
    // from the one that decides. For "tea-ceremony" this list holds tea and ceremony, and the loop
    // below meets tea first.
    QList<WeddingMoment> named;
    for (const MomentKeywords &row : ascii ? asciiKeywords() : momentKeywords()) {
        if (containsAny(component, row.keywords))
            named.append(row.moment);
    }
    for (WeddingMoment moment : WeddingMoments::identificationOrder()) {
        if (named.contains(moment))
            return { momentTopic(moment) };
    }
    return {};
}

// The topic the last component naming a moment gives, among components first to last - 1.
std::set<Topic> componentsTopics(const QStringList &components, qsizetype last)
{
    // Walking backwards makes the deepest component win: "day/ceremony/vows/img_1.jpg" finds
    // nothing in the file name, then stops at "vows" and never looks at "ceremony". The index is
    // signed, so the loop can end below zero, and `last` of 0 searches nothing.
    for (qsizetype i = last - 1; i >= 0; --i) {
        std::set<Topic> topics = componentTopics(components[i]);
        if (!topics.empty())
            return topics;
    }
    return {};
}

} // namespace

namespace WeddingMoments {

std::set<Topic> namedTopics(const QString &path)
{
    // Skipping empty parts keeps leading and doubled slashes from producing components.
    const QStringList components = path.toLower().split(u'/', Qt::SkipEmptyParts);
    return componentsTopics(components, components.size());
}

// Gives the same answer as the overload above, but splits the search in two: the file name each
// time, the folders once per distinct folder. The call writes to `folders`, so threads running at
// the same time must not share one hash.
std::set<Topic> namedTopics(const QString &path, QHash<QString, std::set<Topic>> &folders)
{
    const QStringList components = path.toLower().split(u'/', Qt::SkipEmptyParts);
    // `back` below needs at least one component.
    if (components.isEmpty())
        return {};
    std::set<Topic> topics = componentTopics(components.back());
    if (!topics.empty())
        return topics;
    // Built from the cleaned components, so "/A//B/x.jpg" and "a/b/y.jpg" share the key "a/b".
    const QString folder = components.mid(0, components.size() - 1).join(u'/');
    const auto known = folders.constFind(folder);
    // An empty set is stored and found like any other, so folders that name no moment are not
    // searched again either.
    if (known != folders.constEnd())
        return *known;
    // Leaves out the file name, which has already been searched and must not influence an answer
    // kept for the whole folder.
    topics = componentsTopics(components, components.size() - 1);
    folders.insert(folder, topics);
    return topics;
}

QList<WeddingMoment> confirmed(const QList<Topic> &topics)
{
    QList<WeddingMoment> result;
    if (topics.contains(Topic::backstage))
        return result;
    // Looping over the moments and not over `topics` gives the fixed order and lists a moment once
    // even if its topic is repeated.
    for (WeddingMoment moment : identificationOrder()) {
        if (topics.contains(momentTopic(moment)))
            result.append(moment);
    }
    return result;
}

std::optional<WeddingMoment> fromTags(const QList<Topic> &topics)
{
    for (WeddingMoment moment : identificationOrder()) {
        if (topics.contains(momentTopic(moment)))
            return moment;
    }
    return std::nullopt;
}

} // namespace WeddingMoments
