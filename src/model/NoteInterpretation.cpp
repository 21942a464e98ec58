/*
 * Turns the free text of a note into changes to a copy of the rules, a list of the actions taken
 * and a list of the lines kept as plain notes. interpretNote splits the text, brings each line to
 * a compact form and hands it to an Interpretation, which tries quantity, burst limit, wedding
 * minimum, subject preference and fixed phrase in that order. The first reader to claim a line
 * ends the search, and an unclaimed line becomes a note. Lines are applied from first to last, so
 * a later one overwrites what an earlier one set.
 */
#include "model/NoteInterpretation.h"

#include "model/ShootingTypeThemes.h"
#include "model/Topic.h"
#include "model/WeddingMoment.h"
#include "model/WeddingSection.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Compiled once; matching on a shared const expression is safe from any thread.
const QRegularExpression &rangePattern()
{
    // The hyphen stands last in the class so that it is a literal. "交付300-500张" and "300至500张"
    // both capture 300 and 500; the anchors refuse a line with anything more in it.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:交付|目标|底片)?([0-9]+)[–—～~至-]([0-9]+)张$"));
    return pattern;
}

const QRegularExpression &capPattern()
{
    // A limiting word is required before the number: "最多500张" captures 500, a bare "500张" doesn't
    // match.
    static const QRegularExpression pattern(QStringLiteral("^(?:交付|底片)?(?:最多|不超过|上限)([0-9]+)张$"));
    return pattern;
}

const QRegularExpression &targetPattern()
{
    // Two alternatives mean two groups, of which one takes part: "交付500张" fills the first, "约500张"
    // the second. `numbers` skips the empty one, so the count is at index 0 either way.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:交付|目标|底片)(?:约|大约)?([0-9]+)张$|^约([0-9]+)张$"));
    return pattern;
}

const QRegularExpression &burstPattern()
{
    // "每组" may stand before or after "连拍", but a word such as "最多" or "只留" must come before the
    // number.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:每组)?连拍(?:每组)?(?:最多留?|只留|留)([0-9]+)张$"));
    return pattern;
}

const QRegularExpression &minimumPattern()
{
    // The name is matched lazily and ends at the first "至少" or "最少"; any text fits it, so
    // `minimum` has to look the name up.
    static const QRegularExpression pattern(QStringLiteral("^(.+?)(?:至少|最少)(?:保留|留)?([0-9]+)张$"));
    return pattern;
}

