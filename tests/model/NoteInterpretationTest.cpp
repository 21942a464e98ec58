/*
 * Checks how the free-text note in the rules becomes rule changes, a list of action texts that
 * describe them, and a list of leftover notes. The note is split into lines at punctuation and
 * line breaks; a line is either understood, and then changes the returned rules, or kept as a
 * note. The table tests go through one helper that starts from default rules and compares all
 * three results whole, so an unintended side effect shows as well.
 */
#include "QtPrinters.h"

#include "model/NoteInterpretation.h"

#include <gtest/gtest.h>

namespace {

using Change = void (*)(Rules &);

struct NoteCase {
    const char *note;
    ShootingType type;
    Change change; // what the note does to default rules; nullptr leaves them as they are
    QList<QString> actions;
    QList<QString> notes;
};

void check(const NoteCase &c)
{
    Rules rules;
    rules.note = QString::fromUtf8(c.note);
    // Copied after the note is set, because the returned rules still carry the note and are
    // compared as a whole.
    Rules expected = rules;
    if (c.change)
        c.change(expected);
    const NoteInterpretation result = interpretNote(rules, c.type);
    EXPECT_EQ(result.rules, expected) << c.note;
    EXPECT_EQ(result.actions, c.actions) << c.note;
    EXPECT_EQ(result.notes, c.notes) << c.note;
}

constexpr ShootingType wedding = ShootingType::wedding;
constexpr ShootingType portrait = ShootingType::portrait;
// Ranges may be typed with a hyphen or a full-width tilde, but the action text joins the two
// numbers with this dash.
const QString enDash = QString(QChar(0x2013));

} // namespace

TEST(NoteInterpretation, Quantity)
{
    // Full-width digits and spaces around a number are accepted, so "６００" reads as 600. A line
    // that looks like a quantity but breaks a rule changes nothing and goes to the notes whole:
    // 2147483647 is the largest int and passes, while 2147483648 does not.
    const NoteCase cases[] = {
        { "交付 ６００ 张", wedding,
            [](Rules &r) {
                r.quantity = QuantityMode::target;
                r.count = 600;
            },
            { "整单交付 目标 600 张" }, {} },
        { "约600张", wedding,
            [](Rules &r) {
                r.quantity = QuantityMode::target;
                r.count = 600;
            },
            { "整单交付 目标 600 张" }, {} },
        { "交付600张。最多650张", wedding,
            [](Rules &r) {
                // The later line replaces both mode and number, so 600 leaves no trace and a
                // single action remains.
                r.quantity = QuantityMode::cap;
                r.count = 650;
            },
            { "整单最多 650 张" }, {} },
        { "500-600张", wedding,
            [](Rules &r) {
                r.quantity = QuantityMode::range;
                r.count = 500;
                r.upper = 600;
            },
            { "整单交付 500" + enDash + "600 张" }, {} },
        { "底片 500～600 张", wedding,
            [](Rules &r) {
                r.quantity = QuantityMode::range;
                r.count = 500;
                r.upper = 600;
            },
            { "整单交付 500" + enDash + "600 张" }, {} },
        { "交付不限", wedding, [](Rules &r) { r.quantity = QuantityMode::unlimited; }, { "整单张数不限" },
            {} },
        // A range the wrong way round, or from 0, is no quantity at all.
        { "600-500张", wedding, nullptr, {}, { "600-500张" } },
        { "0-600张", wedding, nullptr, {}, { "0-600张" } },
        // Only ASCII digits are numbers, and a number must fit the rules.
        { "交付六百张", wedding, nullptr, {}, { "交付六百张" } },
        { "交付99999999999999999999张", wedding, nullptr, {}, { "交付99999999999999999999张" } },
        { "500-99999999999999999999张", wedding, nullptr, {}, { "500-99999999999999999999张" } },
        { "交付2147483648张", wedding, nullptr, {}, { "交付2147483648张" } },
        { "交付2147483647张", wedding,
            [](Rules &r) {
                r.quantity = QuantityMode::target;
                r.count = 2147483647;
            },
            { "整单交付 目标 2147483647 张" }, {} },
        // A line break inside a line is not a space: the line stays a note.
        { "交付\r600张", wedding, nullptr, {}, { "交付\r600张" } },
    };
    for (const NoteCase &c : cases)
        check(c);
}

TEST(NoteInterpretation, BurstAndWeddingMinimums)
{
    // A number outside the accepted range is not clamped; the line stays a note. For minimums 10
    // passes while 0 and 100 do not, and for bursts 3 passes while 120 does not.
    const NoteCase cases[] = {
        { "连拍最多留3张", wedding, [](Rules &r) { r.burstLimit = 3; }, { "每组连拍最多留 3 张" }, {} },
        { "连拍最多留120张", wedding, nullptr, {}, { "连拍最多留120张" } },
        { "敬茶至少10张", wedding,
            [](Rules &r) {
                r.sectionMinimums = { { WeddingSection::tea, 10 } };
            },
            { "敬茶至少保留 10 张" }, {} },
        { "婚礼仪式最少留4张", wedding,
            [](Rules &r) {
                // The longer wording names a section and the shorter one in the next case a
                // moment, so two similar notes fill two different maps.
                r.sectionMinimums = { { WeddingSection::ceremony, 4 } };
            },
            { "婚礼仪式至少保留 4 张" }, {} },
        { "仪式至少5张", wedding,
            [](Rules &r) {
                r.momentMinimums = { { WeddingMoment::ceremony, 5 } };
            },
            { "仪式至少保留 5 张" }, {} },
        { "新娘至少5张", wedding, nullptr, {}, { "新娘至少5张" } },
        { "敬茶至少0张", wedding, nullptr, {}, { "敬茶至少0张" } },
        { "敬茶至少100张", wedding, nullptr, {}, { "敬茶至少100张" } },
        { "敬茶至少10张", portrait, nullptr, {}, { "敬茶至少10张" } },
    };
    for (const NoteCase &c : cases)
        check(c);
}

