// What a folder or file name says about the kind of shoot.
#include "library/TypeRecognitionInternal.h"

#include "model/FilePath.h"

#include <QDir>

#include <algorithm>
#include <set>
#include <string>

namespace GenreRecognition {

namespace {

// An empty text counts as ASCII; a single Chinese character is enough to fail.
bool isAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Tokens match only as whole words, so "cat" is not found in "category", while a phrase matches
// anywhere inside the text. All three forms of the name must come from the same folded text,
// because nothing is folded here.
bool matches(const Hint &hint, const QSet<QString> &nameTokens, const QString &tokenLine, const QString &name)
{
    if (hint.tokens.intersects(nameTokens))
        return true;
    // A Latin phrase such as "pre wedding" matches however its words were separated ("Pre-Wedding",
    // "pre_wedding"); other phrases are looked for in the name as it was written.
    return std::any_of(hint.phrases.begin(), hint.phrases.end(),
        [&](const QString &phrase) { return (isAscii(phrase) ? tokenLine : name).contains(phrase); });
}

} // namespace

const QList<Hint> &nameHints()
{
    using T = ShootingType;
    // Entries are compared with folded names but are not folded themselves, so a new one must be
    // written in lower case and without accents. An ASCII phrase also needs single spaces between
    // its words, since it is looked up in the space-joined tokens, where a hyphen cannot occur.
    // Row order has no effect: nameType collects the types of all matching rows before it decides.
    static const QList<Hint> hints = {
        { T::commerce,
            { "淘宝", "电商", "商品摄影", "产品摄影", "产品拍摄", "静物", "商品白底", "商品主图", "开箱商品",
                "product photography", "product shoot" },
            { "taobao", "ecommerce", "packshot", "sku" } },
        { T::weddingPortrait,
            { "婚纱照", "婚纱写真", "婚纱摄影", "婚纱外景", "婚纱旅拍", "婚纱样片", "wedding portraits",
                "wedding portrait", "pre wedding" },
            { "prewedding" } },
        { T::wedding, { "婚礼", "婚宴", "接亲", "敬茶", "订婚宴" }, { "wedding" } },
        { T::family, { "家庭写真", "全家福", "亲子", "family portraits", "family photos" }, { "family" } },
        { T::child, { "儿童", "童照", "宝宝照", "宝宝写真", "百天照", "周岁照", "新生儿" },
            { "children", "newborn", "baby" } },
        { T::portrait, { "肖像", "人像", "个人写真", "情侣写真", "情侣照", "约拍", "写真", "商务头像" },
            { "portrait", "portraits", "headshot" } },
        { T::event,
            { "活动纪实", "活动拍摄", "庆典", "年会", "发布会", "论坛", "赛事", "演出", "音乐会", "活动" },
            { "event", "conference", "concert", "festival" } },
        { T::animal,
            { "动物", "宠物", "宠物摄影", "萌宠", "打鸟", "拍鸟", "飞鸟", "鸟类", "观鸟", "生态", "野生动物",
                "猫咪", "狗狗", "犬赛", "昆虫" },
            { "animal", "animals", "pet", "pets", "wildlife", "zoo", "bird", "birds", "birding", "cat",
                "dog" } },
        { T::landscape,
            { "风光", "风景", "建筑", "城市风光", "雪山", "海景", "星空", "银河", "日出", "日落", "延时",
                "航拍", "自然风光" },
            { "landscape", "scenery", "architecture", "cityscape", "sunrise", "sunset", "astro",
                "milkyway" } },
        { T::plant, { "植物", "花卉", "花草", "植物园", "草木", "盆栽" },
            { "plant", "plants", "botanical", "flowers", "flora" } },
    };
    return hints;
}

const QSet<QString> &genericFolderNames()
{
    static const QSet<QString> names = { "jpg", "jpeg", "底片", "照片", "原片", "photos", "images" };
    return names;
}

QString folded(const QString &name)
{
    const QString decomposed = name.normalized(QString::NormalizationForm_KD);
    QList<uint> kept = decomposed.toUcs4();
    // Decomposition has to come first: it splits "é" into "e" and a combining mark, and only a
    // separate mark can be dropped here.
    kept.removeIf([](uint c) { return QChar::category(c) == QChar::Mark_NonSpacing; });
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size())
        .toCaseFolded();
}

QStringList tokens(const QString &foldedName)
{
    // Code points, not UTF-16 units: a letter beyond U+FFFF is one letter, not two separators.
    QStringList found;
    std::u32string current;
    for (const uint c : foldedName.toUcs4()) {
        // Digits belong to the word they touch: "wedding2024" is one token and does not match the
        // token "wedding", whereas "wedding_2024" gives two and does.
        if (QChar::isLetterOrNumber(c)) {
            current.push_back(char32_t(c));
        } else if (!current.empty()) {
            // Reached only when a run has just ended, so doubled separators add no empty tokens.
            found.append(QString::fromStdU32String(current));
            current.clear();
        }
    }
    // A run that reaches the end of the text has no separator after it to store it.
    if (!current.empty())
        found.append(QString::fromStdU32String(current));
    return found;
}

// "Pre-Wedding" folds to "pre-wedding" and gives the token line "pre wedding". That matches the
// weddingPortrait phrase and also the wedding token; the rules below drop wedding, and
// weddingPortrait is left as the single answer.
std::optional<ShootingType> nameType(const QString &name)
{
    using T = ShootingType;
    const QString text = folded(name);
    const QStringList words = tokens(text);
    const QSet<QString> wordSet(words.begin(), words.end());
    const QString tokenLine = words.join(u' ');

    std::set<T> types;
    for (const Hint &hint : nameHints()) {
        if (matches(hint, wordSet, tokenLine, text))
            types.insert(hint.type);
    }
    const auto has = [&](T type) { return types.contains(type); };
    // The narrower type wins where its words contain those of a broader one: "婚纱写真" also matches
    // the portrait phrase "写真", just as "宝宝写真" does for child. Erasing a type that was not found
    // does nothing.
    if (has(T::weddingPortrait)) {
        types.erase(T::wedding);
        types.erase(T::portrait);
    } else if (has(T::family) || has(T::child) || has(T::animal)) {
        types.erase(T::portrait);
    }
    // Animals and plants count as accessories of these shoots: "wedding flowers" matches wedding
    // and plant and becomes wedding. weddingPortrait is tested too, because wedding may have been
    // erased above.
    if (has(T::commerce) || has(T::wedding) || has(T::weddingPortrait)) {
        types.erase(T::animal);
        types.erase(T::plant);
    }
    // Types without a rule between them cancel out: "family baby" leaves family and child, so the
    // name suggests nothing.
    if (types.size() != 1)
        return std::nullopt;
    return *types.begin();
}

QString lastName(const QString &path)
{
    // Cleaning drops a trailing "/" (a folder URL's path ends in one) and doubled separators.
    return FilePath::lastComponent(QDir::cleanPath(path));
}

} // namespace GenreRecognition
