/*
 * Drives the publish studio sheet as a photographer would, with clicks and key presses on real
 * widgets, and compares what its panels and footer show with what its model holds. The main
 * fixture builds one sheet on first use, over a render function that counts its calls and a folder
 * opener that records what it was asked to open. Settings and pictures go to a temporary folder,
 * so a test can seed or read the stored settings through the same file as the sheet. A derived
 * fixture opens the sheet from the home page card instead, to follow settings across several
 * openings. Previews and runs finish later than the call that starts them, so the tests wait on a
 * condition before they read the outcome.
 */
#include "AccessibilityCheck.h"
#include "PageFixture.h"
#include "ScopedEnv.h"
#include "ScriptedFolderPanel.h"

#include "model/UserSettings.h"
#include "pages/Capsule.h"
#include "pages/HomePage.h"
#include "pages/ProgressBar.h"
#include "pages/RuleField.h"
#include "publish/PublishEngine.h"
#include "publish/PublishStudioModel.h"
#include "publish/ui/PublishChoosers.h"
#include "publish/ui/PublishPlatformList.h"
#include "publish/ui/PublishPreviewSection.h"
#include "publish/ui/PublishSettingsPanel.h"
#include "publish/ui/PublishSourcePanel.h"
#include "publish/ui/PublishStudioFooter.h"
#include "publish/ui/PublishStudioSheet.h"
#include "publish/ui/PublishStudioTexts.h"
#include "publish/ui/PublishWatermarkSection.h"
#include "publish/ui/SegmentedPicker.h"
#include "publish/ui/SliderRow.h"
#include "sheets/Spinner.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/MiddleElidedLabel.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

// The tests seed and read the settings file under these keys, so they must equal the ones the
// program uses. With a different key, the check that nothing is stored at the start would pass
// without proving anything.
const QString settingsKey = QStringLiteral("publishStudio.settings.v1");
const QString outputKey = QStringLiteral("publishStudio.output.v1");

// QLabel draws its text in the WindowText role, so this sees a colour set through the palette; one
// set by a style sheet need not show up here.
QColor textColor(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// Holds what a test of the sheet needs. Tests reach the sheet through the accessors, which build
// it on the first call, so anything it must find at start-up has to be in place before any of them
// is used.
class PublishStudioSheetTest : public PageTest {
protected:
    PublishStudioSheetTest()
    {
        // The preview renders through the engine, counted.
        engine.render = [this](const QImage &picture, const PublishSpec &spec,
                            const PublishSettings &settings, const QList<PublishFaceBox> &faces) {
            // Counting happens before the real rendering, so a change in the count says a render
            // has begun, not that its picture has reached the model.
            ++renders;
            return PublishEngine::render(picture, spec, settings, faces);
        };
    }

    // Builds and shows the sheet once, then returns the same one, even after it was closed. A test
    // that seeds the settings file must do so before its first call to this or to model(), panel()
    // or footer(), which all come through here.
    PublishStudioSheet &sheet()
    {
        if (!m_sheet) {
            m_sheet = std::make_unique<PublishStudioSheet>(
                view(), engine, [this](const QUrl &folder) { opened.append(folder); });
            // A child widget reports itself visible only when its window is shown, so without this
            // every isVisible() check in the tests would be false.
            m_sheet->show();
            settle();
        }
        return *m_sheet;
    }
    // Even a bare model() call creates and shows the sheet, because the model belongs to it.
    PublishStudioModel &model() { return sheet().model(); }
    PublishSettingsPanel &panel() { return *sheet().settingsPanel(); }
    PublishStudioFooter &footer() { return *sheet().footer(); }

    // `count` small pictures of a scene in a folder of the scratch folder, by path.
    QStringList pictures(const QString &folder, int count)
    {
        // Files are numbered from 1, so a count of 3 gives IMG_1.jpg to IMG_3.jpg. Calling it
        // again with the same folder writes over the same files.
        QStringList paths;
        QDir().mkpath(m_scratch.filePath(folder));
        for (int i = 1; i <= count; ++i) {
            QImage image(320, 240, QImage::Format_RGB32);
            // Each picture gets its own background hue: 40, 80, 120 and so on. QColor takes hues
            // up to 359, so count can go to 8, where the hue is 320.
            image.fill(QColor::fromHsv(40 * i, 150, 200));
            // The painter is a temporary that ends with this statement, so it has let go of the
            // image before the image is saved.
            QPainter(&image).fillRect(QRect(100, 60, 120, 120), Qt::darkBlue);
            const QString path = m_scratch.filePath(QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i));
            image.save(path, "JPEG", 90);
            paths.append(path);
        }
        return paths;
    }
    // Adds each path with an empty list of face boxes. Sources already in the model are kept, so a
    // test that wants a fresh list calls clear() first.
    void addPictures(const QStringList &paths)
    {
        QList<PublishSource> sources;
        for (const QString &path : paths)
            sources.append({ path, {} });
        model().addSources(sources);
    }
    void setTargets(const std::set<PublishTarget> &targets)
    {
        // Settings are replaced as a whole, so the current ones are copied and one field is
        // changed; starting from a default PublishSettings would reset everything else.
        PublishSettings settings = model().settings();
        settings.targets = targets;
        model().setSettings(settings);
        settle();
    }
    // Waits for the preview the last change asked for.
    bool previewArrives()
    {
        // Any non-null image satisfies this, so it suits the first preview of a test. To see a
        // later preview replace an earlier one, the tests compare its size, its cache key or the
        // render count.
        return waitUntil([&] { return !model().previewImage().isNull(); });
    }
    QString storedFolder() const
    {
        // A new QSettings is made for each call, so the answer comes from the settings file and
        // not from a value the test kept.
        return QSettings(userSettingsFile(), QSettings::IniFormat).value(outputKey).toString();
    }

    // Must be declared before m_config, whose initialiser takes a path from it; members are built
    // in the order of declaration.
    QTemporaryDir m_scratch;
    // Points the configuration folder into the scratch folder, so the tests neither read nor
    // change the settings of the user who runs them.
    ScopedEnv m_config { "XDG_CONFIG_HOME", m_scratch.filePath(QStringLiteral("config")).toUtf8() };
    PublishPipeline::RunServices engine;
    // Atomic, so the count stays right even when the render function is called from a thread other
    // than the test's.
    std::atomic_int renders { 0 };
    // Folders the footer asked to open, in order. Recording them keeps a file manager from
    // starting during the test.
    QList<QUrl> opened;

private:
    // Declared last and therefore destroyed first, while the engine, the counter and the list that
    // its callbacks use still exist.
    std::unique_ptr<PublishStudioSheet> m_sheet;
};

