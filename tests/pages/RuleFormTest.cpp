// The rules form against the window's real controller: a finished wedding and a finished portrait job in
// the test's library, opened the way the window opens them.
#include "PageFixture.h"

#include "AccessibilityCheck.h"

#include "pages/QuantityControls.h"
#include "pages/RuleField.h"
#include "pages/RuleForm.h"
#include "pages/RuleSectionCard.h"
#include "shell/ActionButton.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"
#include "workspace/RulesPreset.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

using enum ShootingType;

// A wedding with one group of two frames, photos tagged with the bride, the groom and the tea ceremony,
// and stored moment and topic minimums (one for a topic this shoot did not show).
WeddingJob weddingJob()
{
    // Six photos, addressed below by index. The groups and topics refer to photos by path, so the
    // job has to exist before they can be filled in.
    WeddingJob job = scannedJob(QStringLiteral("wedding"), 6);
    job.shootingType = wedding;
    // Frames 0 and 1 form the one group. Its two frames are what make the group limit row appear,
    // at its default of 2, in the after-scan test.
    job.groups = { PhotoGroup { QUuid::createUuid(), { job.photos[0].path, job.photos[1].path } } };
    // The tallies end up in the topic picker's labels: the bride is on two photos, the groom and
    // the tea ceremony on one each. Changing a tag here means changing the "本单扫出 N 张" strings in
    // the tests below.
    job.manualTopics = std::map<QString, QList<Topic>> {
        { job.photos[0].path, { Topic::bride } },
        { job.photos[1].path, { Topic::bride, Topic::groom } },
        { job.photos[2].path, { Topic::tea } },
    };
    // The preset replaces the whole Rules value, so the two minimum maps have to be set after it.
    job.rules = rulesPreset(wedding);
    job.rules.momentMinimums = std::map<WeddingMoment, int> { { WeddingMoment::toast, 2 } };
    // Bird appears in none of the tags above, which lets a test check that a stored minimum keeps
    // its row without a recognised photo.
    job.rules.topicMinimums = std::map<Topic, int> { { Topic::bird, 1 } };
    return job;
}

// A portrait shoot with one group of three frames and two kinds of framing tagged.
WeddingJob portraitJob()
{
    WeddingJob job = scannedJob(QStringLiteral("portrait"), 4);
    job.shootingType = portrait;
    // Frame 3 stays outside the group but is tagged below, so grouped and tagged photos are not
    // the same set.
    job.groups = { PhotoGroup {
        QUuid::createUuid(), { job.photos[0].path, job.photos[1].path, job.photos[2].path } } };
    // Headshot is tagged twice and half portrait once, which gives the "面部特写（本单扫出 2 张）" entry the
    // portrait quota test expects.
    job.manualTopics = std::map<QString, QList<Topic>> {
        { job.photos[0].path, { Topic::headshot } },
        { job.photos[1].path, { Topic::headshot } },
        { job.photos[3].path, { Topic::halfPortrait } },
    };
    job.rules = rulesPreset(portrait);
    return job;
}

// The control of that accessible name, a shown one first (a moment and a topic may share a name).
template <class W> W *named(QWidget *root, const QString &name)
{
    // Remembers the first hidden match while the search goes on for a shown one. Callers can
    // therefore fetch a control before it appears; with no match at all the result is null.
    W *hidden = nullptr;
    for (W *widget : root->findChildren<W *>()) {
        if (widget->accessibleName() != name)
            continue;
        // isVisibleTo asks whether the widget would show if root did, so the answer depends on
        // hidden ancestors below root and not on the window being on screen.
        if (widget->isVisibleTo(root))
            return widget;
        hidden = hidden ? hidden : widget;
    }
    return hidden;
}

// Whether the widget shows when the form does.
bool shown(const QWidget *widget, const QWidget *form)
{
    // A null widget counts as not shown, so a negative check passes both for a control that is
    // hidden and for one that was never built.
    return widget && widget->isVisibleTo(form);
}

// Fixture for the tests below: it stores two jobs, builds one form at a time over the desk and
// reads or drives its controls by accessible name. The helpers that use m_form need form() to have
// been called first, and a test that wants a job open calls open() before form(). The desk holds
// the rules, so tests write through a control and read back through rules(), or the other way
// round.
class RuleFormTest : public PageTest {
protected:
    void SetUp() override { store({ m_wedding, m_portrait }); }

    // The form alone, at the setup page's column width, shown offscreen.
    RuleForm &form(bool isPostScan, bool twoColumn = true)
    {
        // Replaces any earlier form, which is destroyed here. References and widget pointers taken
        // from the previous one must not be used after a second call.
        m_form = std::make_unique<RuleForm>(desk(), isPostScan, twoColumn);
        m_form->setFixedWidth(586);
        m_form->show();
        settle();
        return *m_form;
    }
    void open(const WeddingJob &job) { desk().navigate(DeskRoute::projectPage(job.id)); }
    // An overload pair: with an argument it stores the rules on the desk, without one it reads
    // them back. Tests compare the whole value, so a control that changes an unrelated field fails
    // too.
    void rules(const Rules &rules) { desk().setRules(rules); }
    Rules rules() { return desk().rules(); }

