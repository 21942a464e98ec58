/*
 * Drives the import sheet over folders of real JPEGs, from the published preview to the stored
 * project. Most tests import a folder, build the sheet for the pending preview themselves, find
 * its controls by text or type and then compare the desk's preview, route and projects. The final
 * test lets the window put up the sheet on its own. The type and count live in the view, while the
 * desk holds the preview, so both are checked after a click. Labels are compared as exact Chinese
 * texts with counts in the C locale.
 */
#include "AccessibilityCheck.h"
#include "ImportPageFixture.h"

#include "pages/ImportItemDelegate.h"
#include "pages/ImportReview.h"
#include "shell/ActionButton.h"
#include "shell/LinesLabel.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace {

class ImportReviewTest : public ImportPageTest {
protected:
    void SetUp() override
    {
        ImportPageTest::SetUp();
        // The sheet's counts follow the default locale; with C, 1205 photos read "1205" on any
        // machine, without a group separator.
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // The sheet of the pending preview, shown.
    std::unique_ptr<ImportReview> sheet()
    {
        EXPECT_TRUE(desk().importPreview());
        auto review = std::make_unique<ImportReview>(view(), *desk().importPreview());
        review->show();
        return review;
    }
    // Matches by text alone, hidden or disabled buttons included, so a null result means the sheet
    // holds no such button.
    static ActionButton *button(const QWidget &sheet, const QString &text)
    {
        for (ActionButton *button : sheet.findChildren<ActionButton *>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }
    static bool showsText(const QWidget &sheet, const QString &text)
    {
        // The sheet's texts are spread over two label classes, so both are searched. A hidden
        // label does not count as shown.
        for (const QLabel *label : sheet.findChildren<QLabel *>()) {
            if (label->text() == text && label->isVisibleTo(&sheet))
                return true;
        }
        for (const LinesLabel *label : sheet.findChildren<LinesLabel *>()) {
            if (label->text() == text && label->isVisibleTo(&sheet))
                return true;
        }
        return false;
    }
    static QStringList rows(const QWidget &sheet)
    {
        const QAbstractItemModel *model = sheet.findChild<QListView *>()->model();
        QStringList rows;
        // A list row is not a widget with a label, so it is read through its accessible text:
        // name, path, type and photo count in one string.
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->index(row, 0).data(Qt::AccessibleTextRole).toString());
        return rows;
    }
    static void readsInOrder(QWidget &sheet)
    {
        const QStringList faults = accessibilityFaults(&sheet);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
    static QString name(const QUrl &folder) { return folder.path().section(u'/', -1); }
    static QString path(const QUrl &folder) { return folder.path(); }
};

TEST_F(ImportReviewTest, ParentFolderSplitsIntoItsSubfoldersAndLoosePhotos)
{
    // Two loose photos, three and 1200 in subfolders: 1205 in the unsplit preview, and the same
    // sum over three projects once split.
    const QUrl parent = photos(QStringLiteral("parent"), 2);
    photos(QStringLiteral("parent/ceremony"), 3);
    photos(QStringLiteral("parent/party"), 1200);
    install({ parent });
    {
        const auto review = sheet();
        EXPECT_TRUE(showsText(*review, QStringLiteral("确认导入项目")));
        EXPECT_TRUE(showsText(*review, QStringLiteral("1 个项目 · 1205 张")));
        EXPECT_TRUE(button(*review, QStringLiteral("同一客人的多套造型")));
        EXPECT_FALSE(button(*review, QStringLiteral("合为一个项目")));
        readsInOrder(*review);
        ActionButton *split = button(*review, QStringLiteral("按一级子文件夹分单"));
        ASSERT_TRUE(split);
        split->click();
        // No event loop turn lies between the click and these checks: the old preview has to go
        // and the work has to begin within the click itself.
        EXPECT_FALSE(desk().importPreview());
        EXPECT_EQ(desk().busy(), QStringLiteral("识别拍摄类型"));
    }
    ASSERT_TRUE(waitUntil([&] { return !desk().busy(); }));
    ASSERT_TRUE(desk().importPreview());
    EXPECT_TRUE(desk().importPreview()->splitParent);

    const auto review = sheet();
    EXPECT_TRUE(showsText(*review, QStringLiteral("3 个项目 · 1205 张")));
    const QString type = displayName(desk().importPreview()->items[0].type);
    // The types are taken from the preview, since what the recognition makes of plain coloured
    // images is not the subject here. The loose photos come last, and their row shows the parent's
    // own path.
    EXPECT_EQ(rows(*review),
        QStringList({ QStringLiteral("ceremony，%1/ceremony，%2，3 张").arg(path(parent), type),
            QStringLiteral("party，%1/party，%2，1200 张")
                .arg(path(parent), displayName(desk().importPreview()->items[1].type)),
            QStringLiteral("待分配 · parent，%1，%2，2 张")
                .arg(path(parent), displayName(desk().importPreview()->items[2].type)) }));
    EXPECT_TRUE(
        showsText(*review, QStringLiteral("「待分配」是总文件夹里未归入子文件夹的散图，请先核对归属。")));
    EXPECT_FALSE(review->findChild<QLineEdit *>()); // three projects: no type or count
    EXPECT_FALSE(review->findChild<QComboBox *>());
    EXPECT_FALSE(button(*review, QStringLiteral("按一级子文件夹分单")));
    ASSERT_TRUE(button(*review, QStringLiteral("合为一个项目")));
    readsInOrder(*review);

    button(*review, QStringLiteral("确认导入"))->click();
    EXPECT_FALSE(desk().importPreview());
    // Several projects end in the library; a single one opens its own page instead, as the test of
    // one folder shows.
    EXPECT_EQ(desk().route(), DeskRoute::library());
    EXPECT_EQ(desk().projects().size(), 3);
}

TEST_F(ImportReviewTest, MergingASplitImportsTheParentAgainAsOneProject)
{
    const QUrl parent = photos(QStringLiteral("parent"), 1);
    photos(QStringLiteral("parent/ceremony"), 2);
    install({ parent }, true);
    // Keeps the id of the split preview to prove that merging runs a new import rather than
    // editing the old preview.
    const QUuid first = desk().importPreview()->id;
    view().setImportCount(QStringLiteral("40"));
    {
        const auto review = sheet();
        button(*review, QStringLiteral("合为一个项目"))->click();
    }
    ASSERT_TRUE(waitUntil([&] { return !desk().busy(); }));
    ASSERT_TRUE(desk().importPreview());
    EXPECT_NE(desk().importPreview()->id, first);
    EXPECT_FALSE(desk().importPreview()->splitParent);
    EXPECT_EQ(desk().importPreview()->items.size(), 1);
    const auto review = sheet();
    EXPECT_TRUE(button(*review, QStringLiteral("按一级子文件夹分单")));
}

TEST_F(ImportReviewTest, OneFolderAsksTypeAndCountAndStoresThem)
{
    const QUrl folder = photos(QStringLiteral("portrait-day"), 3);
    install({ folder });
    const auto review = sheet();
    EXPECT_TRUE(showsText(*review, QStringLiteral("1 个项目 · 3 张")));
    EXPECT_FALSE(button(*review, QStringLiteral("同一客人的多套造型")));
    EXPECT_FALSE(button(*review, QStringLiteral("按一级子文件夹分单")));
    EXPECT_FALSE(button(*review, QStringLiteral("合为一个项目")));
    EXPECT_FALSE(
        showsText(*review, QStringLiteral("「待分配」是总文件夹里未归入子文件夹的散图，请先核对归属。")));

    readsInOrder(*review);
    auto *type = review->findChild<QComboBox *>();
    ASSERT_TRUE(type);
    EXPECT_EQ(type->accessibleName(), QStringLiteral("拍摄类型"));
    // The nine offered types plus the leading entry for the recognition result.
    EXPECT_EQ(type->count(), 10);
    EXPECT_EQ(type->currentText(), QStringLiteral("按识别结果"));
    // Index 0 is the recognition result, so portrait, the third offered type, has index 3. Setting
    // the index in code does not send activated, which Qt keeps for a user's choice, so the test
    // emits it.
    type->setCurrentIndex(3); // 肖像摄影
    emit type->activated(3);
    EXPECT_EQ(view().importType(), ShootingType::portrait);

    auto *count = review->findChild<QLineEdit *>();
    ASSERT_TRUE(count);
    EXPECT_EQ(count->placeholderText(), QStringLiteral("不限"));
    EXPECT_EQ(count->accessibleName(), QStringLiteral("交付张数"));
    EXPECT_EQ(count->width(), 82);
    ActionButton *confirm = button(*review, QStringLiteral("确认导入"));
    const struct {
        QString typed;
        bool enabled;
    } typings[] = {
        { QStringLiteral("0"), false },
        { QStringLiteral("-3"), false },
        { QStringLiteral("12 "), false },
        { QStringLiteral("1,200"), false },
        { QStringLiteral("abc"), false },
        { QStringLiteral("99999999999999999999"), false },
        { QStringLiteral("2147483648"), false },
        { QString(), true },
        { QStringLiteral("12"), true },
        { QStringLiteral("+12"), true },
    };
    for (const auto &[typed, enabled] : typings) {
        // The field keeps the text of the row before, so it is cleared first; for the empty row
        // this clearing is the whole input.
        count->selectAll();
        QTest::keyClick(count, Qt::Key_Backspace);
        QTest::keyClicks(count, typed);
        EXPECT_EQ(view().importCount(), typed);
        EXPECT_EQ(confirm->isEnabled(), enabled) << typed.toStdString();
        // Return from the field confirms only what may be confirmed.
        if (!enabled) {
            QTest::keyClick(count, Qt::Key_Return);
            EXPECT_TRUE(desk().importPreview()) << typed.toStdString();
        }
    }

    // The id is read before Return is pressed, since confirming takes the preview away. The field
    // still holds "+12" from the last row, which must be stored as a target of 12.
    const QUuid id = desk().importPreview()->items.front().id;
    QTest::keyClick(count, Qt::Key_Return);
    EXPECT_FALSE(desk().importPreview());
    EXPECT_EQ(desk().route(), DeskRoute::projectPage(id));
    ASSERT_TRUE(desk().job());
    EXPECT_EQ(desk().job()->shootingType, ShootingType::portrait);
    EXPECT_EQ(desk().job()->rules.quantity, QuantityMode::target);
    EXPECT_EQ(desk().job()->rules.count, 12);
}

TEST_F(ImportReviewTest, EscapeCancelsWithoutStoringAnything)
{
    install({ photos(QStringLiteral("day"), 2) });
    const auto review = sheet();
    QTest::keyClick(review.get(), Qt::Key_Escape);
    EXPECT_FALSE(desk().importPreview());
    EXPECT_TRUE(desk().projects().isEmpty());
    EXPECT_EQ(desk().route(), DeskRoute::home());
}

TEST_F(ImportReviewTest, FolderOfAStoredProjectOpensThatProject)
{
    const QUrl folder = photos(QStringLiteral("day"), 2);
    openImported(folder);
    const QUuid id = desk().job()->id;
    // Leaves the project page first, so that the route checked at the end can only come from
    // confirming.
    desk().navigate(DeskRoute::home());
    install({ folder });
    ASSERT_TRUE(desk().importPreview());
    // The folder is already stored, so nothing new is prepared: the sheet asks neither type nor
    // count, and confirming opens the old project without adding a second.
    EXPECT_TRUE(desk().importPreview()->prepared.projects.isEmpty());

    const auto review = sheet();
    EXPECT_FALSE(review->findChild<QLineEdit *>());
    EXPECT_FALSE(review->findChild<QComboBox *>());
    button(*review, QStringLiteral("确认导入"))->click();
    EXPECT_EQ(desk().route(), DeskRoute::projectPage(id));
    EXPECT_EQ(desk().projects().size(), 1);
}

TEST_F(ImportReviewTest, FailedStoreKeepsTheSheetAndItsChoices)
{
    install({ photos(QStringLiteral("day"), 2) });
    const auto review = sheet();
    view().setImportType(ShootingType::family);
    view().setImportCount(QStringLiteral("30"));
    // Makes the store fail only after the choices are set. The error must leave the preview
    // pending and the fields as they were, so the user can try again without entering them anew.
    breakCatalog();
    button(*review, QStringLiteral("确认导入"))->click();
    EXPECT_TRUE(desk().error());
    EXPECT_TRUE(desk().importPreview());
    EXPECT_EQ(review->findChild<QComboBox *>()->currentText(), QStringLiteral("家庭亲子"));
    EXPECT_EQ(review->findChild<QLineEdit *>()->text(), QStringLiteral("30"));
}

TEST_F(ImportReviewTest, LongPathsAreCutInTheMiddleAndWholeInTheTooltip)
{
    const QUrl folder
        = photos(QStringLiteral("a-rather-long-folder-name-for-a-path/that-goes-on-and-on-further/"
                                "into-yet-another-level-of-nesting/the-wedding-of-the-year"),
            1);
    install({ folder });
    const auto review = sheet();
    const QModelIndex row = review->findChild<QListView *>()->model()->index(0, 0);
    EXPECT_EQ(row.data(Qt::ToolTipRole).toString(), path(folder));
    // At 200 pixels the path is shortened around an ellipsis (U+2026) but keeps its beginning and
    // its last folder name, the part that tells projects apart. At 5000 it fits and stays
    // unchanged.
    const QString cut = ImportItemDelegate::elidedPath(path(folder), 200);
    EXPECT_TRUE(cut.contains(QChar(0x2026)));
    EXPECT_TRUE(cut.startsWith(path(folder).left(3)));
    EXPECT_TRUE(cut.endsWith(QStringLiteral("year")));
    EXPECT_EQ(ImportItemDelegate::elidedPath(path(folder), 5000), path(folder));
}

} // namespace

namespace {

TEST_F(ImportReviewTest, NothingIsRedoneOrStoredWhileWorkRuns)
{
    openImported(photos(QStringLiteral("day"), 2));
    const QUrl parent = photos(QStringLiteral("parent"), 1);
    photos(QStringLiteral("parent/ceremony"), 1);
    install({ parent });
    // A copy, so that the comparison at the end sees any change to the desk's own preview.
    const ImportPreview pending = *desk().importPreview();
    const auto review = sheet();
    // The gate is set before the start, so the scan of the open project is surely still running
    // during the clicks on the sheet for the other folder.
    reads.gate(QStringLiteral("day_0001.jpg"));
    desk().start();
    ASSERT_TRUE(waitUntil([&] { return reads.arrived(QStringLiteral("day_0001.jpg")); }));

    // Splitting, treating as looks and confirming would each replace or store the preview; during
    // the scan all three clicks must leave it, the running work and the project list alone.
    button(*review, QStringLiteral("按一级子文件夹分单"))->click();
    button(*review, QStringLiteral("同一客人的多套造型"))->click();
    button(*review, QStringLiteral("确认导入"))->click();
    settle();
    EXPECT_EQ(desk().importPreview(), pending);
    EXPECT_EQ(desk().busy(), QStringLiteral("扫描底片"));
    EXPECT_EQ(desk().projects().size(), 1);
}

} // namespace

namespace {

// The sheet the window shows for the pending preview, when there is one.
ImportReview *shownSheet(MainView &view)
{
    for (QDialog *dialog : view.window()->findChildren<QDialog *>()) {
        // The first visible dialog decides: if it holds no import sheet, the result is null.
        if (dialog->isVisible())
            return dialog->findChild<ImportReview *>();
    }
    return nullptr;
}

TEST_F(ImportReviewTest, TheWindowShowsTheSheetOfThePendingPreview)
{
    install({ photos(QStringLiteral("day"), 2) });
    // The window puts up the sheet in response to the published preview, so events have to run
    // before it can be found.
    settle();
    ImportReview *review = shownSheet(view());
    ASSERT_TRUE(review);
    EXPECT_EQ(review->preview(), *desk().importPreview());
    QTest::keyClick(review, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(desk().importPreview());
    EXPECT_FALSE(shownSheet(view()));

    install({ photos(QStringLiteral("night"), 3) });
    settle();
    // Looked up again, because the first sheet closed together with its preview and the old
    // pointer must not be used.
    review = shownSheet(view());
    ASSERT_TRUE(review);
    auto *count = review->findChild<QLineEdit *>();
    EXPECT_TRUE(count->text().isEmpty()); // a new preview starts without a count
    QTest::keyClicks(count, QStringLiteral("+12"));
    QTest::keyClick(count, Qt::Key_Return);
    settle();
    EXPECT_FALSE(shownSheet(view()));
    ASSERT_TRUE(desk().job());
    EXPECT_EQ(desk().job()->rules.count, 12);
    // The job's root is a folder URL with a slash at its end, which the path from sourceFolder
    // lacks, so the slash is added for the comparison.
    EXPECT_EQ(desk().job()->root.path(),
        path(QUrl::fromLocalFile(sourceFolder(QStringLiteral("night"), 0))) + u'/');
}

} // namespace
