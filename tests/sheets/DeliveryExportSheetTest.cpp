/*
 * Drives the export sheet as a user would, with clicks, picker entries and menu rows, and checks
 * its labels, its enabled controls and the choices it hands over. Each test opens a job on the
 * fixture's desk, builds a sheet over it with sheetFor and reads the outcome from the widgets or
 * from a Recorded that the sheet's callbacks fill. The helpers let events settle after each
 * action, so that the sheet has followed before the next check. No export is run here: the choices
 * stop at the callback.
 */
#include "../model/QtPrinters.h"
#include "AccessibilityCheck.h"
#include "DeliveryFixture.h"

#include "pages/RulePicker.h"
#include "pages/RuleToggle.h"
#include "sheets/DeliveryExportSheet.h"
#include "sheets/ExportScopeControls.h"
#include "sheets/MomentSummary.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/Menu.h"
#include "model/UserSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

// What a sheet under test handed over.
struct Recorded {
    // One entry for each export handed over, so an empty list proves that a press did nothing.
    QList<DeliveryChoices> exported;
    int switched = 0;
};

using Sheet = std::unique_ptr<DeliveryExportSheet>;

QString countLine(const Sheet &sheet)
{
    return sheet->countLine()->text();
}

// Presses an action button and lets the sheet follow.
void press(QAbstractButton *button)
{
    // A real click rather than a direct call, so a disabled button stays without effect, which the
    // cap test relies on.
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

void flip(RuleToggle *toggle)
{
    // The click goes to the check box inside the toggle, and a second flip restores the first
    // state.
    press(toggle->box());
}

// Chooses the entry of that title in the picker, as the photographer does.
void choose(RulePicker *picker, const QString &title)
{
    QComboBox *box = picker->box();
    const int index = box->findText(title);
    // A fatal assertion leaves only this helper, not the calling test, which goes on with the
    // picker unchanged.
    ASSERT_GE(index, 0) << title.toStdString();
    box->setCurrentIndex(index);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand.
    emit box->activated(index);
    settle();
}

// The menu's rows, made as when it opens.
QList<QAction *> rows(MenuButton *menu)
{
    // Emitting aboutToShow builds the rows without opening a popup, which would wait for input.
    // The actions are read afterwards, as an earlier list may be out of date.
    emit menu->rowsMenu().aboutToShow();
    return menu->rowsMenu().actions();
}

// Picks the row of that text in the menu.
void pick(ExportChoicesMenu *menu, const QString &text)
{
    QAction *found = nullptr;
    for (QAction *action : rows(menu)) {
        if (action->text() == text)
            found = action;
    }
    // Stops before the null action is triggered and names the text that was not offered.
    ASSERT_NE(found, nullptr) << text.toStdString();
    found->trigger();
    settle();
}

// The rows' texts with a tick after the checked ones, so one comparison covers order, wording and
// state. Separators are left out.
QStringList rowTexts(ExportChoicesMenu *menu)
{
    QStringList texts;
    for (QAction *action : rows(menu)) {
        if (!action->isSeparator())
            texts.append(action->text() + (action->isChecked() ? QStringLiteral(" ✓") : QString()));
    }
    return texts;
}

// A scope limited to kept photos and otherwise open. Tests narrow it further, for instance by
// colour.
ExportScope kept()
{
    ExportScope scope;
    scope.status = GalleryStatus::keep;
    return scope;
}

// Builds sheets over the fixture's desk. The callbacks hold the Recorded by reference, so a test
// must declare it before the sheet, which is then destroyed first.
class DeliveryExportSheetTest : public DeliveryTest {
protected:
    // The sheet over the open project for a request, shown.
    Sheet sheetFor(Recorded &recorded, const std::optional<QSet<QString>> &selection = std::nullopt,
        const ExportScope &scope = {})
    {
        DeliveryExportRequest request;
        request.scope = scope;
        request.selection = selection;
        // The sheet has no parent, so the unique_ptr alone owns it and it can still be inspected
        // after it closes.
        auto sheet = std::make_unique<DeliveryExportSheet>(
            desk(), request, XMPLabelPreset::bridgeCN, [&recorded] { ++recorded.switched; },
            [&recorded](const DeliveryChoices &choices) { recorded.exported.append(choices); },
            [](QWidget &, const PhotoComparison &) {});
        sheet->show();
        settle();
        return sheet;
    }
};

TEST_F(DeliveryExportSheetTest, AStatusPressChangesTheCounts)
{
    open(weddingJob());
    Recorded recorded;
    Sheet sheet = sheetFor(recorded);
    EXPECT_EQ(sheet->width(), DeliveryExportSheet::sheetWidth);
    EXPECT_EQ(sheet->windowTitle(), "导出照片");
    // Seven readable photos have seven JPEGs, and two of them add a CR3 and a DNG: 7 + 2 = 9
    // files.
    EXPECT_EQ(countLine(sheet), "7 张照片 · 9 个原片文件");
    // Mint marks a count that can be exported; the count turns to the muted colour when nothing
    // matches.
    EXPECT_EQ(sheet->countLine()->palette().color(QPalette::WindowText), Colors::mint());
    EXPECT_FALSE(sheet->banner()->isHidden()) << "a RAW original is taken";
    // In the order all, kept, excluded, to be reviewed; the presses below go by index.
    const QList<ActionButton *> &statuses = sheet->scopeControls()->statusButtons();
    QStringList names;
    for (ActionButton *button : statuses)
        names.append(button->objectName());
    EXPECT_EQ(names,
        QStringList(
            { "export-state-全部", "export-state-已保留", "export-state-已排除", "export-state-待复核" }));
    EXPECT_TRUE(statuses[0]->prominent());
    EXPECT_TRUE(statuses[0]->isChecked());

    press(statuses[1]);
    // Both RAW originals belong to kept photos, so five photos make 5 + 2 = 7 files.
    EXPECT_EQ(countLine(sheet), "5 张照片 · 7 个原片文件");
    EXPECT_TRUE(statuses[1]->prominent() && statuses[1]->isChecked());
    EXPECT_FALSE(statuses[0]->prominent() || statuses[0]->isChecked());
    EXPECT_TRUE(sheet->options().exportScope.status == GalleryStatus::keep);
    press(statuses[1]);
    EXPECT_TRUE(statuses[1]->isChecked()) << "pressing the current status keeps it";

    press(statuses[2]);
    EXPECT_EQ(countLine(sheet), "1 张照片 · 1 个原片文件");
    // The faults are joined into one string, so a failure prints them instead of only a count.
    EXPECT_EQ(accessibilityFaults(sheet.get()).join("\n").toStdString(), "");
}

TEST_F(DeliveryExportSheetTest, ASelectionOfTwelveSurvivesClearingTheConditions)
{
    const WeddingJob job = plainJob(20);
    open(job, [](WeddingJob &job) {
        // Only the first photo is red, so the colour condition cuts the twelve selected photos
        // down to one.
        job.finderColors = std::map<QString, FinderColor> { { job.photos[0].path, FinderColor::red } };
    });
    QSet<QString> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.insert(job.photos[i].path);
    // Kept and red together with a selection: the three conditions apply at once, and clearing
    // must remove only the first two.
    ExportScope red = kept();
    red.color = FinderColor::red;
    Recorded recorded;
    Sheet sheet = sheetFor(recorded, twelve, red);
    EXPECT_FALSE(sheet->selectionLine()->isHidden());
    EXPECT_EQ(sheet->selectionLine()->text(), "范围限定为手动选中的 12 张");
    EXPECT_TRUE(sheet->preserveToggle()->isHidden());
    EXPECT_EQ(countLine(sheet), "1 张照片 · 1 个原片文件");

    press(sheet->clearButton());
    // Clearing resets the scope to its default, any status included, and leaves the selection
    // alone.
    EXPECT_EQ(sheet->options().exportScope, ExportScope {});
    EXPECT_FALSE(sheet->options().preserveOtherFilters);
    EXPECT_EQ(countLine(sheet), "12 张照片 · 12 个原片文件");
    EXPECT_EQ(sheet->selectionLine()->text(), "范围限定为手动选中的 12 张");
    EXPECT_EQ(sheet->scopeControls()->colorPicker()->box()->currentText(), "不限");
    press(sheet->exportButton());
    ASSERT_EQ(recorded.exported.size(), 1);
    // The twelve go over as explicit ids, because a selection is narrower than the whole kept set.
    EXPECT_EQ(recorded.exported[0].specificIDs, twelve);
}

TEST_F(DeliveryExportSheetTest, ASearchLeavingFortyOfThreeHundredIsKeptUnlessSwitchedOff)
{
    // Three hundred photos, forty of which answer to the search for vows.
    open(plainJob(300, 40, QStringLiteral("vows")));
    // Set before the sheet is built, so the toggle for keeping the other filters is offered at
    // once and starts checked.
    desk().setQuery(QStringLiteral("vows"));
    Recorded recorded;
    Sheet sheet = sheetFor(recorded);
    RuleToggle *preserve = sheet->preserveToggle();
    EXPECT_FALSE(preserve->isHidden());
    EXPECT_TRUE(preserve->box()->isChecked());
    EXPECT_TRUE(sheet->selectionLine()->isHidden());
    EXPECT_EQ(countLine(sheet), "40 张照片 · 40 个原片文件");
    flip(preserve);
    EXPECT_EQ(countLine(sheet), "300 张照片 · 300 个原片文件");

    // The workspace's search changing under the open sheet.
    flip(preserve);
    desk().setQuery(QStringLiteral("vows/IMG_000"));
    settle();
    // IMG_0001 to IMG_0009 match; IMG_0010 does not, since it begins with IMG_001.
    EXPECT_EQ(countLine(sheet), "9 张照片 · 9 个原片文件");
}

TEST_F(DeliveryExportSheetTest, FormatMenuLabelsAndTheCopyToggleFollowTheRAWOriginals)
{
    open(weddingJob());
    Recorded recorded;
    Sheet sheet = sheetFor(recorded);
    ExportChoicesMenu *formats = sheet->formatMenu();
    EXPECT_EQ(formats->text(), "原片格式 · 全部");
    EXPECT_EQ(formats->accessibleName(), "原片格式");
    // No format is ticked while all are taken: an empty set of formats means no restriction.
    EXPECT_EQ(rowTexts(formats), QStringList({ "全部", "CR3", "DNG", "JPG" }));

    // The first pick narrows from all formats to JPG alone, and later picks add to the set or take
    // from it.
    pick(formats, "JPG");
    EXPECT_FALSE(sheet->copyXMPToggle()->isEnabled()) << "JPEGs only";
    pick(formats, "CR3");
    EXPECT_EQ(formats->text(), "原片格式 · CR3、JPG") << "in the order offered";
    EXPECT_EQ(rowTexts(formats), QStringList({ "全部", "CR3 ✓", "DNG", "JPG ✓" }));
    // Seven JPEGs and one CR3 make 8 files. Leaving out the DNG drops a file but no photo, as its
    // JPEG still counts.
    EXPECT_EQ(countLine(sheet), "7 张照片 · 8 个原片文件");
    EXPECT_TRUE(sheet->copyXMPToggle()->isEnabled());
    flip(sheet->copyXMPToggle());
    EXPECT_TRUE(sheet->options().copyExistingXMP);

    pick(formats, "CR3"); // only JPG now: no RAW original is taken
    EXPECT_EQ(formats->text(), "原片格式 · JPG");
    EXPECT_TRUE(sheet->banner()->isHidden());
    EXPECT_FALSE(sheet->copyXMPToggle()->isEnabled());
    EXPECT_FALSE(sheet->copyXMPToggle()->box()->isChecked());
    // The option itself is cleared, not merely greyed out, so it cannot come back when RAW
    // originals return.
    EXPECT_FALSE(sheet->options().copyExistingXMP);

    pick(formats, "全部");
    EXPECT_EQ(formats->text(), "原片格式 · 全部");
    EXPECT_FALSE(sheet->banner()->isHidden());
    EXPECT_FALSE(sheet->options().copyExistingXMP) << "switched off, not restored";

    ExportChoicesMenu *topics = sheet->topicMenu();
    // The untagged photos have no RAW companion, so photos and files are equal in number.
    pick(topics, "未分类");
    EXPECT_EQ(topics->text(), "内容主题 · 未分类");
    EXPECT_EQ(countLine(sheet), "3 张照片 · 3 个原片文件");
}

TEST_F(DeliveryExportSheetTest, AHiddenFormatTheProjectNoLongerOffersStaysInForce)
{
    open(weddingJob());
    ExportScope stale;
    // Neither TIF nor the cat topic occurs in the wedding job, so the menus have no row for them
    // and read as all, while the scope still filters by them.
    stale.formats = { "TIF" };
    stale.topics = { Topic::cat };
    Recorded recorded;
    Sheet sheet = sheetFor(recorded, std::nullopt, stale);
    EXPECT_EQ(sheet->formatMenu()->text(), "原片格式 · 全部");
    EXPECT_EQ(sheet->topicMenu()->text(), "内容主题 · 全部");
    EXPECT_EQ(countLine(sheet), "0 张照片 · 0 个原片文件");
    EXPECT_EQ(sheet->countLine()->palette().color(QPalette::WindowText), Colors::muted());
    EXPECT_FALSE(sheet->exportButton()->isEnabled());

    // Both menus must be reset: either leftover condition alone would still match nothing.
    pick(sheet->topicMenu(), "全部");
    pick(sheet->formatMenu(), "全部");
    EXPECT_EQ(countLine(sheet), "7 张照片 · 9 个原片文件");
    EXPECT_TRUE(sheet->exportButton()->isEnabled());
}

TEST_F(DeliveryExportSheetTest, RatingsOffHideThePresetRowButItsChoicesAreHandedOver)
{
    open(weddingJob());
    Recorded recorded;
    Sheet sheet = sheetFor(recorded, std::nullopt, kept());
    EXPECT_FALSE(sheet->presetRow()->isHidden());
    EXPECT_EQ(sheet->presetPicker()->box()->currentText(), "Adobe Bridge（中文默认）");
    // The preset is chosen before ratings are switched off, to show that hiding its row does not
    // discard the choice.
    choose(sheet->presetPicker(), "Lightroom Classic（色名）");
    flip(sheet->writeRatingsToggle());
    EXPECT_TRUE(sheet->presetRow()->isHidden());
    flip(sheet->verifyToggle());

    press(sheet->exportButton());
    ASSERT_EQ(recorded.exported.size(), 1);
    // In order: no ids, as the whole kept set is taken; any format; no sidecars copied; no ratings
    // written; the chosen preset; the default one star; strict hashes on.
    const DeliveryChoices expected { std::nullopt, {}, false, false, XMPLabelPreset::lightroom, 1, true };
    EXPECT_EQ(recorded.exported[0], expected);
    // The chosen preset goes over with this export only; the user settings file must not gain the
    // key.
    EXPECT_FALSE(QSettings(userSettingsFile(), QSettings::IniFormat).contains("sorvani.xmpLabelPreset"))
        << "this export's choice is not remembered";
}

TEST_F(DeliveryExportSheetTest, OverTheCapTheWholeKeptSetCannotBeDeliveredButANarrowerScopeCan)
{
    open(weddingJob(), [](WeddingJob &job) {
        // Five photos are kept against a cap of three, so the notice reports 5 - 3 = 2 too many.
        job.rules.quantity = QuantityMode::cap;
        job.rules.count = 3;
    });
    Recorded recorded;
    Sheet sheet = sheetFor(recorded, std::nullopt, kept());
    EXPECT_FALSE(sheet->countNotice()->isHidden());
    EXPECT_EQ(sheet->countNotice()->text(), "超出交付上限 2 张");
    EXPECT_FALSE(sheet->exportButton()->isEnabled());
    // Pressed although disabled, to show that nothing is handed over.
    press(sheet->exportButton());
    EXPECT_TRUE(recorded.exported.isEmpty());

    // Red leaves only the first frame. The scope is no longer the whole kept set, so the cap does
    // not block it and the id is handed over.
    choose(sheet->scopeControls()->colorPicker(), "红色");
    EXPECT_TRUE(sheet->countNotice()->isHidden());
    EXPECT_TRUE(sheet->exportButton()->isEnabled());
    press(sheet->exportButton());
    ASSERT_EQ(recorded.exported.size(), 1);
    EXPECT_EQ(recorded.exported[0].specificIDs, QSet<QString> { frameID(1) });
}

TEST_F(DeliveryExportSheetTest, TheBannerTheBackButtonAndEscape)
{
    open(weddingJob());
    Recorded recorded;
    Sheet sheet = sheetFor(recorded);
    // Switching only calls back; the sheet stays open for the back button below.
    press(sheet->switchButton());
    EXPECT_EQ(recorded.switched, 1);

    press(sheet->backButton());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    // Shown again after the rejection, to test Escape as a second way out that exports nothing.
    sheet->show();
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(recorded.exported.isEmpty());
}

TEST_F(DeliveryExportSheetTest, TheLastRescreensChangesOpenOverTheSheet)
{
    open(weddingJob(), [](WeddingJob &job) {
        // Two changes, one each way, and only the first names another photo. The button shows
        // their number.
        job.rescreenChanges = QList<SelectionChange> {
            { frameID(1), "已保留", "已排除", frameID(2), "与 IMG_0002 相似" },
            { frameID(3), "已排除", "已保留", std::nullopt, "补位" },
        };
    });
    Recorded recorded;
    Sheet sheet = sheetFor(recorded);
    EXPECT_FALSE(sheet->changesButton()->isHidden());
    EXPECT_EQ(sheet->changesButton()->text(), "核对重筛变化 · 2 张");
    press(sheet->changesButton());
    ChangesSheet *changes = sheet->changesSheet();
    ASSERT_NE(changes, nullptr);
    EXPECT_TRUE(changes->isVisible());
    EXPECT_EQ(changes->parentWidget(), sheet.get());
    EXPECT_EQ(changes->windowModality(), Qt::WindowModal);
    // The option follows the child sheet: on while it is open, off once it is done.
    EXPECT_TRUE(sheet->options().exportChanges);
    EXPECT_TRUE(sheet->isVisible());

    press(changes->doneButton());
    settle();
    EXPECT_FALSE(sheet->options().exportChanges);
    EXPECT_EQ(sheet->changesSheet(), nullptr);

    // The old sheet is destroyed before the desk opens another job, so it does not follow that
    // change.
    sheet.reset();
    open(weddingJob());
    Recorded recordednone;
    Sheet none = sheetFor(recordednone);
    EXPECT_TRUE(none->changesButton()->isHidden());
}

TEST_F(DeliveryExportSheetTest, TheMomentSummaryListsEveryMomentOfAWedding)
{
    open(weddingJob(), [](WeddingJob &job) { job.rules.weddingMinimum = 0; });
    Recorded recorded;
    Sheet sheet = sheetFor(recorded, std::nullopt, kept());
    MomentSummary *summary = sheet->momentSummary();
    EXPECT_FALSE(summary->isHidden());
    // Counts the moments with at least one photo in this export: ceremony and banquet, but not the
    // toast with none.
    EXPECT_EQ(summary->menu()->text(), "本次导出环节 · 2 项");
    EXPECT_EQ(summary->rowTexts(),
        QStringList(
            { "仪式 · 本次 2 张 · 目标至少 3 张", "晚宴 · 本次 2 张", "敬酒 · 本次 0 张 · 目标至少 1 张" }));
    // Ceremony has 2 of 3 and toast 0 of 1. Banquet has no minimum and cannot fall short.
    EXPECT_EQ(summary->shortfall()->text(), "2 项低于最低张数");
    EXPECT_EQ(summary->toolTip(), "按本次导出照片的环节标签统计。同一张 JPG 和 RAW 配对计一张。");
    const QList<QAction *> shown = rows(summary->menu());
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[1]->text(), "晚宴 · 本次 2 张");
    EXPECT_FALSE(shown[0]->isEnabled()) << "the rows only tell";

    // A wedding without moments.
    sheet.reset();
    open(plainJob(3), [](WeddingJob &job) {
        // A job without a shooting type still shows the summary, as a wedding does.
        job.shootingType.reset();
        job.rules.weddingMinimum = 0;
    });
    Recorded recordedempty;
    Sheet empty = sheetFor(recordedempty, std::nullopt, kept());
    EXPECT_FALSE(empty->momentSummary()->isHidden());
    EXPECT_EQ(empty->momentSummary()->menu()->text(), "本次导出环节 · 0 项");
    EXPECT_EQ(empty->momentSummary()->rowTexts(), QStringList({ "项目暂无已识别或指定的婚礼环节" }));
    EXPECT_TRUE(empty->momentSummary()->shortfall()->isHidden());

    empty.reset();
    // The same plain job with its shooting type left in place has no summary at all.
    open(plainJob(3));
    Recorded recordedgeneral;
    Sheet general = sheetFor(recordedgeneral, std::nullopt, kept());
    EXPECT_TRUE(general->momentSummary()->isHidden());
}

TEST_F(DeliveryExportSheetTest, WithoutAJobEveryCountIsZero)
{
    // A separate desk on which no job is opened; the sheet must cope with that and offer nothing
    // to export.
    Desk idle(probe.services());
    DeliveryExportSheet widget(
        idle, {}, XMPLabelPreset::bridgeCN, [] {}, [](const DeliveryChoices &) {}, {});
    widget.show();
    settle();
    EXPECT_EQ(widget.countLine()->text(), "0 张照片 · 0 个原片文件");
    EXPECT_FALSE(widget.exportButton()->isEnabled());
    EXPECT_TRUE(widget.momentSummary()->isHidden());
    EXPECT_TRUE(widget.banner()->isHidden());
}

} // namespace
