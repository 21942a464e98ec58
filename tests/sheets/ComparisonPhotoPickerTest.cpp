/*
 * Runs the photo picker against a real controller and a stored project, and checks what it offers,
 * finds, ticks and hands back. Each test calls open() first, which stores the job, points the desk
 * at it and shows the picker, then acts through clicks, the search field or the accessibility
 * interface. The two callbacks given to the picker record into the fixture: one counts cancels,
 * the other keeps each added batch. Thumbnails go through a cache fed by a gated decoder, so a
 * test can hold the reads and count them.
 */
#include "sheets/ComparisonPhotoPicker.h"

#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "sheets/PickerGrid.h"
#include "shell/ActionButton.h"
#include "workspace/Desk.h"

#include "DeskFixture.h"
#include "GatedDecoder.h"
#include "SyntheticMouse.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Pads the number to four digits, so id(5) is IMG_0005.JPG and id(12) is IMG_0012.JPG. The search
// tests lean on this: "IMG_001" matches photos 10 to 12 but not photo 1.
QString id(int number)
{
    return QStringLiteral("IMG_%1.JPG").arg(number, 4, 10, QLatin1Char('0'));
}

// The picker over a real controller on a stored project of `count` photos in capture order IMG_0001 …,
// the third unreadable, the fifth renamed "church-entry" and the sixth "café"; thumbnails come through a
// decoder of the test's own that reads no file.
class PickerTest : public DeskTest {
protected:
    // Call it once, before anything that touches the picker. The picker takes the desk by
    // reference, so the desk is created and navigated to the project first. The assertion at the
    // end can only leave this helper, not the calling test.
    void open(int count = 10, QSet<QString> excluded = {})
    {
        WeddingJob job = scannedJob(QStringLiteral("pick"), count);
        // The guard keeps the index 2 in range for short projects. With exactly five photos the
        // entry for the sixth names a photo the project does not hold.
        if (count >= 5) {
            job.photos[2].error = QStringLiteral("无法读取");
            // Stems only: the extension is put back for display, so the fifth photo reads
            // "church-entry.JPG". The é is the single composed character, which the search test
            // later looks for in its decomposed form.
            job.renamedStems = std::map<QString, QString> { { id(5), QStringLiteral("church-entry") },
                { id(6), QStringLiteral("caf") + QChar(0x00E9) } };
        }
        store({ job });
        m_desk = std::make_unique<Desk>(probe.services());
        m_desk->navigate(DeskRoute::projectPage(job.id));
        m_picker = std::make_unique<ComparisonPhotoPicker>(
            *m_desk, std::move(excluded), [this] { ++cancels; },
            [this](const QList<QString> &ids) { added.append(ids); }, m_cache);
        m_picker->resize(600, 420);
        m_picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_picker.get()));
    }

    // The order matters. The picker goes first because it uses the desk and the cache; the decoder
    // is then released so that held reads can finish; only then can waiting for the renders end.
    // Waiting before the release would hang after a test that called hold().
    ~PickerTest() override
    {
        m_picker.reset();
        m_decoder.releaseAll();
        m_cache.waitForRenders();
    }

    // Clicks the cell of `photo` in the grid.
    void click(const QString &photo)
    {
        // Looks only through the rows the model has now, so a photo hidden by the search ends in
        // the failure below. The rectangle from visualRect is in viewport coordinates, which is
        // why the events go to the viewport and not to the grid.
        PickerCellModel &cells = m_picker->cells();
        for (int row = 0; row < cells.rowCount(); ++row) {
            if (cells.cell(row).id == photo) {
                PickerGrid &grid = *m_picker->grid();
                const QPointF at = grid.visualRect(cells.index(row)).center();
                sendMouse(*grid.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
                sendMouse(*grid.viewport(), QEvent::MouseButtonRelease, at, Qt::NoButton);
                return;
            }
        }
        ADD_FAILURE() << "no cell for " << qPrintable(photo);
    }

    std::unique_ptr<Desk> m_desk;
    QTemporaryDir m_cacheDir;
    // The callback answers 2^40 for any path, whatever the machine. The cast to qint64 comes
    // before the shift because a 32-bit int cannot be shifted by 40.
    PreviewDisk m_disk { m_cacheDir.filePath(QStringLiteral("cache")),
        [](const QString &) { return std::optional<qint64>(qint64(1) << 40); } };
    GatedDecoder m_decoder;
    // Declared after the disk and the decoder it is built from, so it is also destroyed before
    // them.
    PreviewCache m_cache { m_disk, m_decoder.function() };
    std::unique_ptr<ComparisonPhotoPicker> m_picker;
    int cancels = 0;
    // One inner list per call of the add callback, which lets a test tell one batch of three from
    // three batches of one.
    QList<QList<QString>> added;
};

} // namespace