TEST(NoteInterpretation, SubjectPreferencesAndPhrases)
{
    // Polite and filler words around the topic are dropped, and different words can name one
    // topic. The action text uses the topic's own name, so "猫咪" comes back as "小猫".
    const NoteCase cases[] = {
        { "请小狗的照片多留一点", wedding,
            [](Rules &r) {
                r.subjectPreferences = { { Topic::dog, DetailMode::more } };
            },
            { "优先保留小狗照片" }, {} },
        { "猫咪少留", wedding,
            [](Rules &r) {
                r.subjectPreferences = { { Topic::cat, DetailMode::fewer } };
            },
            { "减少保留小猫照片" }, {} },
        // Only topics the shooting type works with take a preference; decor is none of them.
        { "场地全景多留", wedding,
            [](Rules &r) {
                r.subjectPreferences = { { Topic::venue, DetailMode::more } };
            },
            { "优先保留场地全景照片" }, {} },
        { "场地全景多留", portrait, nullptr, {}, { "场地全景多留" } },
        { "场布多留", wedding, nullptr, {}, { "场布多留" } },
        // "请" is dropped for subject preferences only.
        { "请黑白多留", wedding, nullptr, {}, { "请黑白多留" } },
        { "黑白多留。", wedding, [](Rules &r) { r.bw = CreativeMode::prefer; }, { "优先保留黑白照片" }, {} },
        { "黑白多留，黑白复核", wedding, [](Rules &r) { r.bw = CreativeMode::review; },
            { "黑白照片送待复核" }, {} },
        // "、" does not split a line.
        { "黑白多留、黑白复核", wedding, nullptr, {}, { "黑白多留、黑白复核" } },
        { "二次曝光多留；静物少留；彩色和黑白都留", wedding,
            [](Rules &r) {
                // Three lines change three separate fields, so each keeps its own action, in the
                // order of the note.
                r.doubleExposure = CreativeMode::prefer;
                r.details = DetailMode::fewer;
                r.bothVersions = true;
            },
            { "优先保留二次曝光", "静物与细节少留", "同一画面的彩色和黑白都留" }, {} },
    };
    for (const NoteCase &c : cases)
        check(c);
}

TEST(NoteInterpretation, LinesAndNotes)
{
    // Separators and blanks alone produce neither actions nor notes, because empty lines are
    // skipped.
    const NoteCase cases[] = {
        { "", wedding, nullptr, {}, {} },
        { "，, 。\n；;！!\t　 \r\n", wedding, nullptr, {}, {} },
        // Remarks are kept as written, only trimmed: the full-width colon stays.
        { "  备注：客户明天取片  ", wedding, nullptr, {}, { "备注：客户明天取片" } },
        // Windows line ends: the carriage return is trimmed off each line.
        { "交付600张\r\n客户喜欢暖色\r\n连拍只留2张", wedding,
            [](Rules &r) {
                r.quantity = QuantityMode::target;
                r.count = 600;
                r.burstLimit = 2;
            },
            { "整单交付 目标 600 张", "每组连拍最多留 2 张" }, { "客户喜欢暖色" } },
        // An action keeps the place of its first line and takes the text of its last.
        { "黑白多留!交付600张!黑白复核!最多650张", wedding,
            [](Rules &r) {
                r.bw = CreativeMode::review;
                r.quantity = QuantityMode::cap;
                r.count = 650;
            },
            { "黑白照片送待复核", "整单最多 650 张" }, {} },
    };
    for (const NoteCase &c : cases)
        check(c);
}

TEST(NoteInterpretation, NoteSwitchedOffOrAbsent)
{
    Rules rules;
    rules.note = QStringLiteral("交付600张，客户喜欢暖色");
    rules.usesNote = false;
    // With the switch off, the note text stays in the rules, but no line is read: the values are
    // unchanged and both lists are empty, even for the line that would be a plain note.
    EXPECT_EQ(interpretNote(rules, wedding), (NoteInterpretation { .rules = rules }));

    // The same note with the switch on gives a target and a leftover note, which shows that the
    // empty result above came from the switch.
    rules.usesNote = true;
    const NoteInterpretation used = interpretNote(rules, wedding);
    EXPECT_EQ(used.rules.quantity, QuantityMode::target);
    EXPECT_EQ(used.notes, QList<QString> { "客户喜欢暖色" });
}

TEST(NoteInterpretation, KeepsTheOtherEntriesOfAMap)
{
    Rules rules;
    // Set before the note is read: the tea minimum must be added beside this entry, not replace
    // the whole map.
    rules.sectionMinimums = { { WeddingSection::banquet, 7 } };
    rules.note = QStringLiteral("敬茶至少10张");
    const NoteInterpretation result = interpretNote(rules, wedding);
    EXPECT_EQ(result.rules.sectionMinimums,
        (std::map<WeddingSection, int> { { WeddingSection::tea, 10 }, { WeddingSection::banquet, 7 } }));
    // The stored rules keep their own note and values.
    EXPECT_EQ(rules.sectionMinimums->size(), 1u);
}