TEST_F(PublishStudioSheetTest, TheWindowItsHeaderAndItsFooterOverSourcesAndTargets)
{
    EXPECT_EQ(sheet().size(), QSize(940, 660));
    EXPECT_EQ(sheet().windowTitle(), QStringLiteral("发布台"));
    EXPECT_EQ(sheet().palette().color(QPalette::Window), Colors::canvas());
    EXPECT_EQ(sheet().sourcePanel()->width(), 400);
    EXPECT_EQ(sheet().closeButton()->text(), QStringLiteral("关闭"));
    EXPECT_FALSE(sheet().closeButton()->prominent());
    EXPECT_TRUE(footer().startButton()->prominent());

    const QStringList folder = pictures(QStringLiteral("成片"), 3);
    // The file count is sources times targets: 3 × 2 = 6 and 1 × 5 = 5. Starting needs both to be
    // above zero, so 3 sources with no target still leave the button off, while the hint changes
    // from asking for pictures to an estimate of 0 files.
    const struct {
        int sources;
        std::set<PublishTarget> targets;
        QString counts;
        QString hint;
        bool canStart;
    } cases[] = {
        { 0, { PublishTarget::xhs34, PublishTarget::moments45 }, "0 张 · 0 个文件", "先选成片", false },
        { 3, { PublishTarget::xhs34, PublishTarget::moments45 }, "3 张 · 6 个文件", "预计 6 个文件", true },
        { 3, {}, "3 张 · 0 个文件", "预计 0 个文件", false },
        { 1,
            { PublishTarget::xhs34, PublishTarget::xhs11, PublishTarget::moments45, PublishTarget::moments11,
                PublishTarget::douyin916 },
            "1 张 · 5 个文件", "预计 5 个文件", true },
    };
    for (const auto &each : cases) {
        // Sources pile up otherwise: the last case would count the earlier 3 pictures along with
        // its own.
        model().clear();
        addPictures(folder.mid(0, each.sources));
        setTargets(each.targets);
        EXPECT_EQ(sheet().countsLabel()->text(), each.counts);
        EXPECT_TRUE(footer().hint()->isVisible());
        EXPECT_EQ(footer().hint()->text(), each.hint);
        EXPECT_EQ(textColor(footer().hint()), Colors::muted());
        EXPECT_FALSE(footer().bar()->isVisible());
        EXPECT_FALSE(footer().message()->isVisible());
        EXPECT_EQ(footer().startButton()->isEnabled(), each.canStart) << each.counts.toStdString();
    }
    // Only faults about a missing accessible name are collected; other kinds that the checker
    // reports do not fail this test.
    QStringList nameFaults;
    for (const QString &fault : accessibilityFaults(&sheet())) {
        if (fault.contains(QStringLiteral("no accessible name")))
            nameFaults.append(fault);
    }
    EXPECT_EQ(nameFaults, QStringList());
}