TEST_F(PickerTest, OffersTheReadablePhotosNotComparedInCaptureOrder)
{
    // Of ten photos, 1 and 7 are already compared and 3 is unreadable, which leaves seven.
    open(10, { id(1), id(7) });
    const QList<QString> offered { id(2), id(4), id(5), id(6), id(8), id(9), id(10) };
    EXPECT_EQ(m_picker->available(), offered);
    EXPECT_EQ(m_picker->results(), offered);
    EXPECT_FALSE(m_picker->emptyLabel()->isVisible());
    EXPECT_EQ(m_picker->countLabel()->text(), QStringLiteral("待加入 0 张"));
    EXPECT_FALSE(m_picker->addButton()->isEnabled());
    EXPECT_TRUE(m_picker->selectAllButton()->isEnabled());
    EXPECT_FALSE(m_picker->deselectButton()->isEnabled());

    // Each cell: the display name, the id as its tooltip and in its identifier.
    PickerCellModel &cells = m_picker->cells();
    // Row 2 is photo 5, since the rows start 2, 4, 5.
    const QModelIndex renamed = cells.index(2);
    EXPECT_EQ(renamed.data(Qt::DisplayRole).toString(), QStringLiteral("church-entry.JPG"));
    EXPECT_EQ(renamed.data(Qt::AccessibleTextRole).toString(), QStringLiteral("church-entry.JPG"));
    EXPECT_EQ(renamed.data(Qt::ToolTipRole).toString(), id(5));
    EXPECT_EQ(
        renamed.data(PickerCellModel::identifierRole).toString(), QStringLiteral("compare-pick-") + id(5));
    const QRect cell = m_picker->grid()->visualRect(cells.index(0));
    EXPECT_GE(cell.width(), PickerGrid::minimumColumn);
    // QRect::right() is the last pixel inside the cell, hence the extra 1: a cell from 0 to 99 and
    // a neighbour starting at 110 are 10 pixels apart.
    EXPECT_EQ(m_picker->grid()->visualRect(cells.index(1)).left() - cell.right() - 1, PickerGrid::columnGap);
}

// Assistive technology finds each cell by its identifier, named by the photo's name, selected while ticked
// and ticked by its press; a cell the search hides is gone until the search shows it again.
TEST_F(PickerTest, EachCellIsAnAccessibleChildFoundByItsIdentifier)
{
    open();
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(m_picker->grid());
    ASSERT_TRUE(grid);
    const auto find = [&](const QString &identifier) -> QAccessibleInterface * {
        for (int i = 0; i < grid->childCount(); ++i) {
            QAccessibleInterface *child = grid->child(i);
            // The lookup must work both ways, from index to child and back to the same index.
            EXPECT_EQ(grid->indexOfChild(child), i);
            if (child->text(QAccessible::UserText) == identifier)
                return child;
        }
        return nullptr;
    };
    for (const QString &photo : m_picker->results())
        EXPECT_TRUE(find(QStringLiteral("compare-pick-") + photo)) << qPrintable(photo);

    QAccessibleInterface *cell = find(QStringLiteral("compare-pick-") + id(5));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("church-entry.JPG"));
    EXPECT_EQ(cell->role(), QAccessible::ListItem);
    EXPECT_TRUE(cell->state().selectable);
    EXPECT_FALSE(cell->state().selected);
    // Both rect() and childAt() use screen coordinates, so the centre can be passed on as it is.
    EXPECT_EQ(grid->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);

    click(id(5));
    EXPECT_TRUE(cell->state().selected);
    ASSERT_TRUE(cell->actionInterface());
    // The press toggles the same tick as the click above: on by the click, off by this press, on
    // again by the next.
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(cell->state().selected);
    EXPECT_TRUE(m_picker->selected().isEmpty());
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(m_picker->selected(), QSet<QString> { id(5) });

    // The interface pointer is kept across the search. It turns invalid while its photo is
    // filtered out, and the same object comes back, still selected, once the query is cleared.
    m_picker->setQuery(QStringLiteral("IMG_0001"));
    EXPECT_FALSE(cell->isValid());
    EXPECT_FALSE(find(QStringLiteral("compare-pick-") + id(5)));
    m_picker->setQuery({});
    EXPECT_EQ(find(QStringLiteral("compare-pick-") + id(5)), cell);
    EXPECT_TRUE(cell->state().selected);
}

TEST_F(PickerTest, SearchesIdsAndDisplayNamesAsTheGalleryDoes)
{
    open();
    const struct {
        const char *query;
        QList<QString> results;
    } cases[] = {
        { "img_0004", { id(4) } }, // case ignored
        { "CHURCH", { id(5) } }, // only the name the photographer gave it
        { "IMG_0005", { id(5) } }, // its id still finds it
        { " img_0004", {} }, // as typed: no trimming
        { "", { id(1), id(2), id(4), id(5), id(6), id(7), id(8), id(9), id(10) } },
    };
    for (const auto &c : cases) {
        // Goes through the field's text, so the link from typing to filtering is covered too; the
        // later queries call setQuery directly.
        m_picker->searchField()->setText(QString::fromUtf8(c.query));
        EXPECT_EQ(m_picker->results(), c.results) << c.query;
    }
    // A decomposed query finds the composed name, case ignored.
    m_picker->setQuery(QStringLiteral("CAFE") + QChar(0x0301));
    EXPECT_EQ(m_picker->results(), QList<QString> { id(6) });

    m_picker->setQuery(QStringLiteral("nothing like it"));
    EXPECT_TRUE(m_picker->emptyLabel()->isVisible());
    EXPECT_EQ(m_picker->emptyLabel()->text(), QStringLiteral("没有匹配的照片"));
    EXPECT_FALSE(m_picker->selectAllButton()->isEnabled());
    EXPECT_FALSE(m_picker->grid()->isVisible());
}

