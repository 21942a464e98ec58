#include "model/WeddingMomentVocabulary.h"

#include <QStringList>

#include <algorithm>

namespace {

struct MomentKeywords {
    WeddingMoment moment;
    QStringList keywords; // lower case
};

// Folder and file-name keywords of each moment, in moment order.
const QList<MomentKeywords> &momentKeywords()
{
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

bool containsAny(const QString &text, const QStringList &keywords)
{
    return std::any_of(
        keywords.begin(), keywords.end(), [&](const QString &keyword) { return text.contains(keyword); });
}

} // namespace

Topic momentTopic(WeddingMoment moment)
{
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
    static const QList<WeddingMoment> none;
    return none;
}

namespace WeddingMoments {

const QList<WeddingMoment> &identificationOrder()
{
    using M = WeddingMoment;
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

std::set<Topic> namedTopics(const QString &path)
{
    const QStringList components = path.toLower().split(u'/', Qt::SkipEmptyParts);
    for (auto component = components.crbegin(); component != components.crend(); ++component) {
        QList<WeddingMoment> named;
        for (const MomentKeywords &row : momentKeywords()) {
            if (containsAny(*component, row.keywords))
                named.append(row.moment);
        }
        if (named.isEmpty())
            continue;
        for (WeddingMoment moment : identificationOrder()) {
            if (named.contains(moment))
                return { momentTopic(moment) };
        }
    }
    return {};
}

QList<WeddingMoment> confirmed(const QList<Topic> &topics)
{
    QList<WeddingMoment> result;
    if (topics.contains(Topic::backstage))
        return result;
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