TEST_F(PublishStudioSheetTest, SliderTexts)
{
    // The percentage is cut off, not rounded: 0.999 gives 99%. The value 0.57 gives 56% because
    // 0.57 × 100 comes out just below 57 in binary floating point, so a switch to rounding would
    // break both rows.
    const struct {
        double value;
        const char *text;
    } texts[] = { { 0.6, "60%" }, { 0.9, "90%" }, { 0.999, "99%" }, { 1.0, "100%" }, { 0.57, "56%" },
        { 0.05, "5%" }, { 0.18, "18%" }, { 0.4, "40%" }, { 0.1, "10%" }, { 0.85, "85%" } };
    for (const auto &each : texts)
        EXPECT_EQ(PublishStudioTexts::percent(each.value), QString::fromLatin1(each.text)) << each.value;

    // The ends of each slider.
    const struct {
        SliderRow *row;
        const char *low;
        const char *high;
    } ends[] = { { panel().qualityRow(), "60%", "100%" }, { panel().watermark()->scaleRow(), "5%", "40%" },
        { panel().watermark()->opacityRow(), "10%", "100%" } };
    for (const auto &each : ends) {
        EXPECT_EQ(PublishStudioTexts::percent(each.row->valueAt(0)), QString::fromLatin1(each.low));
        EXPECT_EQ(
            PublishStudioTexts::percent(each.row->valueAt(SliderRow::steps)), QString::fromLatin1(each.high));
    }

    // A stored value is shown, never written back; the photographer's move writes.
    PublishSettings stored = model().settings();
    // Below the slider's lowest value of 60%, so the handle can only rest at position 0 while the
    // text still shows the real value. If placing the handle wrote back to the model, 0.57 would
    // turn into 0.6.
    stored.quality = 0.57;
    model().setSettings(stored);
    settle();
    EXPECT_EQ(panel().qualityRow()->valueText()->text(), QStringLiteral("56%"));
    EXPECT_EQ(panel().qualityRow()->slider()->value(), 0);
    EXPECT_DOUBLE_EQ(model().settings().quality, 0.57);
    panel().qualityRow()->slider()->setValue(SliderRow::steps);
    EXPECT_DOUBLE_EQ(model().settings().quality, 1.0);
    EXPECT_EQ(panel().qualityRow()->valueText()->text(), QStringLiteral("100%"));
    // One key step down from the top must stay above 0.999, so a step is smaller than 0.001. The
    // quality range is 0.4 wide, which takes more than 400 even steps. The text drops to 99% at
    // once because the percentage is cut off.
    QTest::keyClick(panel().qualityRow()->slider(), Qt::Key_Left);
    EXPECT_EQ(panel().qualityRow()->valueText()->text(), QStringLiteral("99%"));
    EXPECT_LT(model().settings().quality, 1.0);
    EXPECT_GT(model().settings().quality, 0.999);
}

TEST_F(PublishStudioSheetTest, PlatformRowsToggleAnySubset)
{
    // The row order is fixed by the titles below, and the tests use it as an index: 0 and 2 are
    // the targets chosen by default, 1 and 3 the squares. The squares share a size text, so only
    // the title and the target tell them apart.
    const QList<PlatformRow *> &rows = panel().platforms()->rows();
    ASSERT_EQ(rows.size(), 5);
    const QStringList titles { "小红书 · 竖版", "小红书 · 方图", "朋友圈 · 竖版", "朋友圈 · 方图",
        "抖音 · 竖屏" };
    const QStringList sizes { "1242×1656 · 3:4", "1080×1080 · 1:1", "1080×1350 · 4:5", "1080×1080 · 1:1",
        "1080×1920 · 9:16" };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i]->text(), titles[i]);
        EXPECT_EQ(rows[i]->sizeText(), sizes[i]);
        EXPECT_EQ(rows[i]->isChecked(), i == 0 || i == 2);
    }
    // Every row off, then the two squares on.
    for (PlatformRow *row : { rows[0], rows[2] })
        QTest::mouseClick(row, Qt::LeftButton);
    // The last target can be turned off too; an empty set is a valid setting, and it is the footer
    // that then refuses to start.
    EXPECT_TRUE(model().settings().targets.empty());
    for (PlatformRow *row : rows)
        EXPECT_FALSE(row->isChecked());
    for (PlatformRow *row : { rows[1], rows[3] })
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 3, 3)); // the corner clicks too
    EXPECT_EQ(model().settings().targets, (std::set { PublishTarget::xhs11, PublishTarget::moments11 }));
    EXPECT_TRUE(rows[1]->isChecked() && rows[3]->isChecked());
    EXPECT_FALSE(rows[0]->isChecked());
}

TEST_F(PublishStudioSheetTest, TheLayoutPickerAndItsLine)
{
    EXPECT_EQ(panel().fitPicker()->current(), 0);
    const QStringList lines { "按平台比例居中裁切，不出现留白", "整张保留，两侧用底色补齐",
        "整张保留，两侧用自身模糊铺底" };
    EXPECT_EQ(panel().fitExplanation()->text(), lines[0]);
    // Starts at 2 because 0 is already current, so each click is a real change. The segment index
    // is also the numeric value of PublishFit, so reordering the segments or the enum alone would
    // break the picker.
    for (int i : { 2, 1, 0 }) {
        QTest::mouseClick(panel().fitPicker()->segment(i), Qt::LeftButton);
        EXPECT_EQ(int(model().settings().fit), i);
        EXPECT_EQ(panel().fitExplanation()->text(), lines[i]);
    }
    EXPECT_EQ(panel().fitPicker()->segment(1)->text(), QStringLiteral("整张留白"));
}