// A decimal integer written as an optional sign and ASCII digits. A number the rules can't hold (their
// counts are 32-bit) does not parse, just as one beyond 64 bits would not.
std::optional<int> parseInteger(QStringView text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == u'-';
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+'))
        ++i;
    // Refuses an empty text and a sign with no digits after it.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // Checking after every digit keeps the 64-bit value from overflowing, however long the
        // text. The bound is one above the largest int so that -2147483648 can still be read; a
        // positive 2147483648 is refused after the loop.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

// The numbers of the pattern's first match in the text, in group order: each group that took part and
// captured a number; none when nothing parsed or any number is below 1.
std::optional<QList<int>> numbers(const QRegularExpression &pattern, const QString &text)
{
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QList<int> values;
    for (int group = 1; group <= pattern.captureCount(); ++group) {
        const QStringView captured = match.capturedView(group);
        // A group that took no part in the match is captured as empty.
        if (captured.isEmpty())
            continue;
        // A number too large for int is left out rather than failing the call, so
        // "300-99999999999张" yields only 300. Callers that need two numbers must check the size.
        if (const std::optional<int> value = parseInteger(captured))
            values.append(*value);
    }
    // One number below 1 discards them all: "0-300张" gives no result, not 300.
    if (values.isEmpty() || std::any_of(values.begin(), values.end(), [](int value) { return value < 1; }))
        return std::nullopt;
    return values;
}

// The form every test reads: compatibility-normalised (full-width digits, letters and punctuation
// become ASCII) with every space character and tab removed. Line breaks inside the line stay.
QString compactForm(const QString &trimmed)
{
    // "交付 ５００ 张" ends up as "交付500张". The full-width colon becomes ":" as well, which is why
    // `read` looks for the ASCII one.
    const QString normalized = trimmed.normalized(QString::NormalizationForm_KC);
    QString compact;
    compact.reserve(normalized.size());
    for (const QChar c : normalized) {
        // A tab is a control character in Unicode, not a space separator, so it needs its own
        // test.
        if (c != u'\t' && c.category() != QChar::Separator_Space)
            compact.append(c);
    }
    return compact;
}

QList<QString> noteLines(const QString &note)
{
    static const QString separators = QStringLiteral("，,。；;！!\n");
    QList<QString> lines;
    qsizetype start = 0;
    // The loop runs one step past the last character so that the final piece is added too: "a，b"
    // gives "a" at 1 and "b" at 3. Neighbouring separators give empty pieces, which interpretNote
    // drops.
    for (qsizetype i = 0; i <= note.size(); ++i) {
        if (i == note.size() || separators.contains(note.at(i))) {
            lines.append(note.mid(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

// The map of an optional rules field, made empty first when the field is absent.
template <class K, class V> std::map<K, V> &created(std::optional<std::map<K, V>> &map)
{
    if (!map)
        map.emplace();
    return *map;
}

// A subject and the words a line may start with to mean it.
struct SubjectRow {
    Topic topic;
    QStringList aliases;
};

// Phrases with the same effect, and the action they record. Rows that set the same rules field
// share a `key`, so a later line replaces the earlier action instead of adding a contradicting
// one. `apply` is a plain function pointer, so its lambdas can't capture anything.
struct PhraseRow {
    QStringList phrases;
    QString key;
    QString text;
    void (*apply)(Rules &rules);
};

const QList<SubjectRow> &subjectRows()
{
    // No alias here begins an alias of another row, so the order of the rows doesn't affect the
    // result. A new alias that breaks this would make it matter.
    static const QList<SubjectRow> rows = {
        { Topic::dog, { "小狗", "狗狗", "狗", "犬只" } },
        { Topic::cat, { "小猫", "猫咪", "猫" } },
        { Topic::pet, { "宠物", "萌宠" } },
        { Topic::decor, { "场布", "场地布置" } },
        { Topic::venue, { "场地全景", "场地空镜" } },
        { Topic::women, { "女性人物", "女性肖像" } },
    };
    return rows;
}

const QList<PhraseRow> &phraseRows()
{
    // Phrases are compared with the compact form of a line, so they must be written without spaces
    // and in compatibility-normalised characters; otherwise they never match.
    static const QList<PhraseRow> rows = {
        { { "张数不限", "交付不限" }, "quantity", "整单张数不限",
            [](Rules &rules) { rules.quantity = QuantityMode::unlimited; } },
        { { "有意模糊优先保留", "有意模糊多留", "拖影多留", "拖影优先保留" }, "blur",
            "优先保留有意模糊与拖影", [](Rules &rules) { rules.blur = CreativeMode::prefer; } },
        { { "有意模糊复核", "拖影复核" }, "blur", "有意模糊送待复核",
            [](Rules &rules) { rules.blur = CreativeMode::review; } },
        { { "黑白多留", "黑白优先保留" }, "bw", "优先保留黑白照片",
            [](Rules &rules) { rules.bw = CreativeMode::prefer; } },
        { { "黑白复核", "黑白待复核" }, "bw", "黑白照片送待复核",
            [](Rules &rules) { rules.bw = CreativeMode::review; } },
        { { "黑白和彩色都保留", "彩色和黑白都留", "黑白和彩色两版都留", "黑白和彩色都留" }, "versions",
            "同一画面的彩色和黑白都留", [](Rules &rules) { rules.bothVersions = true; } },
        { { "黑白和彩色留一版", "彩色和黑白择优留一版" }, "versions", "同一画面的彩色和黑白择优",
            [](Rules &rules) { rules.bothVersions = false; } },
        { { "静物多留", "静物与细节多留" }, "details", "静物与细节多留",
            [](Rules &rules) { rules.details = DetailMode::more; } },
        { { "静物少留", "静物与细节少留" }, "details", "静物与细节少留",
            [](Rules &rules) { rules.details = DetailMode::fewer; } },
        { { "静物正常保留" }, "details", "静物按默认保留",
            [](Rules &rules) { rules.details = DetailMode::normal; } },
        { { "二次曝光多留", "二次曝光优先保留", "双重曝光多留", "多重曝光优先保留" }, "double",
            "优先保留二次曝光", [](Rules &rules) { rules.doubleExposure = CreativeMode::prefer; } },
        { { "二次曝光待复核", "二次曝光复核", "双重曝光待复核" }, "double", "二次曝光送待复核",
            [](Rules &rules) { rules.doubleExposure = CreativeMode::review; } },
    };
    return rows;
}

const PhraseRow *phrase(const QString &compact)
{
    // The index points into the static list of rows, which isn't changed after it is built, so the
    // pointers stay valid. If a phrase stood in two rows, the later row would win.
    static const QHash<QString, const PhraseRow *> byPhrase = [] {
        QHash<QString, const PhraseRow *> hash;
        for (const PhraseRow &row : phraseRows()) {
            for (const QString &text : row.phrases)
                hash.insert(text, &row);
        }
        return hash;
    }();
    return byPhrase.value(compact, nullptr);
}

// The preference mode a subject line asks for after its subject: nothing, or one connector ("的照片"),
// then a word of more or fewer.
std::optional<DetailMode> preferenceWord(QStringView rest)
{
    static const QStringList connectors
        = { "", "的照片", "的图片", "照片", "图片", "的画面", "画面", "的片子", "片子" };
    static const QStringList more = { "多留", "多留一点", "多留一些", "多保留一点", "优先保留", "优先留下" };
    static const QStringList fewer = { "少留", "少留一点", "少留一些", "少保留一点", "减少保留" };
    for (const QString &connector : connectors) {
        // A connector that fits but leaves no known word doesn't end the search. For "的照片多留" the
        // connector "的照片" leaves "多留", which gives `more`.
        if (!rest.startsWith(connector))
            continue;
        const QStringView word = rest.sliced(connector.size());
        // The remainder must equal a listed word; "多留三张" is refused although it starts with one.
        if (more.contains(word))
            return DetailMode::more;
        if (fewer.contains(word))
            return DetailMode::fewer;
    }
    return std::nullopt;
}

struct SubjectPreference {
    Topic topic;
    DetailMode mode;
};

// The first subject alias, connector and word that fit the line; a leading "请" is ignored.
std::optional<SubjectPreference> subjectPreference(const QString &compact)
{
    QStringView text(compact);
    if (text.startsWith(u'请'))
        text = text.sliced(1);
    for (const SubjectRow &row : subjectRows()) {
        for (const QString &alias : row.aliases) {
            if (!text.startsWith(alias))
                continue;
            // When the remainder doesn't fit, the next alias is tried. "狗狗多留" succeeds with "狗狗";
            // with "狗" alone the remainder "狗多留" would fail.
            if (const std::optional<DetailMode> mode = preferenceWord(text.sliced(alias.size())))
                return SubjectPreference { row.topic, *mode };
        }
    }
    return std::nullopt;
}

// One interpretation under way: the rules copy being changed, the actions by key and the notes.
class Interpretation {
public:
    // The rules are copied, so the caller's object keeps its values whatever the lines change.
    Interpretation(const Rules &rules, ShootingType type)
        : m_rules(rules)
        , m_type(type)
    {
    }

    // `compact` is used for matching; `trimmed` is what gets stored, so a note keeps the
    // photographer's own spacing and punctuation.
    void read(const QString &trimmed, const QString &compact)
    {
        // Tested first, so that a marked line stays a note even if its content would fit a rule.
        // The marker remains part of the stored text.
        if (compact.startsWith(QStringLiteral("备注:"))) {
            m_notes.append(trimmed);
            return;
        }
        if (quantity(compact) || burst(compact))
            return;
        switch (minimum(compact)) {
        case Claim::yes:
            return;
        // Returning here keeps the readers below from seeing the line, and the note from being
        // added twice.
        case Claim::asNote:
            m_notes.append(trimmed);
            return;
        case Claim::no:
            break;
        }
        if (preference(compact) || exactPhrase(compact))
            return;
        m_notes.append(trimmed);
    }

    NoteInterpretation result() const
    {
        NoteInterpretation result { .rules = m_rules, .notes = m_notes };
        // The texts are fetched by walking m_keys, because a QHash has no dependable order of its
        // own.
        for (const QString &key : m_keys)
            result.actions.append(m_texts.value(key));
        return result;
    }

private:
    // `no` passes the line on to the next reader, `yes` means a rule was set, and `asNote` means
    // the line has to be kept as a note without further tries.
    enum class Claim { no, yes, asNote };

    // The first line that uses a key fixes the action's place; the last one its text.
    void record(const QString &key, const QString &text)
    {
        // The test must come before the insert, or no key would ever be listed. "最多500张，黑白复核，张数不限"
        // gives two actions: the unlimited quantity in first place, then black and white.
        if (!m_texts.contains(key))
            m_keys.append(key);
        m_texts.insert(key, text);
    }

    bool quantity(const QString &compact)
    {
        // The size test guards at(1), since `numbers` may return a single value for a range.
        if (const auto range = numbers(rangePattern(), compact); range && range->size() >= 2) {
            const int a = range->at(0), b = range->at(1);
            // A reversed pair isn't swapped: "500-300张" fits none of the later readers and ends up
            // as a note. Equal ends such as 300-300 are accepted.
            if (b >= a) {
                m_rules.quantity = QuantityMode::range;
                m_rules.count = a;
                m_rules.upper = b;
                // The label comes from m_rules itself, so the fields have to be set before it is
                // asked for.
                record(QStringLiteral("quantity"), QStringLiteral("整单交付 ") + m_rules.quantityLabel());
                return true;
            }
        }
        if (const auto cap = numbers(capPattern(), compact)) {
            m_rules.quantity = QuantityMode::cap;
            // A cap uses `count` for its limit and leaves `upper` as it was; the target below does
            // the same.
            m_rules.count = cap->at(0);
            record(QStringLiteral("quantity"), QStringLiteral("整单") + m_rules.quantityLabel());
            return true;
        }
        if (const auto target = numbers(targetPattern(), compact)) {
            m_rules.quantity = QuantityMode::target;
            m_rules.count = target->at(0);
            record(QStringLiteral("quantity"), QStringLiteral("整单交付 ") + m_rules.quantityLabel());
            return true;
        }
        return false;
    }

    bool burst(const QString &compact)
    {
        const auto limit = numbers(burstPattern(), compact);
        // A limit of 99 is accepted; with 100 the line isn't claimed, no later reader fits it, and
        // it is kept as a note.
        if (!limit || limit->at(0) > 99)
            return false;
        m_rules.burstLimit = limit->at(0);
        record(QStringLiteral("burst"), QStringLiteral("每组连拍最多留 %1 张").arg(limit->at(0)));
        return true;
    }

    // A section or moment minimum of a wedding. A line of the right shape whose name is neither a
    // section nor a moment is a plain note at once.
    Claim minimum(const QString &compact)
    {
        // For other shooting types the line goes on to the later readers, even when its name is
        // that of a wedding section.
        if (m_type != ShootingType::wedding)
            return Claim::no;
        const QRegularExpressionMatch match = minimumPattern().match(compact);
        if (!match.hasMatch())
            return Claim::no;
        const std::optional<int> n = parseInteger(match.capturedView(2));
        // Covers a number too large for int as well as one outside 1 to 99; the rules stay
        // untouched in each case.
        if (!n || *n < 1 || *n > 99)
            return Claim::no;
        const QString name = match.captured(1);
        const QString text = name + QStringLiteral("至少保留 %1 张").arg(*n);
        // Sections are looked up before moments, so a name found in both would count as a section.
        if (const std::optional<WeddingSection> section = fromRawValue<WeddingSection>(name)) {
            created(m_rules.sectionMinimums)[*section] = *n;
            // The prefix keeps section and moment actions apart, and the name gives each its own
            // entry; repeating a name replaces its number and text.
            record(QStringLiteral("section:") + name, text);
            return Claim::yes;
        }
        if (const std::optional<WeddingMoment> moment = fromRawValue<WeddingMoment>(name)) {
            created(m_rules.momentMinimums)[*moment] = *n;
            record(QStringLiteral("moment:") + name, text);
            return Claim::yes;
        }
        return Claim::asNote;
    }

    bool preference(const QString &compact)
    {
        const std::optional<SubjectPreference> wish = subjectPreference(compact);
        // A subject that isn't among the themes of this shooting type is refused before any rule
        // changes, so the line can still become a note.
        if (!wish || !themes(m_type).contains(wish->topic))
            return false;
        // Only this topic's entry is set; preferences already in the copied rules for other topics
        // remain.
        created(m_rules.subjectPreferences)[wish->topic] = wish->mode;
        const QString topic = rawValue(wish->topic);
        const QString verb
            = wish->mode == DetailMode::more ? QStringLiteral("优先保留") : QStringLiteral("减少保留");
        record(QStringLiteral("topic:") + topic, verb + topic + QStringLiteral("照片"));
        return true;
    }

    bool exactPhrase(const QString &compact)
    {
        // The whole line has to equal a listed phrase, so "黑白多留一点" isn't taken for "黑白多留".
        const PhraseRow *row = phrase(compact);
        if (!row)
            return false;
        row->apply(m_rules);
        record(row->key, row->text);
        return true;
    }

    Rules m_rules;
    ShootingType m_type;
    // Action keys in order of first use, without duplicates; each has an entry in m_texts.
    QList<QString> m_keys;
    QHash<QString, QString> m_texts;
    QList<QString> m_notes;
};

} // namespace

NoteInterpretation interpretNote(const Rules &rules, ShootingType type)
{
    // With the note switched off the rules go back unchanged, and no actions or notes are filled
    // in.
    if (rules.usesNote == false)
        return NoteInterpretation { .rules = rules };
    Interpretation interpretation(rules, type);
    for (const QString &line : noteLines(rules.note)) {
        const QString trimmed = line.trimmed();
        const QString compact = compactForm(trimmed);
        // Skips pieces that hold nothing but spaces, which would otherwise be added as blank
        // notes.
        if (!compact.isEmpty())
            interpretation.read(trimmed, compact);
    }
    return interpretation.result();
}
