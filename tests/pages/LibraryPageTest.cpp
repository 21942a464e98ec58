/*
 * Drives the library page with simulated clicks, key presses and menu actions, then checks the
 * desk, the view and the painted pixels. Apart from the test that starts with an empty library,
 * projects are stored before the first go(), because the view is made on first use and picks up
 * what is stored by then. Clicks on a row's buttons are aimed with the row delegate's geometry.
 * Opening a project shows as a change of route, asking for a removal as the view's pending
 * project, and a reveal as an entry in `revealed`.
 */
#include "AccessibilityCheck.h"
#include "PageFixture.h"

#include "pages/LibraryPage.h"
#include "pages/ProjectRowDelegate.h"
#include "pages/ProjectRowModel.h"
#include "pages/ProjectRows.h"
#include "pages/QueueProgress.h"
#include "shell/ActionButton.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include "shell/Menu.h"
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Adds the library page's parts, a way to click inside its painted rows and a fixed pair of
// projects to the page fixture.
class LibraryPageTest : public PageTest {
protected:
    // Casts the page shown now, which gives null on another kind of route. EXPECT_TRUE records
    // that without stopping the test, and rows() and model() dereference the result, so go to a
    // library route before using them.
    LibraryPage *library()
    {
        LibraryPage *page = pageAs<LibraryPage>();
        EXPECT_TRUE(page);
        return page;
    }
    ProjectRows &rows() { return *library()->rows(); }
    ProjectRowModel &model() { return rows().rows(); }

    // Clicks the face of a row's open or remove button.
    void clickButton(int row, int column)
    {
        // The buttons are painted parts of a row, not widgets, so the click goes to the list's
        // viewport at a computed point. Any column other than `open` is taken as `remove`.
        ProjectRows &list = rows();
        const QModelIndex index = model().index(row, column);
        // The delegate lays out the row as one piece, so its geometry needs the full rectangle,
        // from the content cell to the remove cell, rather than the clicked cell's own.
        const QRectF rowRect
            = QRectF(list.visualRect(index.siblingAtColumn(ProjectRowModel::content))
                         .united(list.visualRect(index.siblingAtColumn(ProjectRowModel::remove))));
        const ProjectRowDelegate::Geometry at
            = ProjectRowDelegate::geometry(model().projectRow(row), rowRect);
        const QPointF face = column == ProjectRowModel::open ? at.open.center() : at.remove.center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, face.toPoint());
    }

    // Gives a menu as comparable text: a separator becomes "—", and a disabled item gets a suffix,
    // so a disabled "查看结果" reads "查看结果 (disabled)". One comparison then covers order, wording and
    // enabled state.
    QStringList menuTexts(QMenu *menu)
    {
        QStringList texts;
        for (QAction *action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("—")
                                               : action->text() + (action->isEnabled() ? "" : " (disabled)"));
        return texts;
    }

    // Walks from the page up through its parents to the nearest scroll area, the page itself
    // included. Gives null when there is none, so callers assert on the result.
    QScrollArea *scrollArea()
    {
        for (QWidget *widget = page(); widget; widget = widget->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(widget))
                return area;
        }
        return nullptr;
    }

    // Stores one finished project and one unfinished draft of each folder name given.
    void storeWeddingAndPortrait()
    {
        // The order matters: the tests count on the wedding being row 0 and the portrait row 1.
        // The portrait stays the unfinished draft that draftOf() gives, so exactly one project is
        // left to batch.
        WeddingJob wedding = draftOf(sourceFolder(QStringLiteral("wedding")));
        wedding.shootingType = ShootingType::wedding;
        wedding.finished = true;
        WeddingJob portrait = draftOf(sourceFolder(QStringLiteral("portrait")));
        portrait.shootingType = ShootingType::portrait;
        store({ wedding, portrait });
    }
};