// The chips show with two chosen targets or more and light the active target; the caption names it.
TEST_F(PublishStudioSheetTest, ChipsAndCaption)
{
    PublishPreviewSection &preview = *panel().preview();
    EXPECT_FALSE(preview.isVisible());
    addPictures(pictures(QStringLiteral("成片"), 1));
    settle();
    EXPECT_TRUE(preview.isVisible());
    // Writes the chips as text with a star on the lit one, so a single comparison checks their
    // order, their labels and that no second chip is lit.
    const auto chips = [&] {
        QStringList texts;
        for (const RatioChip *chip : preview.chips())
            texts.append(chip->text() + (chip->active() ? QStringLiteral("*") : QString()));
        return texts;
    };
    // The cases run on one sheet, so each also tests the move from the one before. None keeps the
    // target previewed until then, so the preview falls to the first of the new set. A single
    // target needs no choice and shows no chips.
    const struct {
        std::set<PublishTarget> targets;
        QStringList chips;
        QString caption;
    } cases[] = {
        { { PublishTarget::xhs34, PublishTarget::moments45 }, { "3:4*", "4:5" },
            "小红书 · 竖版 · 1242×1656" },
        { { PublishTarget::douyin916 }, {}, "抖音 · 竖屏 · 1080×1920" },
        { { PublishTarget::xhs11, PublishTarget::moments11 }, { "1:1*", "1:1" },
            "小红书 · 方图 · 1080×1080" },
    };
    for (const auto &each : cases) {
        setTargets(each.targets);
        EXPECT_EQ(chips(), each.chips);
        EXPECT_EQ(preview.targetLine()->text(), each.caption);
        EXPECT_EQ(preview.fileName()->text(), QStringLiteral("IMG_1.jpg"));
    }
    // The second square chip: only it is lit; its accessible name is its target's title.
    QTest::mouseClick(preview.chips()[1], Qt::LeftButton);
    settle();
    EXPECT_EQ(model().previewTarget(), PublishTarget::moments11);
    EXPECT_EQ(chips(), (QStringList { "1:1", "1:1*" }));
    EXPECT_EQ(preview.chips()[1]->accessibleName(), QStringLiteral("朋友圈 · 方图"));

    // "4:5" renders the preview at its size; unticking the previewed target moves to the first left.
    setTargets({ PublishTarget::xhs34, PublishTarget::moments45 });
    QTest::mouseClick(preview.chips()[1], Qt::LeftButton);
    EXPECT_EQ(preview.targetLine()->text(), QStringLiteral("朋友圈 · 竖版 · 1080×1350"));
    // The old picture may still be in the model, so the wait is for the new size. 1080×1350 scaled
    // by 0.4 is 432×540, which keeps the 4:5 shape.
    ASSERT_TRUE(waitUntil([&] { return model().previewImage().size() == QSize(432, 540); }));
    EXPECT_FALSE(preview.box()->spinner()->isVisible());
    // Takes away the previewed 4:5 target while 3:4 stays, so the light has to move to 3:4.
    setTargets({ PublishTarget::xhs34, PublishTarget::xhs11 });
    EXPECT_EQ(chips(), (QStringList { "3:4*", "1:1" }));

    // No target, no section.
    setTargets({});
    EXPECT_FALSE(preview.isVisible());
}

// The face badge over source kind × layout: only face boxes under the fill layout.
TEST_F(PublishStudioSheetTest, TheFaceBadge)
{
    const QStringList paths = pictures(QStringLiteral("成片"), 2);
    // The first source has no face box and the second has one, which gives the two source kinds
    // the cases pick by index.
    model().addSources({ { paths[0], {} }, { paths[1], { { 0.4, 0.5, 0.2, 0.2 } } } });
    const struct {
        int source;
        PublishFit fit;
        bool badge;
    } cases[] = { { 0, PublishFit::fill, false }, { 1, PublishFit::fill, true },
        { 1, PublishFit::fit, false }, { 1, PublishFit::blur, false }, { 0, PublishFit::blur, false } };
    for (const auto &each : cases) {
        // A source is identified by its path, so the path serves as the ID to select.
        model().setSelectedSourceID(paths[each.source]);
        PublishSettings settings = model().settings();
        settings.fit = each.fit;
        model().setSettings(settings);
        settle();
        EXPECT_EQ(panel().preview()->faceBadge()->isVisible(), each.badge) << each.source << int(each.fit);
        // The same rule is asked of the text helper directly, so the badge on screen and the
        // helper cannot drift apart.
        EXPECT_EQ(PublishStudioTexts::showsFaceBadge(model().sources()[each.source], each.fit), each.badge);
    }
    EXPECT_EQ(panel().preview()->faceBadge()->text(), QStringLiteral("已启用人脸防切头"));
}

