/*
 * Reads meaning out of file names and paths by searching them for fixed cue words and one SKU
 * pattern. The table functions hand out shared static lists, hasCue does the substring test, and
 * the view, SKU and motion functions combine the two into answers about one photo.
 * differsForCommerce then compares two photos through those answers. An absent view or code means
 * the name says nothing, which is not treated as a difference.
 */
#include "analysis/FrameEvidence.h"

#include "model/FilePath.h"

namespace FrameEvidence {

const QList<NamedView> &namedViews()
{
    // Row order matters because productView stops at the first hit: a name with both "front-view"
    // and "left-view" is a front view.
    static const QList<NamedView> rows = {
        { "front", { "正面", "front-view", "front_view" } },
        { "back", { "背面", "反面", "back-view", "back_view", "rear-view" } },
        { "left", { "左侧", "left-view", "left_view" } },
        { "right", { "右侧", "right-view", "right_view" } },
        { "side", { "侧面", "side-view", "side_view" } },
        { "top", { "顶部", "俯拍", "top-view", "top_view", "flat-lay", "flat_lay" } },
        { "bottom", { "底部", "底面", "bottom-view", "bottom_view" } },
        { "angle", { "45度", "45°", "45-degree", "angle-view" } },
    };
    return rows;
}

const QList<NamedTopic> &namedTopics()
{
    // Cues of different rows may overlap: 宠物犬 contains 宠物, so a caller that tests every row gets
    // both dog and pet for it. Keep new Latin cues in lower case, or they will not match
    // lowercased text.
    static const QList<NamedTopic> rows = {
        { Topic::women, { "女性人物", "女性肖像", "女士肖像" } },
        { Topic::dog, { "小狗", "狗狗", "宠物犬", "犬只", "dog-portrait" } },
        { Topic::cat, { "小猫", "猫咪", "宠物猫", "cat-portrait" } },
        { Topic::doubleExposure,
            { "二次曝光", "双重曝光", "多重曝光", "double-exposure", "double_exposure", "double exposure",
                "multiple-exposure", "multiple exposure" } },
        { Topic::venue, { "场地全景", "场地空镜", "宴会厅全景", "婚礼场地", "venue-wide" } },
        { Topic::decor,
            { "场布", "场地布置", "仪式台", "签到区", "婚礼花艺", "桌花", "婚礼布置", "wedding-decor" } },
        { Topic::weddingDetails,
            { "婚礼细节", "戒指", "捧花", "请柬", "婚鞋", "誓言卡", "喜糖", "wedding-details" } },
        { Topic::headshot, { "面部特写", "脸部特写", "商务头像", "headshot" } },
        { Topic::halfPortrait, { "半身", "half-length", "half_length" } },
        { Topic::fullPortrait, { "全身照", "全身肖像", "全身像", "full-length", "full_length" } },
        { Topic::sidePortrait, { "侧脸", "侧颜", "profile-portrait" } },
        { Topic::environmentalPortrait, { "环境肖像", "环境人像", "environmental-portrait" } },
        { Topic::studioPortrait, { "棚拍", "影棚肖像", "studio-portrait" } },
        { Topic::productHero, { "主图", "白底图", "packshot" } },
        { Topic::packaging, { "包装", "外盒", "吊牌", "packaging" } },
        { Topic::variant, { "色号", "颜色对比", "尺码对比", "款式对比", "colorway", "swatch", "variant" } },
        { Topic::lifestyle, { "使用情境", "上身图", "场景图", "lifestyle", "try-on" } },
        { Topic::scale, { "尺寸示意", "尺寸对照", "比例参照", "scale-reference" } },
        { Topic::pet, { "宠物", "宠物肖像", "pet-portrait" } },
        { Topic::bird,
            { "打鸟", "拍鸟", "飞鸟", "观鸟", "鸟类", "翠鸟", "白鹭", "猛禽", "猫头鹰", "飞版", "bird",
                "eagle", "owl", "hawk", "kingfisher" } },
        { Topic::wildlife, { "野生动物", "生态", "wildlife" } },
        { Topic::motion, { "起飞", "追逐", "奔跑", "飞行", "捕食", "挥翅", "takeoff" } },
        { Topic::habitat, { "栖息地", "生境", "habitat" } },
        { Topic::flower, { "花朵", "花蕾", "花蕊", "开花", "blossom" } },
        { Topic::foliage, { "叶片", "叶脉", "叶柄", "foliage" } },
        { Topic::fruit, { "果实", "fruit-detail" } },
        { Topic::wholePlant, { "全株", "全树", "株型", "whole-plant" } },
        { Topic::macro, { "微距", "macro" } },
        { Topic::familyInteraction, { "亲子互动", "全家互动", "family-interaction" } },
        { Topic::expression, { "表情", "expression" } },
        { Topic::stage, { "舞台", "演出", "stage-view" } },
        { Topic::speaker, { "演讲", "发言", "speaker" } },
    };
    return rows;
}

QStringList cuesOf(Topic topic)
{
    // The first row of a topic wins; a second row for the same topic would be ignored here but
    // still seen by loops over the whole table.
    for (const NamedTopic &row : namedTopics()) {
        if (row.topic == topic)
            return row.cues;
    }
    return {};
}

const QStringList &motionTreatmentCues()
{
    static const QStringList cues
        = { "摇拍", "慢门", "长曝光", "动感", "创意模糊", "panning", "motion-blur", "long-exposure" };
    return cues;
}

// The marker must start the component or follow white space, "_" or "-", and the code must run up
// to the end or to white space, "_", "." or "-". So "shoe_sku-ab12_1.jpg" gives "ab12", while
// "masku12" gives nothing.
const QRegularExpression &skuPattern()
{
    // Unicode properties so that \s is any Unicode white space, as in the rules' regular expressions.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?i)(?:^|[\s_-])sku[\s_-]*([a-z0-9]+)(?=$|[\s_.-]))"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool hasCue(const QString &text, const QStringList &cues)
{
    for (const QString &cue : cues) {
        if (text.contains(cue))
            return true;
    }
    return false;
}

std::optional<QString> productView(const QString &lowercasedName)
{
    for (const NamedView &row : namedViews()) {
        if (hasCue(lowercasedName, row.cues))
            return row.key;
    }
    return std::nullopt;
}

QString fileStem(const QString &path)
{
    return FilePath::stem(path).toLower();
}

std::optional<QString> skuCode(const QString &path)
{
    const QRegularExpression &pattern = skuPattern();
    if (!pattern.isValid())
        return std::nullopt;
    // Lowercasing the whole path makes the returned code lower case, so codes that differ just in
    // case compare equal.
    const QStringList parts = path.toLower().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // For "/sku-a1/shoe/sku-b2.jpg" the file name decides and gives "b2"; a file name without a
    // code falls back to the folders and gives "a1".
    for (auto part = parts.crbegin(); part != parts.crend(); ++part) {
        // A cheap test before the regular expression. A component that passes it but does not
        // match, such as "masku12", does not end the walk.
        if (!part->contains(QStringLiteral("sku")))
            continue;
        const QRegularExpressionMatch match = pattern.match(*part);
        if (match.hasMatch())
            return match.captured(1);
    }
    return std::nullopt;
}

bool hasNamedMotionTreatment(const Photo &photo)
{
    return hasCue(fileStem(photo.path), motionTreatmentCues());
}

bool suggestsIntentionalMotion(const Photo &photo, const QList<Topic> &tags)
{
    // Either tag is enough by itself, so the file name is read just when the tags do not decide.
    if (tags.contains(Topic::motion) || tags.contains(Topic::doubleExposure))
        return true;
    return hasNamedMotionTreatment(photo);
}

// Views are compared first, then SKU codes, then folders, and the first difference found decides.
// Swapping the two photos gives the same answer.
bool differsForCommerce(const Photo &a, const Photo &b)
{
    if (const auto va = productView(fileStem(a.path))) {
        const auto vb = productView(fileStem(b.path));
        // Both names must state a view. In one folder, "front-view.jpg" differs from
        // "back-view.jpg" but not from "img_2.jpg".
        if (vb && *vb != *va)
            return true;
    }
    if (const auto ca = skuCode(a.path)) {
        const auto cb = skuCode(b.path);
        if (cb && *cb != *ca)
            return true;
    }
    // Reached when neither view nor code tells the photos apart; even equal codes count as
    // different products across two folders.
    return FilePath::folder(a.path) != FilePath::folder(b.path);
}

} // namespace FrameEvidence
