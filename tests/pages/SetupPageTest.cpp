/*
 * Drives the project setup page through its visible controls and checks both what it shows and
 * what reaches the desk. A test opens a project by import or from the store, then finds buttons,
 * labels and the check box by text, class or object name. Choices first change the desk's unsaved
 * values; saving writes them to the job, and starting hands over to a scan that runs on while the
 * page gives way to the progress page. Lookups therefore go to the page shown at that moment, and
 * background work is awaited before its results are read.
 */
#include "AccessibilityCheck.h"
#include "ImportPageFixture.h"
#include "LibraryFixture.h"

#include "pages/SetupPage.h"
#include "pages/StrictnessPreset.h"
#include "shell/ActionButton.h"
#include "shell/LinesLabel.h"
#include "shell/WorkArea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>

namespace {

// The helpers search the page afresh on each call because the work area may have replaced it. A
// pointer taken from one of them should not be kept across a start or a change of route.
class SetupPageTest : public ImportPageTest {
protected:
    // The page the work area shows now; fails unless it is the setup page.
    SetupPage &setup()
    {
        auto *page = pageAs<SetupPage>();
        EXPECT_TRUE(page);
        return *page;
    }
    // Hidden buttons are passed over, so a null result also serves to assert that a button is not
    // offered. Visibility is asked relative to the page, which does not require the window to be
    // on screen.
    ActionButton *button(const QString &text)
    {
        for (ActionButton *button : setup().findChildren<ActionButton *>()) {
            if (button->text() == text && button->isVisibleTo(&setup()))
                return button;
        }
        return nullptr;
    }
    // The text must match in full. Plain labels and line labels are searched separately because
    // the page uses both classes.
    bool showsText(const QString &text)
    {
        for (const QLabel *label : setup().findChildren<QLabel *>()) {
            if (label->text() == text && label->isVisibleTo(&setup()))
                return true;
        }
        for (const LinesLabel *label : setup().findChildren<LinesLabel *>()) {
            if (label->text() == text && label->isVisibleTo(&setup()))
                return true;
        }
        return false;
    }
    // Found by class alone and even when hidden, which lets tests tell a hidden choice from a
    // disabled one. A second check box on the page would make this lookup ambiguous.
    QCheckBox &toggle() { return *setup().findChild<QCheckBox *>(); }
    // The job has to be in the store before the route names its id. The closing assertion leaves
    // this helper, not the calling test.
    void openStored(const WeddingJob &job)
    {
        store({ job });
        go(DeskRoute::projectPage(job.id));
        ASSERT_TRUE(desk().job());
    }
    // Sends a drag of these URLs into the drop zone and then, as asked, nothing more, its leaving, or
    // its drop; whether the drag (or the drop) was accepted.
    enum class Then { hover, leave, drop };
    bool drag(const QList<QUrl> &urls, Then then) { return drag(setup(), urls, then); }
    // Takes the page as an argument so that one standing outside the window can be tried too.
    // sendEvent returns after the zone has handled the event, so its acceptance can be read at
    // once and the mime data may live on the stack.
    static bool drag(const SetupPage &page, const QList<QUrl> &urls, Then then)
    {
        QWidget *zone = page.findChild<QWidget *>(QStringLiteral("setup-drop-zone"));
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zone, &enter);
        if (then == Then::leave) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(zone, &leave);
        }
        // Hovering and leaving both report the answer to the enter event. A drop is sent even if
        // the enter was refused, so the drop handler's own check is put to the test.
        if (then != Then::drop)
            return enter.isAccepted();
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zone, &dropped);
        return dropped.isAccepted();
    }
};