TEST_F(PublishStudioSheetTest, TheWatermarkSection)
{
    // Has to reach the file before panel() is first called below, because that call builds the
    // sheet. The margin is not edited in this test, so its value at the end shows whether edits of
    // the other watermark fields carry it along.
    PublishSettings stored;
    stored.watermark.margin = 0.05;
    QSettings(userSettingsFile(), QSettings::IniFormat).setValue(settingsKey, publishSettingsJson(stored));
    PublishWatermarkSection &mark = *panel().watermark();
    // No mark: only the heading and the picker.
    EXPECT_EQ(mark.kindPicker()->current(), 0);
    EXPECT_FALSE(mark.textField()->isVisible());
    EXPECT_FALSE(mark.logoRow()->isVisible());
    EXPECT_FALSE(mark.placement()->isVisible());
    EXPECT_EQ(mark.kindPicker()->segment(2)->text(), QStringLiteral("Logo 图片"));

    QTest::mouseClick(mark.kindPicker()->segment(1), Qt::LeftButton);
    EXPECT_EQ(model().settings().watermark.kind, WatermarkConfig::Kind::text);
    EXPECT_TRUE(mark.textField()->isVisible());
    EXPECT_EQ(mark.textField()->text(), QStringLiteral("bexa photography"));
    EXPECT_EQ(mark.textField()->placeholderText(), QStringLiteral("水印文字"));
    EXPECT_TRUE(mark.placement()->isVisible());
    EXPECT_EQ(mark.scaleRow()->valueText()->text(), QStringLiteral("18%"));
    EXPECT_EQ(mark.opacityRow()->valueText()->text(), QStringLiteral("85%"));
    QStringList marks;
    // The cells run row by row from the top left, as the joined marks show: index 4 is the centre
    // and index 8 the bottom right, which is chosen by default.
    for (const AnchorCell *cell : mark.cells()) {
        marks.append(cell->text());
        EXPECT_EQ(cell->toolTip(), QStringLiteral("水印位置"));
        EXPECT_EQ(cell->size(), QSize(30, 26));
        EXPECT_EQ(cell->chosen(), cell->anchor() == PublishAnchor::bottomRight);
    }
    EXPECT_EQ(marks.join(QString()), QStringLiteral("┌┬┐├＋┤└┴┘"));

    // Typed text survives a trip to the logo and back; a cancelled panel leaves the logo; a chosen one
    // shows its name.
    mark.textField()->setFocus();
    // The field already holds the default text; selecting it makes the typed name replace it
    // instead of being added to it.
    mark.textField()->selectAll();
    QTest::keyClicks(mark.textField(), QStringLiteral("Qingchuan"));
    EXPECT_EQ(model().settings().watermark.text, QStringLiteral("Qingchuan"));
    QTest::mouseClick(mark.kindPicker()->segment(2), Qt::LeftButton);
    EXPECT_TRUE(mark.logoRow()->isVisible());
    EXPECT_FALSE(mark.textField()->isVisible());
    EXPECT_EQ(mark.logoName()->text(), QStringLiteral("未选择 Logo"));
    // No file is created at this path, as the test looks only at the path and the name. The name
    // is long so that it cannot fit the narrowed label further down.
    const QString logo
        = m_scratch.filePath(QStringLiteral("品牌标识-2024-最终版-透明底-高分辨率-工作室.webp"));
    // The scripted panel gives its answers in order: the first click is cancelled (std::nullopt),
    // the second returns the logo.
    auto scripted = std::make_unique<ScriptedFolderPanel>(QList<std::optional<FolderPanel::Choice>> {
        std::nullopt, FolderPanel::Choice { { QUrl::fromLocalFile(logo) }, false } });
    // The reference is taken before the panel is moved into the view, since the unique_ptr is
    // empty afterwards; it is needed later to read the recorded requests.
    ScriptedFolderPanel &chooser = *scripted;
    view().setFolderPanel(std::move(scripted));
    QTest::mouseClick(mark.chooseLogoButton(), Qt::LeftButton);
    EXPECT_FALSE(model().settings().watermark.imagePath);
    QTest::mouseClick(mark.chooseLogoButton(), Qt::LeftButton);
    EXPECT_EQ(model().settings().watermark.imagePath, logo);
    EXPECT_EQ(mark.logoName()->text(), QFileInfo(logo).fileName());
    // At 120 pixels the name has to be shortened. The shown text then contains an ellipsis
    // (U+2026), while text() has already been checked to hold the whole name.
    mark.logoName()->resize(120, mark.logoName()->height());
    EXPECT_TRUE(mark.logoName()->shownText().contains(QChar(0x2026)));
    // Index 1 is the second request. QList::value() returns a default value when the index is out
    // of range, so a request that was never made fails the comparison instead of crashing.
    EXPECT_EQ(chooser.requests.value(1), PublishChoosers::logo());
    EXPECT_EQ(PublishChoosers::logo().acceptLabel, QStringLiteral("选择 Logo"));
    EXPECT_EQ(PublishChoosers::logo().mode, FolderPanel::Mode::files);
    EXPECT_TRUE(PublishChoosers::logo().nameFilters.first().contains(QStringLiteral("*.png")));
    QTest::mouseClick(mark.kindPicker()->segment(1), Qt::LeftButton);
    EXPECT_EQ(mark.textField()->text(), QStringLiteral("Qingchuan"));
    EXPECT_EQ(model().settings().watermark.imagePath, logo);

    // Slider moves write; the margin keeps its stored value through every edit.
    mark.scaleRow()->slider()->setValue(0);
    mark.opacityRow()->slider()->setValue(SliderRow::steps);
    EXPECT_DOUBLE_EQ(model().settings().watermark.scale, 0.05);
    EXPECT_DOUBLE_EQ(model().settings().watermark.opacity, 1.0);
    EXPECT_DOUBLE_EQ(model().settings().watermark.margin, 0.05);
}