    // The titles of the shown cards, left column first, each top to bottom.
    QStringList cardTitles() const
    {
        QList<RuleSectionCard *> cards = m_form->findChildren<RuleSectionCard *>();
        // Cards that a type does not use may still exist as hidden children, so they are dropped
        // before sorting.
        cards.removeIf([&](RuleSectionCard *card) { return !card->isVisibleTo(m_form.get()); });
        // Positions are mapped to the form because pos() is relative to each card's own parent.
        // Comparing x before y puts a left card at (0, 300) ahead of a right card at (300, 0); the
        // order relies on cards in one column sharing the same x.
        std::sort(cards.begin(), cards.end(), [&](RuleSectionCard *a, RuleSectionCard *b) {
            const QPoint pa = a->mapTo(m_form.get(), QPoint()), pb = b->mapTo(m_form.get(), QPoint());
            return std::pair(pa.x(), pa.y()) < std::pair(pb.x(), pb.y());
        });
        QStringList titles;
        for (RuleSectionCard *card : cards)
            titles.append(card->title());
        return titles;
    }
    QComboBox *picker(const QString &title) { return named<QComboBox>(m_form.get(), title); }
    QStringList options(QComboBox *box)
    {
        QStringList titles;
        for (int i = 0; i < box->count(); ++i)
            titles.append(box->itemText(i));
        return titles;
    }
    void choose(QComboBox *box, const QString &title)
    {
        // findText matches the full text exactly and gives -1 when it is absent. The ASSERT then
        // leaves only this helper, not the calling test, which goes on with the remaining checks.
        const int index = box->findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        box->setFocus(); // as a click does
        // setCurrentIndex does not emit activated, which Qt keeps for user choices, so the signal
        // is sent by hand. This also covers picking the item that is already current, where the
        // index does not change at all.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Types `text` into the field as one edit (what a paste does), keeping the focus there.
    void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        // With the old text selected, the insert replaces it in one step, so the form does not see
        // a half-typed number such as the "2" of "250". Empty text is entered as a Backspace over
        // the selection.
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            field->insert(text);
    }
    QList<ActionButton *> prominentPresets()
    {
        QList<ActionButton *> prominent;
        for (StrictnessPreset preset : allCases<StrictnessPreset>()) {
            // Relies on presetButton returning a button for each preset, since the pointer is used
            // without a check.
            if (ActionButton *button = m_form->quantityControls()->presetButton(preset); button->prominent())
                prominent.append(button);
        }
        return prominent;
    }

    // GoogleTest builds a new fixture for each test, so both jobs start fresh and are ready before
    // SetUp stores them.
    WeddingJob m_wedding = weddingJob();
    WeddingJob m_portrait = portraitJob();
    // Null until form() runs.
    std::unique_ptr<RuleForm> m_form;
};

// Sets type and rules together and reads the one-line summary. The same target rules are used for
// a wedding and an animal shoot: the animal summary drops the same-angle and moment parts,
// although the stored values are still there.
TEST_F(RuleFormTest, TheSummaryAndTheWarningFollowTheRulesAndTheType)
{
    RuleForm &f = form(false);
    Rules target = rulesPreset(wedding);
    target.quantity = QuantityMode::target;
    target.count = 250;
    const struct {
        ShootingType type;
        Rules rules;
        const char *summary;
    } cases[] = {
        { wedding, target, "目标 250 张 · 同角度最多 2 张 · 独立环节至少 1 张" },
        { animal, target, "目标 250 张" },
        { landscape, rulesPreset(landscape), "不限 · 同角度最多 1 张" },
    };
    for (const auto &c : cases) {
        desk().setSelectedType(c.type);
        rules(c.rules);
        EXPECT_EQ(f.summary(), QString::fromUtf8(c.summary));
        EXPECT_FALSE(f.warningShown());
    }
    // The cases hold copies of target, so changing it here does not touch them. The type is still
    // landscape from the last case, and a target of 0 photos has to raise the warning.
    target.count = 0;
    rules(target);
    EXPECT_TRUE(f.warningShown());
}