// A project row is one card: the focus ring goes round all of it, across the open and remove buttons,
// whichever of its cells is current.
TEST_F(LibraryPageTest, TheFocusRingGoesRoundTheWholeRow)
{
    storeWeddingAndPortrait();
    go(DeskRoute::library());
    ProjectRows &list = rows();
    list.setFocus();
    QTRY_VERIFY(list.hasFocus());
    // One cell in the middle of the card and one under a button: a ring drawn round the current
    // cell alone would miss the points checked below.
    for (const int column : { int(ProjectRowModel::content), int(ProjectRowModel::open) }) {
        SCOPED_TRACE(column);
        list.setCurrentIndex(model().index(0, column));
        settle();
        const QRectF rowRect
            = QRectF(list.visualRect(model().index(0, ProjectRowModel::content))
                         .united(list.visualRect(model().index(0, ProjectRowModel::remove))));
        const QRectF panel = ProjectRowDelegate::geometry(model().projectRow(0), rowRect).panel;
        // The viewport is grabbed rather than the list, because visualRect() gives viewport
        // coordinates and the points below are looked up in the image with them.
        const QImage image = list.viewport()->grab().toImage();
        // The ring's right edge, beside the remove button, and its top edge over the open button.
        const auto gold = [&image](QPointF at) {
            // Gold here is strong red and green with weak blue: (212, 175, 55) passes, while white
            // fails on its blue of 255 and a dark grey fails on its red.
            const QColor seen = image.pixelColor(at.toPoint());
            return seen.red() > 150 && seen.green() > 110 && seen.blue() < 130;
        };
        // A QRectF's right() is the far edge itself, so one pixel is taken off to land on the ring
        // instead of just outside it.
        EXPECT_TRUE(gold(QPointF(panel.right() - 1, panel.center().y())));
        const QRectF open = ProjectRowDelegate::geometry(model().projectRow(0), rowRect).open;
        EXPECT_TRUE(gold(QPointF(open.center().x(), panel.top() + 1)));
        // The other row has no ring.
        const QRectF second = ProjectRowDelegate::geometry(model().projectRow(1),
            QRectF(list.visualRect(model().index(1, ProjectRowModel::content))
                       .united(list.visualRect(model().index(1, ProjectRowModel::remove)))))
                                  .panel;
        EXPECT_FALSE(gold(QPointF(second.right() - 1, second.center().y())));
    }
}

// "移除项目…" is drawn in the error colour, and is otherwise an item like the others.
TEST_F(LibraryPageTest, TheRemoveItemLooksDestructive)
{
    storeWeddingAndPortrait();
    go(DeskRoute::library());
    // menuFor() hands the menu to its caller, so the unique_ptr deletes it when the test ends.
    std::unique_ptr<QMenu> menu(rows().menuFor(1));
    QAction *remove = menu->actions().last();
    ASSERT_EQ(remove->text(), QStringLiteral("移除项目…"));
    EXPECT_TRUE(Menu::destructive(remove));
    EXPECT_FALSE(Menu::destructive(menu->actions().first()));
    // The menu has not been popped up, so it is given its full size by hand before its picture is
    // taken and the item rectangles are read.
    menu->resize(menu->sizeHint());
    const QImage image = menu->grab().toImage();
    // Counts the pixels of one item that are clearly red; white or grey text fails because its
    // green and blue are as high as its red. The loops include bottom() and right(), as a QRect's
    // last row and column lie inside it.
    const auto reddish = [&image](const QRect &item) {
        int count = 0;
        for (int y = item.top(); y <= item.bottom(); ++y)
            for (int x = item.left(); x <= item.right(); ++x) {
                const QColor seen = image.pixelColor(x, y);
                count += seen.red() > 180 && seen.green() < 150 && seen.blue() < 150 ? 1 : 0;
            }
        return count;
    };
    // More than ten pixels are asked for so that a few stray ones at the glyph edges do not pass
    // for red text, while the ordinary item may have none.
    EXPECT_GT(reddish(menu->actionGeometry(remove)), 10);
    EXPECT_EQ(reddish(menu->actionGeometry(menu->actions().first())), 0);
    // Chosen from the keyboard it asks for the removal, as the button does.
    menu->setActiveAction(remove);
    QTest::keyClick(menu.get(), Qt::Key_Return);
    EXPECT_EQ(view().projectPendingDelete(), desk().projects()[1]);
}
} // namespace

// Goes from all projects to the weddings alone and back through the page's own button. The button
// is visible only while a type narrows the list, and the title follows the route.
TEST_F(LibraryPageTest, AllProjectsOrThoseOfOneType)
{
    storeWeddingAndPortrait();
    go(DeskRoute::library());
    EXPECT_EQ(library()->title()->text(), QStringLiteral("全部项目"));
    EXPECT_FALSE(library()->allProjects()->isVisible());
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_FALSE(library()->empty()->isVisible());
    EXPECT_EQ(accessibilityFaults(page()), QStringList());

    go(DeskRoute::library(ShootingType::wedding));
    EXPECT_EQ(library()->title()->text(), QStringLiteral("婚礼跟拍"));
    ASSERT_TRUE(library()->allProjects()->isVisible());
    ASSERT_EQ(model().rowCount(), 1);
    EXPECT_EQ(model().projectRow(0).name, QStringLiteral("wedding"));
    // The only wedding is finished: nothing to start.
    EXPECT_FALSE(library()->batch()->isVisible());
    EXPECT_EQ(accessibilityFaults(page()), QStringList());

    QTest::mouseClick(library()->allProjects(), Qt::LeftButton);
    settle();
    EXPECT_EQ(desk().route(), DeskRoute::library());
    EXPECT_EQ(library()->title()->text(), QStringLiteral("全部项目"));
}