// A grid click sets the centre, lights only it and draws the preview once.
TEST_F(PublishStudioSheetTest, AGridClickSetsTheCentreAndRendersOnce)
{
    addPictures(pictures(QStringLiteral("成片"), 1));
    // A watermark kind is chosen first and its preview awaited, so the render counted later comes
    // from the grid click alone.
    QTest::mouseClick(panel().watermark()->kindPicker()->segment(1), Qt::LeftButton);
    ASSERT_TRUE(previewArrives());
    // The condition waits three preview delays and then holds at its first check. The pause lets
    // renders still pending from the steps above finish before the count is taken.
    ASSERT_TRUE(waitUntil([&] {
        QTest::qWait(PublishStudioModel::previewDelayMs * 3);
        return true;
    }));
    const int before = renders;
    // Keeps the old picture for comparison. The new one has the same size, so its cache key is
    // what tells that it was replaced.
    const QImage shown = model().previewImage();
    AnchorCell *centre = panel().watermark()->cells()[4];
    QTest::mouseClick(centre, Qt::LeftButton);
    EXPECT_EQ(model().settings().watermark.anchor, PublishAnchor::center);
    for (const AnchorCell *cell : panel().watermark()->cells())
        EXPECT_EQ(cell->chosen(), cell == centre);
    ASSERT_TRUE(waitUntil([&] { return model().previewImage().cacheKey() != shown.cacheKey(); }));
    // The new picture alone would not rule out a second render; waiting three more delays gives a
    // late one time to be counted.
    QTest::qWait(PublishStudioModel::previewDelayMs * 3);
    EXPECT_EQ(renders - before, 1);
    EXPECT_EQ(centre->accessibleName(), QStringLiteral("水印位置 · 居中"));
}

// Settings changes are stored and draw the preview again; the values the sheet starts with fire
// nothing; a new output folder is stored when the sheet closes.
TEST_F(PublishStudioSheetTest, ReactionsToTheModel)
{
    // Creates the sheet with no other action, so the two checks below see only what start-up
    // itself does.
    sheet();
    EXPECT_FALSE(QSettings(userSettingsFile(), QSettings::IniFormat).contains(settingsKey));
    EXPECT_EQ(renders, 0);

    const QStringList paths = pictures(QStringLiteral("成片"), 2);
    addPictures(paths);
    ASSERT_TRUE(previewArrives());
    // Lets the renders from adding the pictures die down, so that a rise above the count taken
    // next belongs to the checkbox.
    QTest::qWait(PublishStudioModel::previewDelayMs * 3);
    int before = renders;
    QTest::mouseClick(panel().stripLocationBox(), Qt::LeftButton);
    EXPECT_FALSE(model().settings().stripLocation);
    // Read straight after the click without waiting, so the settings must be written as part of
    // the change. The value is parsed back from JSON, which also checks that it can be loaded
    // again.
    const std::optional<PublishSettings> stored = publishSettingsFromJson(
        QSettings(userSettingsFile(), QSettings::IniFormat).value(settingsKey).toByteArray());
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->stripLocation);
    ASSERT_TRUE(waitUntil([&] { return renders > before; }));

    // Picking the other source draws again; so does the naming field, a keystroke at a time.
    before = renders;
    model().setSelectedSourceID(paths[1]);
    ASSERT_TRUE(waitUntil([&] { return renders > before; }));
    panel().namingField()->setFocus();
    // The keys go in at the end of the default pattern, so the result is that pattern followed by
    // -{date}. After each key the field must keep the text and the cursor, or the pattern would
    // come out scrambled.
    QTest::keyClicks(panel().namingField(), QStringLiteral("-{date}"));
    EXPECT_EQ(model().settings().naming, QStringLiteral("{project}-{platform}-{index}-{date}"));

    // A new output folder is not stored until the sheet closes.
    auto scripted
        = std::make_unique<ScriptedFolderPanel>(QList<std::optional<FolderPanel::Choice>> { std::nullopt,
            FolderPanel::Choice {
                { QUrl::fromLocalFile(m_scratch.filePath(QStringLiteral("新目录"))) }, false } });
    ScriptedFolderPanel &chooser = *scripted;
    view().setFolderPanel(std::move(scripted));
    // A copy of the folder before any choice, to show that the cancelled panel changes nothing.
    const QUrl first = model().outputRoot();
    QTest::mouseClick(panel().changeFolderButton(), Qt::LeftButton);
    EXPECT_EQ(model().outputRoot(), first);
    QTest::mouseClick(panel().changeFolderButton(), Qt::LeftButton);
    EXPECT_EQ(model().outputRoot(), QUrl::fromLocalFile(m_scratch.filePath(QStringLiteral("新目录"))));
    EXPECT_EQ(panel().folderPath()->text(), m_scratch.filePath(QStringLiteral("新目录")));
    EXPECT_EQ(chooser.requests.value(0), PublishChoosers::outputFolder());
    EXPECT_TRUE(PublishChoosers::outputFolder().canCreateFolders);
    EXPECT_EQ(PublishChoosers::outputFolder().acceptLabel, QStringLiteral("选为输出目录"));
    // The model and the label already have the new folder here, but the file does not; only
    // closing the sheet below stores it.
    EXPECT_NE(storedFolder(), m_scratch.filePath(QStringLiteral("新目录")));
    QTest::mouseClick(sheet().closeButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet().isVisible());
    EXPECT_EQ(storedFolder(), m_scratch.filePath(QStringLiteral("新目录")));
}