// Checks which cards show, and in which column order, for a type before and after a scan, with and
// without an open job. Rows without a job leave the desk as it was, so they must stay ahead of the
// rows that open one.
TEST_F(RuleFormTest, CardsShowByTypeAndScan)
{
    const QString one = QStringLiteral("① 交片张数与连拍留片"), two = QStringLiteral("② 风格与创作保留");
    const QString people = QStringLiteral("③ 闭眼 / 跑焦 / 曝光处置");
    const QString floor = QStringLiteral("④ 婚礼环节保底");
    const QString quotas = QStringLiteral("④ 本单实测内容配额（扫后动态出现）");
    const struct {
        std::optional<WeddingJob> job;
        ShootingType type;
        bool isPostScan;
        QStringList titles; // left column first, each top to bottom
    } cases[] = {
        { std::nullopt, wedding, false, { one, two, people, floor } },
        { std::nullopt, portrait, false, { one, two, people } },
        { std::nullopt, animal, false, { one, two, QStringLiteral("③ 打鸟 / 宠物废片处置") } },
        { std::nullopt, landscape, false, { one, two, QStringLiteral("③ 风光 / 建筑废片处置") } },
        // After a scan a wedding always has quotas; other types when they have group sets or topics.
        { std::nullopt, wedding, true, { one, two, people, quotas } },
        { std::nullopt, portrait, true, { one, two, people } },
        { m_portrait, portrait, true, { one, two, people, quotas } },
        { m_portrait, commerce, true, { one, two, people } },
        { m_wedding, animal, true, { one, two, QStringLiteral("③ 打鸟 / 宠物废片处置") } },
    };
    for (const auto &c : cases) {
        // The job is opened before the type is chosen because opening one also sets the desk's
        // selected type.
        if (c.job)
            open(*c.job);
        form(c.isPostScan);
        // Chosen after the form is built, so the cards have to follow a live change of type and
        // not just the state at construction.
        desk().setSelectedType(c.type);
        EXPECT_EQ(cardTitles(), c.titles) << rawValue(c.type).toStdString() << " " << c.isPostScan;
    }
}

// Passes false for the column choice and expects the cards from top to bottom. The titles are cut
// to their leading circled digit, so the wording can change without breaking this test.
TEST_F(RuleFormTest, OneColumnStacksTheFourCardsInOrder)
{
    form(false, false);
    desk().setSelectedType(wedding);
    // The type was changed after form() had settled the layout, so it is settled again before
    // positions are read.
    settle();
    QList<RuleSectionCard *> cards = m_form->findChildren<RuleSectionCard *>();
    // Hidden cards are not filtered out here, so the form must hold exactly four. y() is relative
    // to the parent, which gives a usable order only while the cards share one.
    std::sort(
        cards.begin(), cards.end(), [&](RuleSectionCard *a, RuleSectionCard *b) { return a->y() < b->y(); });
    QStringList titles;
    for (RuleSectionCard *card : cards)
        titles.append(card->title().left(1));
    EXPECT_EQ(titles, (QStringList { "①", "②", "③", "④" }));
}