// Two ways to an empty list: nothing stored at all, then two projects stored but neither of the
// type asked for. In the second case the batch button stays hidden although the portrait is
// unfinished, since it is not among the projects listed.
TEST_F(LibraryPageTest, NoProjectsAtAllOrNoneOfTheType)
{
    go(DeskRoute::library());
    EXPECT_TRUE(library()->empty()->isVisible());
    EXPECT_EQ(library()->empty()->text(), QStringLiteral("暂无项目"));
    EXPECT_FALSE(library()->rows()->isVisible());
    EXPECT_FALSE(library()->batch()->isVisible());

    storeWeddingAndPortrait();
    // The view was made by the first go(), before these projects were stored, so the desk has to
    // be told to read them again.
    desk().refreshProjects();
    go(DeskRoute::library(ShootingType::animal));
    EXPECT_TRUE(library()->empty()->isVisible());
    EXPECT_FALSE(library()->batch()->isVisible());
}

// Holds a batch scan open at the portrait's second photo and tries each way of starting work
// against it. The gate is still closed when the test ends; the fixture's destructor opens it and
// waits for the desk to become idle.
TEST_F(LibraryPageTest, TheBatchStartsTheUnfinishedAndEverythingThatStartsWorkWaits)
{
    storeWeddingAndPortrait();
    // Gated before the batch is started, or the scan could run past this photo before the checks
    // below are made.
    reads.gate(QStringLiteral("portrait_0002.JPG"));
    go(DeskRoute::library());
    ActionButton *batch = library()->batch();
    ASSERT_TRUE(batch->isVisible());
    // The count is of unfinished projects: two are stored, the wedding is finished, so 1.
    EXPECT_EQ(batch->text(), QStringLiteral("批量筛选（1）"));
    EXPECT_TRUE(batch->prominent());
    EXPECT_FALSE(library()->strip()->isVisible());

    QTest::mouseClick(batch, Qt::LeftButton);
    // Once the read has arrived at the gate the scan cannot go on, so the busy state stays put for
    // the checks that follow.
    ASSERT_TRUE(waitUntil([this] { return reads.arrived(QStringLiteral("portrait_0002.JPG")); }));
    settle();
    EXPECT_EQ(desk().busy(), QStringLiteral("扫描底片"));
    EXPECT_TRUE(library()->strip()->isVisible());
    EXPECT_EQ(library()->strip()->titleText(), QStringLiteral("扫描底片 · portrait"));
    EXPECT_FALSE(batch->isEnabled());
    EXPECT_EQ(accessibilityFaults(page()), QStringList());

    // The running row shows it; every control that would start work is off, the reveal is not.
    const int running = model().rowOf(desk().runningProject().value());
    EXPECT_EQ(model().projectRow(running).state, QStringLiteral("筛选中"));
    for (int row = 0; row < model().rowCount(); ++row) {
        EXPECT_FALSE(model().flags(model().index(row, ProjectRowModel::open)) & Qt::ItemIsEnabled);
        EXPECT_FALSE(model().flags(model().index(row, ProjectRowModel::remove)) & Qt::ItemIsEnabled);
    }
    std::unique_ptr<QMenu> menu(rows().menuFor(0));
    EXPECT_EQ(menuTexts(menu.get()),
        (QStringList { "查看结果 (disabled)", "在文件管理器中显示原片文件夹", "—", "移除项目… (disabled)" }));
    // Item 1 is the reveal, the one action still enabled. It is triggered for row 0, so the
    // wedding's folder is what gets recorded.
    menu->actions()[1]->trigger();
    EXPECT_EQ(revealed, QList<QUrl> { desk().projects()[0].root });

    // Mouse and keyboard are both tried, as disabled cells alone would not prove that the key
    // presses are ignored. Afterwards neither the route nor the pending removal may have changed.
    const DeskRoute before = desk().route();
    clickButton(0, ProjectRowModel::open);
    clickButton(0, ProjectRowModel::remove);
    rows().setFocus();
    rows().setCurrentIndex(model().index(0, ProjectRowModel::content));
    QTest::keyClick(&rows(), Qt::Key_Return);
    QTest::keyClick(&rows(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(desk().route(), before);
    EXPECT_FALSE(view().projectPendingDelete());
}

// Takes the row actions in turn by button, key and menu. The page stays on the library until the
// last step, because only opening a project changes the route.
TEST_F(LibraryPageTest, RowsOpenAskForRemovalAndReveal)
{
    storeWeddingAndPortrait();
    go(DeskRoute::library());
    const ProjectSummary wedding = desk().projects()[0];
    const ProjectSummary portrait = desk().projects()[1];
    EXPECT_EQ(model().data(model().index(0, ProjectRowModel::open), Qt::AccessibleTextRole),
        QStringLiteral("wedding 查看结果"));
    EXPECT_EQ(model().data(model().index(1, ProjectRowModel::remove), Qt::AccessibleTextRole),
        QStringLiteral("移除项目 portrait"));
    EXPECT_EQ(model().data(model().index(1, ProjectRowModel::remove), Qt::ToolTipRole),
        QStringLiteral("移除此项目（不删除原片）"));

    // Remove only asks: the project stays in the library.
    clickButton(1, ProjectRowModel::remove);
    EXPECT_EQ(view().projectPendingDelete(), portrait);
    EXPECT_EQ(desk().projects().size(), 2);
    // Cleared so that the Delete key starts from no pending removal and has to set its own.
    view().setProjectPendingDelete(std::nullopt);

    rows().setFocus();
    rows().setCurrentIndex(model().index(0, ProjectRowModel::content));
    QTest::keyClick(&rows(), Qt::Key_Delete);
    EXPECT_EQ(view().projectPendingDelete(), wedding);

    // The menu key opens the current row's menu.
    QTest::keyClick(&rows(), Qt::Key_Menu);
    // With no popup open this is null, and the assertion stops the test before the menu is used.
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(popup);
    EXPECT_EQ(menuTexts(popup).first(), QStringLiteral("查看结果"));
    popup->close();

    // The first item depends on the project: the unfinished portrait offers "项目设置" where the
    // finished wedding above offered "查看结果".
    std::unique_ptr<QMenu> menu(rows().menuFor(1));
    EXPECT_EQ(menuTexts(menu.get()),
        (QStringList { "项目设置", "在文件管理器中显示原片文件夹", "—", "移除项目…" }));
    menu->actions()[1]->trigger();
    menu.reset();
    EXPECT_EQ(revealed, QList<QUrl> { portrait.root });

    // Return opens the current row. That is still row 0, since building row 1's menu does not move
    // it, so the wedding is opened.
    QTest::keyClick(&rows(), Qt::Key_Return);
    settle();
    EXPECT_EQ(desk().route(), DeskRoute::projectPage(wedding.id));
}

TEST_F(LibraryPageTest, TheOpenButtonOpensTheProject)
{
    storeWeddingAndPortrait();
    go(DeskRoute::library());
    // Read before the click, which leaves the library for the project's page.
    const QUuid portrait = desk().projects()[1].id;
    clickButton(1, ProjectRowModel::open);
    settle();
    EXPECT_EQ(desk().route(), DeskRoute::projectPage(portrait));
}

TEST_F(LibraryPageTest, ARepublishKeepsTheCurrentRowAndTheScrollPosition)
{
    QStringList folders;
    // Numbers are padded to two digits, so 7 gives "client-07".
    for (int i = 0; i < 30; ++i)
        folders.append(QStringLiteral("client-%1").arg(i, 2, 10, QLatin1Char('0')));
    const QList<WeddingJob> jobs = storeDrafts(folders, 1);
    go(DeskRoute::library());
    QScrollArea *area = scrollArea();
    ASSERT_TRUE(area);
    // Without room to scroll, half the maximum would be 0 and the position check at the end would
    // prove nothing.
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
    // Read before the current index is set, so the last check also fails if choosing the row
    // scrolls the area.
    const int scrolled = area->verticalScrollBar()->value();
    rows().setCurrentIndex(model().index(12, ProjectRowModel::open));
    const QUuid current = model().summary(12).id;

    // The updated project goes to the top. One that comes from below row 12 pushes row 12 down to
    // 13, which is why the current project is compared by id and not by row number.
    desk().updateProjectSummary(jobs[20]);
    settle();
    EXPECT_EQ(model().summary(0).id, jobs[20].id);
    EXPECT_EQ(model().summary(rows().currentIndex().row()).id, current);
    EXPECT_EQ(rows().currentIndex().column(), int(ProjectRowModel::open));
    EXPECT_EQ(area->verticalScrollBar()->value(), scrolled);
}