// A real run of 3 sources × 2 targets, then one with an unreadable source, then a source added after.
TEST_F(PublishStudioSheetTest, TheFooterFollowsARun)
{
    const QString out = m_scratch.filePath(QStringLiteral("输出"));
    // Set before the run so that its files land in the scratch folder.
    model().setOutputRoot(QUrl::fromLocalFile(out));
    addPictures(pictures(QStringLiteral("婚礼"), 3));
    QTest::mouseClick(footer().startButton(), Qt::LeftButton);
    EXPECT_TRUE(model().running());
    EXPECT_TRUE(footer().bar()->isVisible());
    EXPECT_EQ(footer().bar()->width(), 220);
    // 3 sources times the 2 targets chosen by default make 6 files. The progress is read right
    // after the click, before the test waits for anything, so it still stands at 0.
    EXPECT_EQ(footer().bar()->maximum(), 6);
    EXPECT_EQ(footer().count()->text(), QStringLiteral("0/6"));
    EXPECT_FALSE(footer().startButton()->isEnabled());
    EXPECT_FALSE(footer().hint()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !model().running(); }));
    settle();
    EXPECT_FALSE(footer().bar()->isVisible());
    EXPECT_TRUE(footer().message()->isVisible());
    EXPECT_TRUE(footer().message()->text().startsWith(QStringLiteral("完成 6 张 · ")));
    EXPECT_EQ(textColor(footer().message()), Colors::mint());
    EXPECT_FALSE(footer().failure()->isVisible());
    ASSERT_TRUE(footer().openButton()->isVisible());
    QTest::mouseClick(footer().openButton(), Qt::LeftButton);
    // The project folder bears the name of the folder the pictures came from, and the button opens
    // that folder rather than the output root.
    EXPECT_EQ(opened, QList<QUrl> { QUrl::fromLocalFile(out + QStringLiteral("/婚礼")) });

    // An unreadable source: the line in coral with the first failure; files were written.
    const QString broken = m_scratch.filePath(QStringLiteral("婚礼/IMG_0.jpg"));
    // The name ends in .jpg but the content is plain text, so the source is accepted by the model
    // and fails during the run. The file is closed before the run so that the text is on disk when
    // it is read.
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    addPictures({ broken });
    QTest::mouseClick(footer().startButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !model().running(); }));
    settle();
    ASSERT_TRUE(model().summary());
    // Two targets are chosen, yet the unreadable source counts as one failure, not as one for each
    // target.
    EXPECT_TRUE(footer().message()->text().endsWith(QStringLiteral("1 个失败")));
    EXPECT_EQ(textColor(footer().message()), Colors::coral());
    EXPECT_TRUE(footer().failure()->isVisible());
    EXPECT_EQ(footer().failure()->text(), model().summary()->failures.first());
    EXPECT_EQ(footer().failure()->lines().size(), 1);
    EXPECT_TRUE(footer().openButton()->isVisible());

    // A source added after: the line stays, in mint, with neither the button nor the failure.
    addPictures(pictures(QStringLiteral("加片"), 1));
    settle();
    EXPECT_TRUE(footer().message()->isVisible());
    // The summary of the failed run was coral. Adding a source turns the line back to mint and
    // hides the failure, though no new run has taken place.
    EXPECT_EQ(textColor(footer().message()), Colors::mint());
    EXPECT_FALSE(footer().openButton()->isVisible());
    EXPECT_FALSE(footer().failure()->isVisible());
}