TEST_F(PickerTest, SaysSoWhenEveryReadablePhotoIsCompared)
{
    // Photo 3 is unreadable and the other four are compared, so nothing is available even without
    // a query. The message differs from the one for a search without matches.
    open(5, { id(1), id(2), id(4), id(5) });
    EXPECT_TRUE(m_picker->available().isEmpty());
    EXPECT_TRUE(m_picker->emptyLabel()->isVisible());
    EXPECT_EQ(m_picker->emptyLabel()->text(), QStringLiteral("项目中所有可读照片均已加入对比"));
}

TEST_F(PickerTest, TicksOutliveTheSearchAndAreAddedInCaptureOrder)
{
    open();
    // Clicked as 6, 2, 4 so that click order and capture order differ. The rows are 1, 2, 4, 5, 6
    // and on, which puts photo 2 in row 1 and photo 4 in row 2.
    click(id(6));
    click(id(2));
    click(id(4));
    EXPECT_EQ(m_picker->countLabel()->text(), QStringLiteral("待加入 3 张"));
    EXPECT_TRUE(m_picker->addButton()->isEnabled());
    EXPECT_TRUE(m_picker->cells().index(1).data(PickerCellModel::tickedRole).toBool());
    // Assistive technology reads a ticked cell as selected.
    EXPECT_TRUE(m_picker->grid()->selectionModel()->isSelected(m_picker->cells().index(1)));
    click(id(4));
    EXPECT_FALSE(m_picker->grid()->selectionModel()->isSelected(m_picker->cells().index(2)));
    click(id(4));

    // Hidden by the query, the ticks stay and are added.
    m_picker->setQuery(QStringLiteral("IMG_001"));
    EXPECT_EQ(m_picker->results(), QList<QString> { id(10) });
    // Three photos are ticked, but the only result, photo 10, is not, so there is nothing here to
    // deselect.
    EXPECT_FALSE(m_picker->deselectButton()->isEnabled());
    EXPECT_EQ(m_picker->countLabel()->text(), QStringLiteral("待加入 3 张"));
    m_picker->addButton()->click();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0], (QList<QString> { id(2), id(4), id(6) }));
}

TEST_F(PickerTest, BulkTicksActOnTheCurrentResultsOnly)
{
    open(12);
    click(id(1));
    // Leaves photos 10, 11 and 12. Photo 1, ticked before the search, is outside the results and
    // must survive both bulk buttons.
    m_picker->setQuery(QStringLiteral("IMG_001"));
    EXPECT_EQ(m_picker->results().size(), 3);
    EXPECT_FALSE(m_picker->deselectButton()->isEnabled());
    m_picker->selectAllButton()->click();
    EXPECT_EQ(m_picker->selected(), (QSet<QString> { id(1), id(10), id(11), id(12) }));
    EXPECT_TRUE(m_picker->deselectButton()->isEnabled());
    m_picker->deselectButton()->click();
    EXPECT_EQ(m_picker->selected(), QSet<QString> { id(1) });
    EXPECT_FALSE(m_picker->deselectButton()->isEnabled());

    m_picker->setQuery({});
    m_picker->addButton()->click();
    EXPECT_EQ(added, QList<QList<QString>> { { id(1) } });
    QTest::keyClick(m_picker->searchField(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    m_picker->cancelButton()->click();
    EXPECT_EQ(cancels, 2);
}

TEST_F(PickerTest, AmongThousandsOnlyTheVisibleCellsReadThumbnails)
{
    // Holding before the picker opens keeps the first reads inside the decoder, where the wait
    // below can see them.
    m_decoder.hold();
    open(5000);
    EXPECT_EQ(m_picker->available().size(), 4999);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() > 0; }));
    const QRect viewport = m_picker->grid()->viewport()->rect();
    int visible = 0;
    // Adds 1 for each cell that overlaps the viewport, looking at the first 200 rows at most so
    // that the count stays quick in a list of 4999.
    for (int row = 0; row < m_picker->cells().rowCount() && row < 200; ++row)
        visible += m_picker->grid()->visualRect(m_picker->cells().index(row)).intersects(viewport);
    m_decoder.releaseAll();
    m_cache.waitForRenders();
    QCoreApplication::processEvents();
    EXPECT_GT(visible, 0);
    // One read (of the scan preview, then the original) per visible cell, none for the rest.
    EXPECT_LE(m_decoder.files().size(), 2 * visible);
    // With 12 visible cells, for example, between 12 and 24 files may have been read.
    EXPECT_GE(m_decoder.files().size(), visible);
}