TEST_F(SetupPageTest, FreshFolderProjectStartsFromItsListedPhotos)
{
    const QUrl folder = photos(QStringLiteral("garden-party"), 4);
    openImported(folder);
    EXPECT_TRUE(showsText(QStringLiteral("项目设置")));
    EXPECT_TRUE(showsText(QStringLiteral("garden-party")));
    EXPECT_TRUE(showsText(QStringLiteral("筛片条件设置（扫描前先定大方向）")));
    EXPECT_TRUE(showsText(QStringLiteral("原始文件只读。默认在这台电脑上分析照片。")));
    ASSERT_TRUE(button(QStringLiteral("在文件管理器中查看")));
    button(QStringLiteral("在文件管理器中查看"))->click();
    // Comparing with a whole list also proves that one click asks for the folder once.
    EXPECT_EQ(revealed, QList<QUrl> { desk().job()->root });
    // Each column reads from top to bottom, the folder's before the rules'.
    for (const char *column : { "setup-details", "rules-panel" }) {
        QWidget *part = setup().findChild<QWidget *>(QLatin1String(column));
        const QStringList faults = accessibilityFaults(part);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
    EXPECT_FALSE(toggle().isHidden());
    EXPECT_TRUE(toggle().isEnabled());
    EXPECT_TRUE(toggle().isChecked());
    EXPECT_TRUE(showsText(QStringLiteral("已载入 4 张底片")));
    ASSERT_TRUE(button(QStringLiteral("开始筛选")));
    EXPECT_TRUE(button(QStringLiteral("开始筛选"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("保存项目设置"))->isEnabled());
    EXPECT_EQ(
        setup().findChild<QWidget *>(QStringLiteral("rules-panel"))->width(), SetupPage::rulesPanelWidth);

    // The start button is looked up before the page changes. Waiting first for the busy state and
    // then for its end keeps the second wait from passing before the scan has begun.
    button(QStringLiteral("开始筛选"))->click();
    ASSERT_TRUE(waitUntil([&] { return desk().busy().has_value(); }));
    EXPECT_EQ(desk().busy(), QStringLiteral("扫描底片"));
    EXPECT_EQ(view().workArea().routedPage()->kind, PageKind::progress);
    ASSERT_TRUE(waitUntil([&] { return !desk().busy(); }));
    EXPECT_TRUE(desk().scanFinished());
}

TEST_F(SetupPageTest, PausedProjectContinuesWithItsSubfolderChoiceFixed)
{
    // Five photos with two of them kept as scanned give the note 2 / 5. The subfolder choice stays
    // visible but locked, since the scan has already begun under it.
    WeddingJob job = sampleJob(QStringLiteral("paused"), 5);
    job.photos.resize(2);
    job.folderImport = true;
    job.recursive = true;
    openStored(job);
    EXPECT_TRUE(button(QStringLiteral("继续扫描")));
    EXPECT_FALSE(button(QStringLiteral("开始筛选")));
    EXPECT_FALSE(toggle().isHidden());
    EXPECT_FALSE(toggle().isEnabled());
    EXPECT_TRUE(showsText(QStringLiteral("已扫描 2 / 5 张，可继续。")));
}

TEST_F(SetupPageTest, ProjectOfChosenFilesHasNoSubfolderChoice)
{
    // Files picked one by one have no folder to descend into, so the choice is hidden here rather
    // than disabled.
    WeddingJob job = draftOf(sourceFolder(QStringLiteral("files"), 2));
    job.folderImport = false;
    openStored(job);
    EXPECT_TRUE(toggle().isHidden());
    EXPECT_FALSE(showsText(QStringLiteral("已载入 0 张底片"))); // nothing listed: no note
}

TEST_F(SetupPageTest, SavingAnotherSubfolderChoiceListsTheFolderAgain)
{
    openImported(photos(QStringLiteral("day"), 3));
    ASSERT_TRUE(showsText(QStringLiteral("已载入 3 张底片")));
    // The click changes the desk's value alone. Saving then writes it to the job and empties the
    // inputs, because the three listed photos were found under the other choice; the loaded note
    // goes with them.
    toggle().click();
    EXPECT_FALSE(desk().recursive());
    button(QStringLiteral("保存项目设置"))->click();
    EXPECT_FALSE(desk().error());
    EXPECT_FALSE(desk().job()->recursive);
    EXPECT_TRUE(desk().job()->inputs.isEmpty());
    EXPECT_FALSE(showsText(QStringLiteral("已载入 3 张底片")));
    EXPECT_FALSE(toggle().isChecked());
}

TEST_F(SetupPageTest, UnusableRulesDisableBothButtonsUnderTheChosenType)
{
    openImported(photos(QStringLiteral("day"), 2));
    // A target of zero photos cannot be met, so it blocks the save as well as the start.
    Rules rules = desk().rules();
    rules.quantity = QuantityMode::target;
    rules.count = 0;
    desk().setRules(rules);
    EXPECT_FALSE(button(QStringLiteral("开始筛选"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("保存项目设置"))->isEnabled());

    // A stored moment minimum out of range, mended by a note line only a wedding reads.
    rules = Rules();
    // 150 lies above the 0–99 allowed for a section count. Under the wedding type the note's 5
    // takes its place and the rules pass; under the general type the note is not read, 150 stands
    // and both buttons are disabled again.
    rules.momentMinimums = std::map<WeddingMoment, int> { { WeddingMoment::ceremony, 150 } };
    rules.note = QStringLiteral("仪式至少保留5张");
    desk().setRules(rules);
    auto *picker = setup().findChild<QComboBox *>();
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the tests emit it themselves after moving the index.
    picker->setCurrentIndex(0);
    emit picker->activated(0); // 婚礼跟拍
    EXPECT_TRUE(button(QStringLiteral("开始筛选"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("保存项目设置"))->isEnabled());
    picker->setCurrentIndex(9);
    emit picker->activated(9); // 通用
    EXPECT_FALSE(button(QStringLiteral("开始筛选"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("保存项目设置"))->isEnabled());
}

TEST_F(SetupPageTest, AFailedSaveShowsItsMessage)
{
    openImported(photos(QStringLiteral("day"), 2));
    // The choice is changed first so that there is something unsaved, and the catalog is broken
    // after the import so that the save is the step that fails.
    desk().setRecursive(false);
    breakCatalog();
    button(QStringLiteral("保存项目设置"))->click();
    ASSERT_TRUE(desk().error());
    EXPECT_FALSE(desk().recursive() == desk().job()->recursive); // the unsaved choice stays for another try
}

TEST_F(SetupPageTest, PlantProjectShowsItsOlderCategoryUntilAnotherIsChosen)
{
    WeddingJob job = draftOf(sourceFolder(QStringLiteral("flowers"), 1));
    job.shootingType = ShootingType::plant;
    openStored(job);
    auto *picker = setup().findChild<QComboBox *>();
    EXPECT_EQ(picker->currentText(), QStringLiteral("旧项目分类"));
    // Index 2 is the portrait entry. Once it is chosen the older category leaves the list, so
    // there is no way back to it from the picker.
    picker->setCurrentIndex(2);
    emit picker->activated(2);
    EXPECT_EQ(picker->findText(QStringLiteral("旧项目分类")), -1);
    EXPECT_EQ(desk().selectedType(), ShootingType::portrait);
}

TEST_F(SetupPageTest, DraggingLightsTheZoneAndADropEndsInAPreview)
{
    openImported(photos(QStringLiteral("day"), 2));
    const QUrl more = photos(QStringLiteral("more"), 3);
    QWidget *zone = setup().findChild<QWidget *>(QStringLiteral("setup-drop-zone"));
    ASSERT_TRUE(zone);
    EXPECT_GE(zone->minimumHeight(), 240);

    EXPECT_TRUE(drag({ more }, Then::hover));
    EXPECT_TRUE(view().dropping());
    // The picture is taken while the drag hovers and compared after it leaves, which checks the
    // highlight without fixing its colours.
    QImage lit = zone->grab().toImage();
    drag({ more }, Then::leave);
    EXPECT_FALSE(view().dropping());
    EXPECT_NE(zone->grab().toImage(), lit);
    EXPECT_FALSE(drag({}, Then::drop)); // nothing to import
    // A web address is refused as soon as it enters, so the zone does not light up for something
    // it cannot import.
    EXPECT_FALSE(drag({ QUrl(QStringLiteral("https://example.com/a.jpg")) }, Then::hover));
    EXPECT_FALSE(view().dropping());

    // The spy starts after the import and the refused drags, so its two signals belong to the
    // accepted drop alone.
    QSignalSpy busy(&desk(), &Desk::busyChanged);
    EXPECT_TRUE(drag({ more }, Then::drop));
    EXPECT_FALSE(view().dropping());
    ASSERT_TRUE(waitUntil([&] { return desk().importPreview().has_value(); }));
    EXPECT_EQ(desk().importPreview()->urls, QList<QUrl> { more });
    EXPECT_EQ(busy.count(), 2); // set for the preparation, then cleared
    EXPECT_FALSE(desk().error());
}

TEST_F(SetupPageTest, DropsAreRefusedWhileWorkRuns)
{
    openImported(photos(QStringLiteral("day"), 2));
    // A page of its own: the window's gives way to the progress page while the scan runs.
    SetupPage standing(view(), [](const QUrl &) {});
    // The gate must be set before the start. It holds the read of the first photo, and waiting for
    // that read to arrive makes sure the scan is under way and stays so during both drags.
    reads.gate(QStringLiteral("day_0001.jpg"));
    desk().start();
    ASSERT_TRUE(waitUntil([&] { return reads.arrived(QStringLiteral("day_0001.jpg")); }));
    EXPECT_FALSE(drag(standing, { photos(QStringLiteral("more"), 1) }, Then::hover));
    EXPECT_FALSE(drag(standing, { photos(QStringLiteral("more"), 1) }, Then::drop));
    EXPECT_FALSE(view().dropping());
    // Pending events get their turn before the check, so a preview begun by mistake would have a
    // chance to show.
    settle();
    EXPECT_EQ(desk().busy(), QStringLiteral("扫描底片"));
    EXPECT_FALSE(desk().importPreview());
}

TEST_F(SetupPageTest, WithoutAProjectNothingCanStart)
{
    // Built directly, as there is no project to route to. The page's children are walked here
    // because the fixture's helpers look in the window's page instead.
    SetupPage page(view(), [](const QUrl &) {});
    page.show();
    bool invites = false;
    for (const LinesLabel *label : page.findChildren<LinesLabel *>())
        invites = invites || label->text() == QStringLiteral("本机硬盘或已挂载的 NAS");
    EXPECT_TRUE(invites);
    for (ActionButton *button : page.findChildren<ActionButton *>()) {
        if (button->text() == QStringLiteral("开始筛选")
            || button->text() == QStringLiteral("保存项目设置")) {
            EXPECT_FALSE(button->isEnabled());
        }
        if (button->text() == QStringLiteral("在文件管理器中查看")) {
            EXPECT_TRUE(button->isHidden());
        }
    }
    EXPECT_TRUE(page.findChild<QCheckBox *>()->isHidden());
}

// Rules out of range (an upper bound below the delivery count) refuse the start and the save, and the
// reason stands beside the disabled buttons, on screen at the window's default size, and in their
// tooltips; mended rules take both away.
TEST_F(SetupPageTest, ARefusalSaysWhyBesideTheButtons)
{
    openImported(photos(QStringLiteral("day"), 2));
    // The label exists from the start and is merely hidden. It and the two buttons are held by
    // pointer through both rule changes, so the page has to update them in place.
    LinesLabel *refusal = setup().findChild<LinesLabel *>(QStringLiteral("setup-refusal"));
    ASSERT_TRUE(refusal);
    EXPECT_FALSE(refusal->isVisibleTo(&setup()));
    Rules rules = desk().rules();
    rules.quantity = QuantityMode::range;
    rules.count = 300;
    rules.upper = 200;
    desk().setRules(rules);
    // The layout must run before positions are read, since the label takes up room only once it is
    // shown.
    settle();
    ActionButton *start = button(QStringLiteral("开始筛选"));
    ActionButton *save = button(QStringLiteral("保存项目设置"));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(refusal->isVisible());
    EXPECT_EQ(
        refusal->text(), QStringLiteral("请检查张数。同角度与环节张数填 0–99，相似照与合影上限填 1–99。"));
    EXPECT_EQ(start->toolTip(), refusal->text());
    EXPECT_EQ(save->toolTip(), refusal->text());
    // Within the scrolled page's visible part, right under the buttons.
    QWidget *viewport = setup().parentWidget();
    const QRect seen(refusal->mapTo(viewport, QPoint()), refusal->size());
    EXPECT_TRUE(viewport->rect().contains(seen)) << seen.y() << " of " << viewport->height();
    EXPECT_GT(refusal->mapTo(&setup(), QPoint()).y(), start->mapTo(&setup(), QPoint()).y());

    // 400 is above the count of 300, so the range is valid again. No settling is needed: buttons,
    // label and tooltips follow the rules at once.
    rules.upper = 400;
    desk().setRules(rules);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(refusal->isVisibleTo(&setup()));
    EXPECT_TRUE(start->toolTip().isEmpty());
}

// The three strictness presets stay on one row in the rules panel: each label breaks before its "（",
// the three at one height, inside card ①.
TEST_F(SetupPageTest, TheStrictnessPresetsStayOnOneRow)
{
    openImported(photos(QStringLiteral("day"), 2));
    settle();
    // The accessible name holds the unbroken label, so it identifies a preset where the visible
    // text, with its line break, would not. Buttons are gathered in preset order, which makes the
    // last one the right-hand end of the row.
    QList<ActionButton *> presets;
    for (const StrictnessPreset preset : allCases<StrictnessPreset>()) {
        for (ActionButton *candidate : setup().findChildren<ActionButton *>()) {
            if (candidate->accessibleName() == rawValue(preset))
                presets.append(candidate);
        }
    }
    ASSERT_EQ(presets.size(), 3);
    QWidget *panel = setup().findChild<QWidget *>(QStringLiteral("rules-panel"));
    for (ActionButton *preset : presets) {
        SCOPED_TRACE(preset->accessibleName().toStdString());
        EXPECT_EQ(preset->mapTo(panel, QPoint()).y(), presets.first()->mapTo(panel, QPoint()).y());
        EXPECT_EQ(preset->height(), presets.first()->height());
        const QString label = preset->accessibleName();
        // Both halves are cut at the same bracket, so the text gains a line break and loses no
        // character.
        EXPECT_EQ(preset->text(),
            label.left(label.indexOf(u'（')) + QLatin1Char('\n') + label.mid(label.indexOf(u'（')));
        // A button narrower than its size hint would cut its label, so sharing a row must not be
        // achieved by squeezing.
        EXPECT_GE(preset->width(), preset->sizeHint().width());
    }
    // The card is found by climbing the parents and comparing class names, which needs no header.
    // The climb ends in null if no card encloses the buttons.
    const QWidget *card = presets.first()->parentWidget();
    while (card && !card->inherits("RuleSectionCard"))
        card = card->parentWidget();
    ASSERT_TRUE(card);
    EXPECT_LE(presets.last()->mapTo(card, QPoint()).x() + presets.last()->width(), card->width());
}

} // namespace