// "打开输出" opens the run's project folder, or, once it is gone, the nearest folder above that exists.
TEST_F(PublishStudioSheetTest, TheOutputFolderToOpen)
{
    const QString root = m_scratch.filePath(QStringLiteral("输出"));
    // Only the folder for 春日 is made, without any picture in it, so the two lookups below differ
    // just in whether the project folder exists.
    QDir().mkpath(root + QStringLiteral("/春日/xhs-34"));
    // Builds a summary with a single written file, since the folder to open is worked out from the
    // file's path.
    const auto summaryOf = [](const QString &file) {
        PublishSummary summary;
        summary.results.append({ QUuid::createUuid(), QStringLiteral("a.jpg"), PublishTarget::xhs34,
            QUrl::fromLocalFile(file), 1 });
        return summary;
    };
    // The project folder lies two levels above the file: a.jpg is in xhs-34, which is in 春日.
    EXPECT_EQ(PublishStudioFooter::outputFolder(summaryOf(root + QStringLiteral("/春日/xhs-34/a.jpg"))),
        QUrl::fromLocalFile(root + QStringLiteral("/春日")));
    // Neither 秋日/xhs-34 nor 秋日 exists, so the search goes up to the output root, the first folder
    // that does.
    EXPECT_EQ(PublishStudioFooter::outputFolder(summaryOf(root + QStringLiteral("/秋日/xhs-34/a.jpg"))),
        QUrl::fromLocalFile(root));
    // With a failure but no written file there is no path to start from, so the result is empty.
    EXPECT_EQ(
        PublishStudioFooter::outputFolder(PublishSummary { {}, { QStringLiteral("x") }, {} }), std::nullopt);
}

// The home page's card opens the studio made by the program's factory; closing sets `showing` back; a
// new opening has the stored settings and no sources; Return starts a run.
class PublishStudioCardTest : public PublishStudioSheetTest {
protected:
    PublishStudioCardTest()
    {
        // Replaces the factory the card uses, so that sheets opened from it render through the
        // fixture's engine.
        studio = [this](MainView &view) { return new PublishStudioSheet(view, engine); };
    }
    // Clicks the card near its bottom right corner, to show that its whole area reacts, and waits
    // for the sheet. Returns null when none appears in time, so callers assert on the result
    // before using it.
    PublishStudioSheet *open()
    {
        PublishStudioCard &card = *pageAs<HomePage>()->studioCard();
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(card.width() - 4, card.height() - 4));
        EXPECT_TRUE(card.showing());
        PublishStudioSheet *shown = nullptr;
        waitUntil([&] {
            for (PublishStudioSheet *each : view().window()->findChildren<PublishStudioSheet *>()) {
                // A closed sheet may still be a child of the window when the next one opens, so
                // only a visible one counts.
                if (each->isVisible())
                    shown = each;
            }
            return shown != nullptr;
        });
        return shown;
    }
};

TEST_F(PublishStudioCardTest, TheCardOpensTheStudio)
{
    PublishStudioCard &card = *pageAs<HomePage>()->studioCard();
    PublishStudioSheet *first = open();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowModality(), Qt::WindowModal);
    EXPECT_EQ(first->size(), QSize(940, 660));
    first->model().addSources({ { pictures(QStringLiteral("成片"), 1).first(), {} } });
    PublishSettings settings = first->model().settings();
    // Blur is not the default layout, so finding it in the second sheet proves that it was loaded
    // from the stored settings.
    settings.fit = PublishFit::blur;
    first->model().setSettings(settings);
    QTest::mouseClick(first->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(card.showing());
    // Gives the closed sheet time to go before the card is clicked again.
    settle();

    PublishStudioSheet *second = open();
    ASSERT_TRUE(second);
    EXPECT_NE(&second->model(), nullptr);
    EXPECT_TRUE(second->model().sources().isEmpty());
    EXPECT_EQ(second->model().settings().fit, PublishFit::blur);
    // Escape must close the sheet in the same way as the button and reset the card.
    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_FALSE(card.showing());
    settle();

    // Return in the name field presses "开始导出".
    PublishStudioSheet *third = open();
    ASSERT_TRUE(third);
    third->model().setOutputRoot(QUrl::fromLocalFile(m_scratch.filePath(QStringLiteral("输出"))));
    third->model().addSources({ { pictures(QStringLiteral("成片"), 1).first(), {} } });
    third->activateWindow();
    // Keyboard focus is real only in an active window, so the key press waits until the system has
    // made the sheet active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(third));
    RuleField *name = third->settingsPanel()->projectField();
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    // A single picture can be finished before this check, so a summary counts as proof of a start
    // just as a run in progress does.
    EXPECT_TRUE(third->model().running() || third->model().summary());
    // The run has to end before the test does, because it uses the fixture's engine and writes to
    // the scratch folder, and both go away with the fixture.
    ASSERT_TRUE(waitUntil([&] { return !third->model().running(); }));
}

} // namespace
