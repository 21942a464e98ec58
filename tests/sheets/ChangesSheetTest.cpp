#include "ComparisonFixture.h"
#include "RescreenFixture.h"

#include "sheets/ChangeList.h"
#include "sheets/ChangesSheet.h"
#include "sheets/ComparisonState.h"
#include "sheets/PhotoCompareSheet.h"
#include "shell/ActionButton.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTest>

namespace {

QString photo(int n)
{
    return QStringLiteral("IMG_%1.JPG").arg(n, 4, 10, QLatin1Char('0'));
}

SelectionChange change(const QString &id, const QString &before, const QString &after,
    std::optional<QString> reference, const QString &reason)
{
    return { id, before, after, std::move(reference), reason };
}

// The window's opener: the comparison sheet over the changes sheet.
ChangesSheet::OpenComparison comparisonOpener(Desk &desk, PreviewCache &cache)
{
    return [&desk, &cache](QWidget &over, const PhotoComparison &comparison) {
        openComparison(desk, cache, over, comparison);
    };
}

class ChangesSheetTest : public RescreenTest {
protected:
    // Photo 2 can't be read; photos 3 and 4 form a group. The last rescreen moved 1 out of the keeps for
    // 2, brought 3 in (its reference since gone), moved the unreadable 2 out, moved a photo that has left
    // the job out, and moved 4 to review.
    Desk &open()
    {
        return desk([](WeddingJob &job) {
            job.photos[1].error = QStringLiteral("无法读取");
            job.groups = { PhotoGroup { QUuid::createUuid(), { photo(3), photo(4) } } };
            job.rescreenChanges = QList<SelectionChange> {
                change(photo(1), "已保留", "已排除", photo(2), "与 IMG_0002 相似"),
                change(photo(3), "已排除", "已保留", QStringLiteral("IMG_0099.JPG"), "补位"),
                change(photo(2), "已保留", "已排除", std::nullopt, ""),
                change(
                    QStringLiteral("IMG_0077.JPG"), "已保留", "已排除", QStringLiteral("IMG_0078.JPG"), ""),
                change(photo(1), "已保留", "待复核", std::nullopt, "闭眼"),
            };
        });
    }

    static void press(ChangeList &list, int row)
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.buttonRect(row).center());
    }

    TestPreviewCache previews;
};

TEST_F(ChangesSheetTest, RowsListTheChangesWithTheButtonEachCanOffer)
{
    Desk &desk = open();
    ChangesSheet sheet(desk, comparisonOpener(desk, previews.cache()));
    sheet.show();
    EXPECT_EQ(sheet.size(), ChangesSheet::sheetSize);
    const ChangeListModel &rows = sheet.list()->changes();
    ASSERT_EQ(rows.rowCount(), 5);
    struct Row {
        QString id;
        QString detail;
        QString button;
    };
    const QList<Row> expected {
        { photo(1), "已保留 → 已排除 · 与 IMG_0002 相似", "看替代" }, // the reference is in the job
        { photo(3), "已排除 → 已保留 · 补位", "看照片" }, // the reference is gone, the photo readable
        { photo(2), "已保留 → 已排除 · ", "" }, // unreadable without a reference
        { "IMG_0077.JPG", "已保留 → 已排除 · ", "" }, // both gone
        { photo(1), "已保留 → 待复核 · 闭眼", "看照片" },
    };
    for (int i = 0; i < expected.size(); ++i) {
        const QModelIndex index = rows.index(i);
        EXPECT_EQ(index.data().toString(), expected[i].id) << i;
        EXPECT_EQ(index.data(ChangeListModel::detailRole).toString(), expected[i].detail) << i;
        EXPECT_EQ(index.data(ChangeListModel::actionRole).toString(), expected[i].button) << i;
        EXPECT_EQ(sheet.list()->buttonRect(i).isEmpty(), expected[i].button.isEmpty()) << i;
    }
}

TEST_F(ChangesSheetTest, EachPressOpensAFreshComparisonOverTheSheet)
{
    Desk &desk = open();
    ChangesSheet sheet(desk, comparisonOpener(desk, previews.cache()));
    sheet.show();
    ChangeList &list = *sheet.list();

    // The comparison each press opened over the sheet, closed again.
    QList<PhotoComparison> opened;
    const auto take = [&] {
        QList<PhotoCompareSheet *> shown = sheet.findChildren<PhotoCompareSheet *>();
        if (shown.isEmpty())
            return;
        ASSERT_EQ(shown.size(), 1);
        QDialog *dialog = qobject_cast<QDialog *>(shown[0]->window());
        ASSERT_TRUE(dialog && dialog->isVisible());
        EXPECT_EQ(dialog->parentWidget(), &sheet);
        EXPECT_TRUE(dialog->isModal());
        opened.append(shown[0]->state().comparison());
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto pressAndTake = [&](int row) {
        press(list, row);
        take();
    };

    pressAndTake(0); // 看替代: the reference locked, the changed photo its candidate
    pressAndTake(0);
    pressAndTake(1); // 看照片: the photo locked, its group the candidates
    pressAndTake(4); // 看照片 on a photo without a group: no candidates
    pressAndTake(2); // no button: nothing
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened[0].reference, photo(2));
    EXPECT_EQ(opened[0].candidates, QList<QString> { photo(1) });
    EXPECT_EQ(opened[0].members, (QSet<QString> { photo(1), photo(2) }));
    EXPECT_NE(opened[0].id, opened[1].id) << "each press a new comparison";
    EXPECT_EQ(opened[2].reference, photo(3));
    EXPECT_EQ(opened[2].candidates, QList<QString> { photo(4) });
    EXPECT_EQ(opened[3].reference, photo(1));
    EXPECT_TRUE(opened[3].candidates.isEmpty());
    EXPECT_FALSE(opened[3].review);

    // The keyboard presses the current row's button.
    list.setFocus();
    list.setCurrentIndex(list.changes().index(1));
    QTest::keyClick(&list, Qt::Key_Return);
    take();
    ASSERT_EQ(opened.size(), 5);
    EXPECT_EQ(opened[4].reference, photo(3));
}

TEST_F(ChangesSheetTest, TheListFollowsTheJobAndDoneCloses)
{
    Desk &desk = open();
    ChangesSheet sheet(desk, comparisonOpener(desk, previews.cache()));
    sheet.show();

    WeddingJob job = *desk.job();
    job.rescreenChanges->removeFirst();
    desk.load(job, true);
    ASSERT_EQ(sheet.list()->changes().rowCount(), 4);
    EXPECT_EQ(sheet.list()->changes().index(0).data().toString(), photo(3));

    job.rescreenChanges.reset();
    desk.load(job, true);
    EXPECT_EQ(sheet.list()->changes().rowCount(), 0);

    sheet.doneButton()->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

} // namespace
