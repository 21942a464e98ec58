/*
 * Text is turned into topics by two independent routes. A classifier label is compared exactly
 * with label sets and short lists, some of which ask for a higher confidence, and the shooting
 * type plays no part. A photo path is searched for the keywords of its shooting type, and no
 * confidence is involved. Both routes collect into a set, so a topic reached twice appears once
 * and an empty set means that nothing was recognised.
 */
#include "model/ShootingTypeTopics.h"

#include "model/FilePath.h"
#include "model/GenreRecognition.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

// One topic and the words that name it; any single word is enough. A keyword containing a capital
// letter could never match, because namedSubjects lower-cases the path before searching it.
struct SubjectKeywords {
    Topic topic;
    QStringList keywords; // lower case
};

using Rows = QList<SubjectKeywords>;

// The static tables all stand before the switch, so the first call builds every one of them,
// whichever type it asks for. Later calls only pick a reference.
const Rows &subjectKeywords(ShootingType type)
{
    static const Rows wedding = {
        { Topic::backstage,
            { "幕后", "花絮", "摄影师工作照", "团队工作照", "behind-the-scenes", "backstage" } },
        { Topic::closeInteraction, { "拥吻", "亲吻", "相拥", "first-kiss" } },
        { Topic::candid, { "自然抓拍", "纪实抓拍", "笑眯眼", "candid" } },
    };
    static const Rows weddingPortrait = {
        { Topic::outfit, { "造型", "服装", "look-" } },
        { Topic::gown, { "裙摆", "礼服细节", "婚纱细节" } },
        { Topic::veil, { "头纱", "veil" } },
        { Topic::closeInteraction, { "双人互动", "相视", "拥吻" } },
    };
    static const Rows portrait = {
        { Topic::outfit, { "造型", "服装", "look-" } },
    };
    static const Rows familyAndChild = {
        { Topic::parentChild, { "亲子合影", "全家福" } },
        { Topic::play, { "玩耍", "游戏", "playtime" } },
        { Topic::candid, { "自然抓拍", "抓拍", "candid" } },
    };
    static const Rows event = {
        { Topic::registration, { "签到", "check-in" } },
        { Topic::award, { "颁奖", "领奖", "award" } },
        { Topic::audience, { "观众", "掌声", "audience" } },
        { Topic::backstage, { "幕后", "花絮", "backstage" } },
    };
    static const Rows commerce = {
        { Topic::productTexture, { "材质", "纹理", "做工", "texture" } },
        { Topic::productLabel, { "标签", "铭牌", "商品标识", "product-label" } },
        { Topic::productSet, { "套装", "配件", "kit-parts" } },
    };
    // Rows are tested independently, so one path can yield several topics: "dog-takeoff" gives
    // both dog and motion. The cat row uses longer words rather than a bare "猫", which would also
    // match inside "猫头鹰", the owl of the bird row.
    static const Rows animal = {
        { Topic::bird,
            { "打鸟", "拍鸟", "飞鸟", "观鸟", "鸟类", "翠鸟", "白鹭", "猛禽", "猫头鹰", "飞版", "bird",
                "eagle", "owl", "hawk", "heron", "kingfisher" } },
        { Topic::dog, { "小狗", "狗狗", "犬", "柯基", "金毛", "柴犬", "边牧", "dog", "puppy" } },
        { Topic::cat, { "小猫", "猫咪", "布偶", "英短", "美短", "橘猫", "cat", "kitten" } },
        { Topic::pet, { "宠物", "萌宠", "毛孩子", "pet" } },
        { Topic::wildlife, { "野生动物", "生态", "动物园", "wildlife", "safari" } },
        { Topic::motion, { "起飞", "降落", "振翅", "展翅", "捕鱼", "奔跑", "跃起", "takeoff", "flight" } },
    };
    // For types that share this empty table, a path never yields a topic.
    static const Rows none;

    switch (type) {
    case ShootingType::wedding:
        return wedding;
    case ShootingType::weddingPortrait:
        return weddingPortrait;
    case ShootingType::portrait:
        return portrait;
    case ShootingType::family:
    case ShootingType::child:
        return familyAndChild;
    case ShootingType::event:
        return event;
    case ShootingType::commerce:
        return commerce;
    case ShootingType::animal:
        return animal;
    case ShootingType::plant:
    case ShootingType::landscape:
    case ShootingType::general:
        return none;
    }
    return none;
}

// The comparison is exact and case-sensitive, and it reads the literals as Latin-1, so they should
// stay plain ASCII.
bool oneOf(const QString &label, std::initializer_list<const char *> labels)
{
    return std::any_of(
        labels.begin(), labels.end(), [&](const char *each) { return label == QLatin1String(each); });
}

} // namespace

std::set<Topic> ShootingTypes::topics(const QString &label, float confidence)
{
    using namespace GenreRecognition;
    std::set<Topic> result;
    // This is the floor for every rule below; the stricter rules add their own bound on top. The f
    // suffix keeps the bound in the same precision as the score, so a score equal to it passes.
    if (confidence < 0.43f)
        return result;
    if (petLabels().contains(label))
        result.insert(Topic::pet);
    // A dog or cat label brings pet along by itself, so it need not be listed among the pet labels
    // too.
    if (dogLabels().contains(label))
        result.insert({ Topic::pet, Topic::dog });
    if (catLabels().contains(label))
        result.insert({ Topic::pet, Topic::cat });
    // Birds count as wildlife even when they are also pet labels. Any other animal label does so
    // only if it is not a pet label, so a label in both the animal and pet sets gives pet without
    // wildlife.
    if (birdLabels().contains(label))
        result.insert({ Topic::bird, Topic::wildlife });
    else if (animalLabels().contains(label) && !petLabels().contains(label))
        result.insert(Topic::wildlife);
    if (flowerLabels().contains(label))
        result.insert(Topic::flower);
    if (oneOf(label, { "foliage", "branch", "moss", "ferns" }))
        result.insert(Topic::foliage);
    if (oneOf(label, { "fruit", "citrus_fruit", "grapefruit", "passionfruit", "starfruit" }))
        result.insert(Topic::fruit);
    // Broader labels need a higher score. At 0.55, "garden" gives habitat, while "plant" does not
    // give wholePlant until 0.58.
    if (confidence >= 0.58f && oneOf(label, { "plant", "decorative_plant", "cactus" }))
        result.insert(Topic::wholePlant);
    if (confidence >= 0.52f && oneOf(label, { "forest", "garden", "farm", "zoo" }))
        result.insert(Topic::habitat);
    if (confidence >= 0.52f && oneOf(label, { "concert", "auditorium", "podium" }))
        result.insert(Topic::stage);
    if (confidence >= 0.61f && label == QLatin1String("cardboard_box"))
        result.insert(Topic::packaging);
    return result;
}

std::set<Topic> namedSubjects(ShootingType type, const QString &path)
{
    std::set<Topic> result;
    const QString text = FilePath::withoutExtension(path).toLower();
    // For an event, "签到/Award_01.JPG" is searched as "签到/award_01": the folder gives registration
    // and the file name gives award. Within a row the search stops at the first hit, but later
    // rows are still tried.
    for (const SubjectKeywords &row : subjectKeywords(type)) {
        const bool named = std::any_of(row.keywords.begin(), row.keywords.end(),
            [&](const QString &keyword) { return text.contains(keyword); });
        if (named)
            result.insert(row.topic);
    }
    return result;
}