// The quantity field sets two things at once: a number stores the count and turns unlimited into a
// target, while an empty field turns the mode to unlimited. Other modes survive a typed number, so
// a cap of 100 becomes a cap of 300.
TEST_F(RuleFormTest, TheQuantityFieldWritesEveryIntegerItReadsAndKeepsTheTypedText)
{
    RuleForm &f = form(false);
    RuleField *field = f.quantityControls()->quantityField();
    const auto quantity = [](QuantityMode mode, int count) {
        Rules rules = rulesPreset(wedding);
        rules.quantity = mode;
        rules.count = count;
        return rules;
    };
    // The count of 600 is kept while the mode is unlimited. Typing 250 must give a target of 250,
    // and clearing a target of 250 must give unlimited with 250 still stored.
    const Rules unlimited = quantity(QuantityMode::unlimited, 600);
    const Rules target = quantity(QuantityMode::target, 250);
    // A leading plus is read, so "+7" stores 7. Zero is stored as well, although it makes the
    // rules invalid. A minus sign, a letter, a leading space and 2147483648, one above the largest
    // 32-bit int, leave the rules untouched.
    const struct {
        Rules before;
        const char *typed;
        Rules after;
    } cases[] = {
        { target, "", quantity(QuantityMode::unlimited, 250) },
        { unlimited, "250", target },
        { target, "+7", quantity(QuantityMode::target, 7) },
        { target, "0", quantity(QuantityMode::target, 0) },
        { unlimited, "0", quantity(QuantityMode::target, 0) },
        { quantity(QuantityMode::cap, 100), "300", quantity(QuantityMode::cap, 300) },
        { target, "-5", target },
        { target, "12a", target },
        { target, "2147483648", target },
        { target, " 7", target },
    };
    for (const auto &c : cases) {
        // A focused field keeps its typed text, so focus is dropped first; otherwise the text of
        // the previous case would stay in place of the new starting value.
        field->clearFocus();
        rules(c.before);
        type(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(rules(), c.after) << c.typed;
        EXPECT_EQ(field->text(), QString::fromUtf8(c.typed)) << "the typed text stays while typing";
        // The warning follows the stored rules and not the typed text: "12a" is ignored, the old
        // target of 250 stays valid and no warning shows.
        EXPECT_EQ(f.warningShown(), !c.after.valid()) << c.typed;
    }
    // Leaving the field shows what is stored.
    rules(target);
    // While the field has focus the plus sign stays; on leaving, the text is rewritten from the
    // stored 7.
    type(field, QStringLiteral("+7"));
    EXPECT_EQ(field->text(), QStringLiteral("+7"));
    field->clearFocus();
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    // Clearing switches the mode to unlimited. The count of 7 is still stored, but the field stays
    // blank in that mode instead of showing it again.
    type(field, QString());
    field->clearFocus();
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(f.quantityControls()->modeMenu()->currentText(), QStringLiteral("不限"));
}

// Choosing a mode must change that one field of the rules. The upper bound row belongs to the
// range mode, and the fill option to range and target.
TEST_F(RuleFormTest, TheModeMenuSetsTheModeAloneAndShowsItsRows)
{
    RuleForm &f = form(false);
    QComboBox *menu = f.quantityControls()->modeMenu();
    EXPECT_EQ(options(menu), (QStringList { "不限", "目标 N 张", "N–M 张", "最多 N 张" }));
    // Both controls are looked up once and kept through the loop; named() finds them even while
    // they are hidden.
    QLineEdit *upper = named<QLineEdit>(m_form.get(), QStringLiteral("上限"));
    QCheckBox *fill = named<QCheckBox>(m_form.get(), QStringLiteral("张数不足时允许用近重复照片补足"));
    const struct {
        const char *item;
        QuantityMode mode;
        bool upper, fill;
        const char *field;
    } cases[] = {
        { "N–M 张", QuantityMode::range, true, true, "600" },
        { "最多 N 张", QuantityMode::cap, false, false, "600" },
        { "目标 N 张", QuantityMode::target, false, true, "600" },
        { "不限", QuantityMode::unlimited, false, false, "" },
    };
    for (const auto &c : cases) {
        // The expected value starts from the rules as they are now, so the comparison also proves
        // that the count of 600 and the other fields survive the switch. Unlimited blanks the
        // field without clearing that count.
        Rules expected = rules();
        choose(menu, QString::fromUtf8(c.item));
        expected.quantity = c.mode;
        EXPECT_EQ(rules(), expected) << c.item;
        EXPECT_EQ(shown(upper, m_form.get()), c.upper) << c.item;
        EXPECT_EQ(shown(fill, m_form.get()), c.fill) << c.item;
        EXPECT_EQ(f.quantityControls()->quantityField()->text(), QString::fromUtf8(c.field));
    }
    // The loop ended on unlimited, where the upper bound is hidden, so the range mode is chosen
    // again before typing. Unlike the quantity field, this one stores a negative number and leaves
    // it to the warning.
    choose(menu, QStringLiteral("N–M 张"));
    type(upper, QStringLiteral("-3"));
    EXPECT_EQ(rules().upper, -3) << "nothing is clamped";
    EXPECT_TRUE(f.warningShown());
    fill->click();
    EXPECT_EQ(rules().fillWithSimilar, true);
    fill->click();
    EXPECT_EQ(rules().fillWithSimilar, false);
}

// Presses each preset for each type and compares the full rules with a table row. A row such as
// "IERE1" means eyes ignored, focus excluded, exposure in review, misfires excluded and a
// same-angle limit of 1.
TEST_F(RuleFormTest, EveryPresetRowIsStoredThroughItsButtonAndLightsItAlone)
{
    // Per type in declaration order: eyes, focus, exposure, misfire (Review, Exclude, Ignore) and the
    // same-angle limit ('-' leaves it as it was).
    const char *const loose[] = { "RRRR3", "RRRR3", "RRRR3", "RRRR3", "RRRR3", "RRRR3", "IRRR-", "IRRR-",
        "IRRR-", "IRRR3", "RRRR3" };
    // The rows are indexed by int(type), so they must keep the order of the enum, with one string
    // per type in each of the three tables.
    const char *const standard[] = { "RERE2", "RERE2", "RERE2", "RERE2", "RERE2", "RERE2", "IERE-", "IRRE-",
        "IERE-", "IERE1", "RERE2" };
    const char *const strict[] = { "EEEE1", "EEEE1", "EEEE1", "EEEE1", "EEEE1", "EEEE1", "IEEE-", "IEEE-",
        "IEEE-", "IEEE1", "EEEE1" };
    const std::pair<StrictnessPreset, const char *const *> tables[] = { { StrictnessPreset::loose, loose },
        { StrictnessPreset::standard, standard }, { StrictnessPreset::strict, strict } };
    // Letters other than R and E read as ignore, so 'I' needs no branch of its own.
    const auto mode = [](char code) {
        return code == 'R' ? QualityMode::review : code == 'E' ? QualityMode::exclude : QualityMode::ignore;
    };

    RuleForm &f = form(false);
    int rows = 0;
    for (const auto &[preset, table] : tables) {
        for (ShootingType type : allCases<ShootingType>()) {
            const char *row = table[int(type)];
            // Two starting points are needed for the '-' rows: a limit of 5 must stay 5 and an
            // unset limit must stay unset. No table row uses 5, so a preset that writes the limit
            // is always noticed.
            for (std::optional<int> sameAngle : { std::optional<int>(5), std::optional<int>() }) {
                Rules before;
                before.sameAngleLimit = sameAngle;
                // No preset may touch the burst limit; expected is copied from before, so the 4
                // has to come through unchanged.
                before.burstLimit = 4;
                desk().setSelectedType(type);
                rules(before);
                f.quantityControls()->presetButton(preset)->click();

                Rules expected = before;
                expected.technicalRules
                    = QualityRules { mode(row[0]), mode(row[1]), mode(row[2]), mode(row[3]) };
                if (row[4] != '-')
                    expected.sameAngleLimit = row[4] - '0';
                EXPECT_EQ(rules(), expected)
                    << rawValue(preset).toStdString() << " " << rawValue(type).toStdString();
                EXPECT_EQ(prominentPresets(), QList { f.quantityControls()->presetButton(preset) })
                    << rawValue(preset).toStdString() << " " << rawValue(type).toStdString();
            }
            // Counts pairs of preset and type, not the two starting limits, so the total is 3 × 11
            // = 33. A change in the number of types shows up there as a reminder to extend the
            // tables.
            ++rows;
        }
    }
    EXPECT_EQ(rows, 33);

    // The highlight follows the type without rewriting the rules; unset technical rules light none.
    desk().setSelectedType(landscape);
    f.quantityControls()->presetButton(StrictnessPreset::standard)->click();
    // The values of the landscape standard preset match no animal preset. After the switch the
    // rules must stay as they were and no button may be lit, since the highlight is worked out
    // from the rules and the current type.
    const Rules pressed = rules();
    desk().setSelectedType(animal);
    EXPECT_EQ(rules(), pressed);
    EXPECT_TRUE(prominentPresets().isEmpty());
    rules(Rules());
    EXPECT_TRUE(prominentPresets().isEmpty());
}

// A type shows the burst toggle, one of two same-angle rows, or neither. The stored limits do not
// depend on which control is visible.
TEST_F(RuleFormTest, TheBurstOrSameAngleBlockFollowsTheType)
{
    RuleForm &f = form(false);
    const QString burstToggle = QStringLiteral("限制每组动作完全相同的连拍张数");
    const QString burstRow = QStringLiteral("同动作连拍最多留");
    const struct {
        ShootingType type;
        bool toggle;
        const char *sameAngle; // the row's label, empty for none
    } cases[] = {
        { animal, true, "" },
        { commerce, false, "" },
        { plant, false, "" },
        { landscape, false, "同机位相似构图最多留" },
        { family, false, "同角度连拍最多留" },
    };
    for (const auto &c : cases) {
        desk().setSelectedType(c.type);
        EXPECT_EQ(shown(named<QCheckBox>(m_form.get(), burstToggle), m_form.get()), c.toggle);
        const QString label = QString::fromUtf8(c.sameAngle);
        // Both labels are tried for each type, so a type with one row must not show the other as
        // well. An empty label matches neither, so both must be hidden.
        for (const char *row : { "同机位相似构图最多留", "同角度连拍最多留" })
            EXPECT_EQ(
                shown(named<QLineEdit>(m_form.get(), QString::fromUtf8(row)), m_form.get()), label == row)
                << rawValue(c.type).toStdString() << row;
    }

    desk().setSelectedType(animal);
    rules(Rules());
    // Ticking the box stores a limit of 1 and reveals the number row. Unticking it stores an unset
    // value, not 0, and hides the row again.
    named<QCheckBox>(m_form.get(), burstToggle)->click();
    EXPECT_EQ(rules().burstLimit, 1);
    QLineEdit *burst = named<QLineEdit>(m_form.get(), burstRow);
    ASSERT_TRUE(shown(burst, m_form.get()));
    EXPECT_EQ(burst->text(), QStringLiteral("1"));
    EXPECT_EQ(f.summary(), QStringLiteral("不限 · 同动作连拍最多 1 张"));
    named<QCheckBox>(m_form.get(), burstToggle)->click();
    EXPECT_EQ(rules().burstLimit, std::nullopt);
    EXPECT_FALSE(shown(burst, m_form.get()));
    EXPECT_EQ(f.summary(), QStringLiteral("不限"));

    // A same-angle limit of 0 drops the summary's part; a hidden control keeps its value.
    desk().setSelectedType(landscape);
    // Zero is stored as typed, yet the summary reads plain "不限". Commerce then shows no same-angle
    // row, and the 0 must still be there after the switch.
    type(named<QLineEdit>(m_form.get(), QStringLiteral("同机位相似构图最多留")), QStringLiteral("0"));
    EXPECT_EQ(rules().sameAngleLimit, 0);
    EXPECT_EQ(f.summary(), QStringLiteral("不限"));
    desk().setSelectedType(commerce);
    EXPECT_EQ(rules().sameAngleLimit, 0);
}

// Covers the texts of the pickers, the choices they offer by type, and what a choice writes. Empty
// rules come first, so the defaults on screen are not stored values.
TEST_F(RuleFormTest, PickersShowAndWriteTheirFieldsByType)
{
    form(false);
    desk().setSelectedType(wedding);
    rules(Rules());
    for (const char *title : { "明显眨眼", "失焦和抖动", "曝光异常（过曝 / 死黑）", "空拍和误拍" }) {
        QComboBox *box = picker(QString::fromUtf8(title));
        ASSERT_TRUE(box) << title;
        EXPECT_EQ(box->currentText(), QStringLiteral("自动判断"));
        EXPECT_EQ(options(box), (QStringList { "自动判断", "移入已保留", "移入待复核", "移入已排除" }));
    }
    choose(picker(QStringLiteral("失焦和抖动")), QStringLiteral("移入已排除"));
    // Choosing one picker creates the whole set of technical rules; the three pickers that were
    // not touched are stored as automatic.
    EXPECT_EQ(rules().technicalRules,
        (QualityRules {
            QualityMode::automatic, QualityMode::exclude, QualityMode::automatic, QualityMode::automatic }));

    // "不拦截" is offered only while it is the current mode.
    desk().setSelectedType(landscape);
    // The wedding pickers do not normally offer "不拦截", so the state is reached through the
    // landscape loose preset, which ignores eyes. The rules carry over when the type changes.
    m_form->quantityControls()->presetButton(StrictnessPreset::loose)->click();
    desk().setSelectedType(wedding);
    QComboBox *eyes = picker(QStringLiteral("明显眨眼"));
    EXPECT_EQ(eyes->currentText(), QStringLiteral("不拦截"));
    EXPECT_EQ(options(eyes).last(), QStringLiteral("不拦截"));
    // Once another mode is chosen, "不拦截" is no longer current and must drop out of the list.
    choose(eyes, QStringLiteral("移入待复核"));
    EXPECT_EQ(rules().technicalRules->eyes, QualityMode::review);
    EXPECT_FALSE(options(eyes).contains(QStringLiteral("不拦截")));

    // Creative options, and unset fields shown at their defaults and stored once chosen.
    const struct {
        ShootingType type;
        QStringList shown, hidden;
    } cases[] = {
        { commerce, { "有意模糊 / 柔焦", "失焦和抖动", "曝光异常（过曝 / 死黑）", "静物与细节" },
            { "明显眨眼", "大合影高清查闭眼（更准，扫大合影略慢）", "高调逆光 / 剪影", "空镜与场地" } },
        { animal, { "飞鸟动感拖影", "羽翼 / 眼部跑焦" }, { "高调逆光 / 剪影", "明显眨眼", "静物与细节" } },
        { landscape, { "慢门流水 / 长曝光", "手持抖动 / 失焦", "死白过曝 / 死黑欠曝", "高调逆光 / 剪影" },
            { "明显眨眼", "静物与细节", "空镜与场地" } },
        { event, { "大合影高清查闭眼（更准，扫大合影略慢）", "空镜与场地", "明显眨眼" },
            { "静物与细节", "高调逆光 / 剪影" } },
    };
    for (const auto &c : cases) {
        desk().setSelectedType(c.type);
        for (const auto &[titles, visible] : { std::pair(c.shown, true), std::pair(c.hidden, false) }) {
            for (const QString &title : titles) {
                // A title may belong to a picker or a checkbox, so both are tried. If neither
                // exists the pointer is null, which shown() reports as hidden.
                QWidget *control = picker(title) ? static_cast<QWidget *>(picker(title))
                                                 : named<QCheckBox>(m_form.get(), title);
                EXPECT_EQ(shown(control, m_form.get()), visible)
                    << rawValue(c.type).toStdString() << " " << title.toStdString();
            }
        }
    }
    desk().setSelectedType(landscape);
    QComboBox *highKey = picker(QStringLiteral("高调逆光 / 剪影"));
    EXPECT_EQ(options(highKey), (QStringList { "默认筛选", "优先保留", "待复核" }));
    EXPECT_EQ(highKey->currentText(), QStringLiteral("默认筛选"));
    // The default is already on display, but the field is unset until it is picked. Choosing the
    // current item has to store it, which works because choose() sends activated even when the
    // index stays the same.
    choose(highKey, QStringLiteral("默认筛选"));
    EXPECT_EQ(rules().highKey, CreativeMode::standard);
    desk().setSelectedType(wedding);
    QComboBox *empty = picker(QStringLiteral("空镜与场地"));
    EXPECT_EQ(options(empty), (QStringList { "正常保留", "多留", "少留" }));
    EXPECT_EQ(empty->currentText(), QStringLiteral("正常保留"));
    choose(empty, QStringLiteral("少留"));
    EXPECT_EQ(rules().emptyScenes, DetailMode::fewer);
    EXPECT_EQ(rules().highKey, CreativeMode::standard) << "a hidden picker keeps its value";
    named<QCheckBox>(m_form.get(), QStringLiteral("大合影高清查闭眼（更准，扫大合影略慢）"))->click();
    EXPECT_EQ(rules().inspectGroupFaces, true);
}

// Compares the widget pointers before and after a tour of the types. A control that is deleted,
// recreated or reordered fails the test; other tests here depend on this, as they keep pointers
// across a change of type.
TEST_F(RuleFormTest, ATypeSwitchUpdatesTheControlsInPlace)
{
    form(false);
    desk().setSelectedType(wedding);
    const QList<QWidget *> before = m_form->findChildren<QWidget *>();
    for (ShootingType type : allCases<ShootingType>())
        desk().setSelectedType(type);
    desk().setSelectedType(wedding);
    EXPECT_EQ(m_form->findChildren<QWidget *>(), before);
}

// With empty rules the field shows 1 although nothing is stored, and typing makes the value real.
TEST_F(RuleFormTest, BeforeAScanTheWeddingFloorDefaultsToOne)
{
    RuleForm &f = form(false);
    desk().setSelectedType(wedding);
    rules(Rules());
    QLineEdit *floor = named<QLineEdit>(m_form.get(), QStringLiteral("每个独立环节至少留"));
    ASSERT_TRUE(shown(floor, m_form.get()));
    EXPECT_EQ(floor->text(), QStringLiteral("1"));
    type(floor, QStringLiteral("4"));
    EXPECT_EQ(rules().weddingMinimum, 4);
    EXPECT_TRUE(f.summary().endsWith(QStringLiteral("独立环节至少 4 张")));
    // Only an integer `int` can hold is written; a count field may go negative, flagged, not clamped.
    for (const char *ignored : { "4x", "", "+", "2147483648", "４" }) {
        type(floor, QString::fromUtf8(ignored));
        EXPECT_EQ(rules().weddingMinimum, 4) << ignored;
    }
    type(floor, QStringLiteral("-1"));
    EXPECT_EQ(rules().weddingMinimum, -1);
    EXPECT_TRUE(f.warningShown());
}

// Follows moment minimums from the stored map to rows, through the menu that adds them, and back
// to an empty map. A moment is offered in the menu only while it has no row.
TEST_F(RuleFormTest, AfterAWeddingScanMomentsAreAddedEditedAndRemoved)
{
    open(m_wedding);
    form(true);
    ASSERT_EQ(desk().selectedType(), wedding);
    // The job has a group of two: the group limit shows its default.
    EXPECT_EQ(named<QLineEdit>(m_form.get(), QStringLiteral("同组合影最多留"))->text(), QStringLiteral("2"));

    QLineEdit *toast = named<QLineEdit>(m_form.get(), QStringLiteral("敬酒至少留"));
    ASSERT_TRUE(shown(toast, m_form.get()));
    EXPECT_EQ(toast->text(), QStringLiteral("2"));
    // A moment minimum of 0 stays in the map and keeps its row. Topic minimums differ: there, 0
    // removes the entry.
    type(toast, QStringLiteral("0"));
    EXPECT_EQ(rules().momentMinimums, (std::map<WeddingMoment, int> { { WeddingMoment::toast, 0 } }));

    auto *menu = named<QPushButton>(m_form.get(), QStringLiteral("指定必拍环节保底…"));
    ASSERT_TRUE(menu);
    // Looks at visible actions only, so null means that the menu does not offer the moment at
    // present. The toast is missing at first because the job already stores a minimum for it.
    const auto item = [&](const QString &title) -> QAction * {
        for (QAction *action : menu->menu()->actions()) {
            if (action->text() == title && action->isVisible())
                return action;
        }
        return nullptr;
    };
    EXPECT_FALSE(item(QStringLiteral("敬酒")));
    const struct {
        std::optional<int> floor;
        int added;
    } cases[] = { { 3, 3 }, { std::nullopt, 1 }, { 0, 1 }, { 1, 1 }, { 2, 2 } };
    // A new moment starts at the general wedding floor but never below 1: a floor of 3 gives 3,
    // while an unset floor and a floor of 0 both give 1.
    for (const auto &c : cases) {
        Rules r = rules();
        r.weddingMinimum = c.floor;
        // Takes the tea entry out again so that the menu offers it in the next round. The map is
        // present because the job stored one for the toast.
        r.momentMinimums->erase(WeddingMoment::tea);
        rules(r);
        item(QStringLiteral("敬茶"))->trigger();
        EXPECT_EQ(rules().momentMinimums->at(WeddingMoment::tea), c.added);
        EXPECT_FALSE(item(QStringLiteral("敬茶")));
        EXPECT_EQ(
            named<QLineEdit>(m_form.get(), QStringLiteral("敬茶至少留"))->text(), QString::number(c.added));
    }

    // The loop leaves tea at 2 and toast at 0. Removing both must leave a map that is set but
    // empty, and the toast goes back into the menu.
    named<QPushButton>(m_form.get(), QStringLiteral("移除 敬茶至少留"))->click();
    named<QPushButton>(m_form.get(), QStringLiteral("移除 敬酒至少留"))->click();
    EXPECT_EQ(rules().momentMinimums, (std::map<WeddingMoment, int> {})) << "an empty map, not an unset one";
    EXPECT_FALSE(shown(toast, m_form.get()));
    EXPECT_TRUE(item(QStringLiteral("敬酒")));
}

// Topic minimums are edited one at a time: the picker chooses the topic, the field beside it edits
// that topic's number, and each stored minimum has a button that clears it.
TEST_F(RuleFormTest, AfterAScanTopicMinimumsAreEditedForTheRecognisedTopics)
{
    open(m_wedding);
    RuleForm &f = form(true);
    QComboBox *topics = picker(QStringLiteral("已识别内容"));
    ASSERT_TRUE(shown(topics, m_form.get()));
    // In the theme order of the type; the first is current until one is picked.
    EXPECT_EQ(options(topics),
        (QStringList { "敬茶（本单扫出 1 张）", "新娘（本单扫出 2 张）", "新郎（本单扫出 1 张）" }));
    EXPECT_EQ(topics->currentText(), QStringLiteral("敬茶（本单扫出 1 张）"));
    EXPECT_EQ(f.selectedTopic(), std::nullopt);

    // A stored minimum for a topic this shoot did not show keeps its row.
    QPushButton *bird = named<QPushButton>(m_form.get(), QStringLiteral("清除 飞鸟 · 至少 1 张"));
    ASSERT_TRUE(shown(bird, m_form.get()));

    // A moment row could carry this same name, but the job stores no tea moment, so the shown
    // field is the one for the topic. It reads 0 because no minimum is stored yet.
    QLineEdit *tea = named<QLineEdit>(m_form.get(), QStringLiteral("敬茶至少留"));
    ASSERT_TRUE(shown(tea, m_form.get()));
    EXPECT_EQ(tea->text(), QStringLiteral("0"));
    type(tea, QStringLiteral("2"));
    EXPECT_EQ(rules().topicMinimums, (std::map<Topic, int> { { Topic::tea, 2 }, { Topic::bird, 1 } }));
    EXPECT_TRUE(
        shown(named<QPushButton>(m_form.get(), QStringLiteral("清除 敬茶 · 至少 2 张")), m_form.get()));
    // Typing 0 erases the topic's entry instead of storing a zero; the bird minimum must not be
    // affected.
    type(tea, QStringLiteral("0"));
    EXPECT_EQ(rules().topicMinimums, (std::map<Topic, int> { { Topic::bird, 1 } }));

    choose(topics, QStringLiteral("新娘（本单扫出 2 张）"));
    EXPECT_EQ(f.selectedTopic(), Topic::bride);
    EXPECT_EQ(rules().topicMinimums, (std::map<Topic, int> { { Topic::bird, 1 } }))
        << "picking writes nothing";
    // The field is named after the picked topic, so it has to be looked up again by its new name.
    QLineEdit *bride = named<QLineEdit>(m_form.get(), QStringLiteral("新娘至少留"));
    ASSERT_TRUE(shown(bride, m_form.get()));
    type(bride, QStringLiteral("3"));
    // The button names contain the current number, so the bride's button is found under "至少 3 张"
    // once 3 has been typed.
    named<QPushButton>(m_form.get(), QStringLiteral("清除 飞鸟 · 至少 1 张"))->click();
    EXPECT_EQ(rules().topicMinimums, (std::map<Topic, int> { { Topic::bride, 3 } }));
    named<QPushButton>(m_form.get(), QStringLiteral("清除 新娘 · 至少 3 张"))->click();
    EXPECT_EQ(rules().topicMinimums, (std::map<Topic, int> {})) << "the last one leaves an empty map";

    // A type whose themes lack every recognised topic hides the block; the pick outlives it.
    desk().setSelectedType(commerce);
    EXPECT_FALSE(shown(topics, m_form.get()));
    // The picker comes back with the bride chosen, not the first entry, so the selection is not
    // reset while the block is hidden.
    desk().setSelectedType(wedding);
    EXPECT_EQ(topics->currentText(), QStringLiteral("新娘（本单扫出 2 张）"));
}

// A portrait job has a group and recognised topics, so it gets the quota card, but the moment menu
// belongs to weddings and must be hidden or absent. A group limit of 0 is stored as typed and
// raises the warning.
TEST_F(RuleFormTest, ThePortraitQuotasHaveTheGroupLimitAndTheTopicsButNoMoments)
{
    open(m_portrait);
    RuleForm &f = form(true);
    EXPECT_TRUE(f.hasPostScanContent());
    QLineEdit *groups = named<QLineEdit>(m_form.get(), QStringLiteral("同组合影最多留"));
    ASSERT_TRUE(shown(groups, m_form.get()));
    type(groups, QStringLiteral("0"));
    EXPECT_EQ(rules().formalGroupLimit, 0);
    EXPECT_TRUE(f.warningShown());
    EXPECT_FALSE(shown(named<QPushButton>(m_form.get(), QStringLiteral("指定必拍环节保底…")), m_form.get()));
    EXPECT_EQ(
        picker(QStringLiteral("已识别内容"))->currentText(), QStringLiteral("面部特写（本单扫出 2 张）"));
}

// Runs the accessibility check on the wedding form before and after a scan, since the two show
// different controls. The faults are joined into one text and compared with an empty one, so a
// failure prints the complete list.
TEST_F(RuleFormTest, EveryControlIsNamedAndTabsInReadingOrder)
{
    for (bool isPostScan : { false, true }) {
        open(m_wedding);
        form(isPostScan);
        EXPECT_EQ(accessibilityFaults(m_form.get()).join(u'\n').toStdString(), "") << isPostScan;
    }
}

} // namespace
