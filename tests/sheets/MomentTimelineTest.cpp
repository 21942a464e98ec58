#include "sheets/MomentTimeline.h"

#include "gallery/MomentItems.h"
#include "sheets/Sheets.h"
#include "sheets/TimelineList.h"
#include "sheets/TimelineRowDelegate.h"
#include "sheets/TimelineRows.h"
#include "shell/ActionButton.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "workspace/Desk.h"

#include "AccessibilityCheck.h"
#include "DeskFixture.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

Photo shot(const QString &id, const QString &camera, std::optional<double> captured)
{
    Photo photo;
    photo.path = id;
    photo.camera = camera;
    photo.captured = captured;
    return photo;
}

QList<QString> ids(const QList<Photo> &photos)
{
    QList<QString> ids;
    for (const Photo &photo : photos)
        ids.append(photo.path);
    return ids;
}

// The texts of the list's rows of one kind.
QList<QString> rows(const MomentTimeline &sheet, TimelineRow::Kind kind)
{
    QCoreApplication::processEvents();
    QList<QString> texts;
    for (const TimelineRow &row : sheet.list()->rows().rows(kind))
        texts.append(row.text);
    return texts;
}

// The list's first row of a kind.
int firstRow(const MomentTimeline &sheet, TimelineRow::Kind kind)
{
    const TimelineRows &model = sheet.list()->rows();
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.row(row).kind == kind)
            return row;
    }
    return -1;
}

void clickButton(const MomentTimeline &sheet, int row)
{
    QTest::mouseClick(
        sheet.list()->viewport(), Qt::LeftButton, {}, sheet.list()->buttonRect(row).center().toPoint());
}

// The widget of a kind under `parent` that is shown: a closed sheet may linger until it is deleted.
template <class T> T *shown(const QWidget &parent)
{
    for (T *widget : parent.findChildren<T *>()) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

TEST(MomentTimelineStartsTest, TheFirstTimedPhotoOfEachCameraInEachScene)
{
    const QHash<QString, Photo> photos {
        { "a1", shot("a1", "A", 1) },
        { "a2", shot("a2", "A", 2) },
        { "b1", shot("b1", "B", 3) },
        { "a3", shot("a3", "A", 4) },
        { "b2", shot("b2", "B", 5) },
        { "a-untimed", shot("a-untimed", "A", std::nullopt) },
        { "a4", shot("a4", "A", 100) },
        { "a5", shot("a5", "A", 200) },
    };
    const auto scene = [](QList<QString> ids) { return CaptureScene { ids, {}, {} }; };
    EXPECT_EQ(ids(timelineStarts({ scene({ "a1", "a2", "b1", "a3", "b2" }) }, photos)),
        (QList<QString> { "a1", "b1" }));
    // A camera in three scenes starts in each; an untimed photo and an unknown id are passed over.
    EXPECT_EQ(ids(timelineStarts(
                  { scene({ "a1", "b1" }), scene({ "gone", "a-untimed", "a4" }), scene({ "a5" }) }, photos)),
        (QList<QString> { "a1", "b1", "a4", "a5" }));
}

class MomentTimelineTest : public DeskTest {
protected:
    Desk &open()
    {
        WeddingJob job = scannedJob(QStringLiteral("timeline"), 4);
        job.photos[0].camera = job.photos[1].camera = QStringLiteral("A");
        job.photos[2].camera = job.photos[3].camera = QStringLiteral("B");
        job.photos[3].captured.reset();
        store({ job });
        m_desk = std::make_unique<Desk>(probe.services());
        m_desk->navigate(DeskRoute::projectPage(job.id));
        return *m_desk;
    }

    std::unique_ptr<Desk> m_desk;
};

TEST_F(MomentTimelineTest, MarksStartsReplacesTheMarkAtTheSameCameraAndTimeAndRemovesIt)
{
    using Kind = TimelineRow::Kind;
    Desk &desk = open();
    MomentTimeline sheet(desk);
    sheet.show();
    EXPECT_EQ(sheet.size(), QSize(680, 480));
    EXPECT_EQ(ids(sheet.starts()), (QList<QString> { "IMG_0001.JPG", "IMG_0003.JPG" }));
    EXPECT_EQ(rows(sheet, Kind::section), (QList<QString> { "已指定的起点", "按拍摄时间与机位划分的片段" }));
    EXPECT_TRUE(rows(sheet, Kind::mark).isEmpty());
    ASSERT_EQ(rows(sheet, Kind::start).size(), 2);
    EXPECT_TRUE(rows(sheet, Kind::start)[0].endsWith(QStringLiteral("A · IMG_0001.JPG")))
        << rows(sheet, Kind::start)[0].toStdString();

    // "标记起点" opens the thirteen moments of its row's photo; one of them marks it.
    const int start = firstRow(sheet, Kind::start);
    clickButton(sheet, start);
    Menu *menu = sheet.findChild<Menu *>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    const QList<QAction *> moments = menu->actions();
    ASSERT_EQ(moments.size(), 13);
    EXPECT_EQ(moments.first()->text(), QStringLiteral("准备与妆造"));
    EXPECT_EQ(moments.last()->text(), QStringLiteral("送别"));
    moments[7]->trigger(); // 晚宴
    menu->close();
    EXPECT_EQ(rows(sheet, Kind::mark), QList<QString> { QStringLiteral("晚宴 · IMG_0001.JPG") });
    EXPECT_TRUE(momentItems(desk, { "IMG_0001.JPG" })[7].checked);
    EXPECT_TRUE(sheet.markMenu("IMG_0001.JPG")->actions()[7]->isChecked());

    // Another moment at the same camera and time takes the mark's place.
    momentItems(desk, { "IMG_0001.JPG" })[2].choose();
    EXPECT_EQ(rows(sheet, Kind::mark), QList<QString> { QStringLiteral("敬茶 · IMG_0001.JPG") });

    // Every part of a row that acts is named with its row, for assistive technology.
    const TimelineRows &model = sheet.list()->rows();
    const int mark = firstRow(sheet, Kind::mark);
    EXPECT_EQ(model.index(mark, TimelineRows::action).data(Qt::AccessibleTextRole).toString(),
        QStringLiteral("移除 敬茶 · IMG_0001.JPG"));
    EXPECT_EQ(model.index(firstRow(sheet, Kind::start), TimelineRows::action)
                  .data(Qt::AccessibleTextRole)
                  .toString(),
        QStringLiteral("标记起点 ") + rows(sheet, Kind::start)[0]);
    EXPECT_EQ(accessibilityFaults(&sheet), QStringList());

    // Each row is as tall as its kind asks, whatever came before it.
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_EQ(sheet.list()->rowHeight(row), TimelineRowDelegate::rowHeight(model.row(row).kind)) << row;
    }

    // A click beside the button does nothing; on its face it removes the mark.
    QTest::mouseClick(sheet.list()->viewport(), Qt::LeftButton, {},
        sheet.list()->buttonRect(mark).topLeft().toPoint() - QPoint(20, -5));
    EXPECT_EQ(rows(sheet, Kind::mark).size(), 1);
    clickButton(sheet, mark);
    EXPECT_TRUE(rows(sheet, Kind::mark).isEmpty());
    EXPECT_TRUE(desk.job()->momentAnchors.value_or(QList<MomentAnchor> {}).isEmpty());
}

TEST_F(MomentTimelineTest, TheKeyboardActsOnTheCurrentRow)
{
    using Kind = TimelineRow::Kind;
    Desk &desk = open();
    momentItems(desk, { "IMG_0003.JPG" })[0].choose();
    MomentTimeline sheet(desk);
    sheet.show();
    TimelineList &list = *sheet.list();
    list.setFocus();
    // The second start, IMG_0003.JPG, starts the first moment already.
    list.setCurrentIndex(list.rows().index(firstRow(sheet, Kind::start) + 1, TimelineRows::content));
    QTest::keyClick(&list, Qt::Key_Delete); // a start has no mark to remove
    EXPECT_EQ(sheet.findChild<Menu *>(), nullptr);
    EXPECT_EQ(rows(sheet, Kind::mark).size(), 1);
    QTest::keyClick(&list, Qt::Key_Return);
    Menu *menu = sheet.findChild<Menu *>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    menu->close();

    list.setCurrentIndex(list.rows().index(firstRow(sheet, Kind::mark), TimelineRows::action));
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_TRUE(rows(sheet, Kind::mark).isEmpty());
}

// The keys reach the sheet as the window system hands them over: to the widget with the keyboard.
TEST_F(MomentTimelineTest, EscapeAndReturnOffARowCloseTheSheetAsDoneDoes)
{
    using Kind = TimelineRow::Kind;
    const QUuid project = open().job()->id;
    FolderOpenDelegate folders;
    MainView view(folders, probe.services());
    view.desk().navigate(DeskRoute::projectPage(project));
    momentItems(view.desk(), { "IMG_0003.JPG" })[0].choose();
    installSheets(view);
    view.show();
    const auto opened = [&]() -> MomentTimeline * {
        view.setShowingTimeline(true);
        auto *sheet = shown<MomentTimeline>(view);
        if (sheet) {
            QApplication::setActiveWindow(sheet);
            QCoreApplication::processEvents();
        }
        return sheet;
    };
    const auto press = [](MomentTimeline *sheet, Qt::Key key) {
        QTest::keyClick(sheet->windowHandle(), key);
        QCoreApplication::processEvents();
    };

    MomentTimeline *sheet = opened();
    ASSERT_NE(sheet, nullptr);
    // The list has the keyboard as the sheet opens, its cursor on the first section's title.
    ASSERT_EQ(QApplication::focusWidget(), sheet->list());
    press(sheet, Qt::Key_Escape);
    EXPECT_FALSE(view.showingTimeline());

    // The cursor on a row of a kind, or on none; or the keyboard on "完成".
    enum class Cursor { none, section, start, done };
    const struct {
        const char *where;
        Cursor cursor;
        Qt::Key key;
    } closing[] = {
        { "the cursor on a section's title", Cursor::section, Qt::Key_Return },
        { "no current row", Cursor::none, Qt::Key_Return },
        { "no current row, the keypad's Enter", Cursor::none, Qt::Key_Enter },
        { "the keyboard on 完成", Cursor::done, Qt::Key_Return },
        { "the cursor on a start, Escape", Cursor::start, Qt::Key_Escape },
    };
    for (const auto &row : closing) {
        SCOPED_TRACE(row.where);
        sheet = opened();
        ASSERT_NE(sheet, nullptr);
        TimelineList &list = *sheet->list();
        const int at = row.cursor == Cursor::section ? firstRow(*sheet, Kind::section)
            : row.cursor == Cursor::start            ? firstRow(*sheet, Kind::start)
                                                     : -1;
        list.setCurrentIndex(list.rows().index(at, TimelineRows::content));
        EXPECT_EQ(list.currentIndex().row(), at);
        if (row.cursor == Cursor::done)
            sheet->doneButton()->setFocus();
        press(sheet, row.key);
        EXPECT_FALSE(view.showingTimeline());
        EXPECT_EQ(shown<Menu>(view), nullptr);
    }

    // On a mark or a start, Return stays the row's own.
    sheet = opened();
    ASSERT_NE(sheet, nullptr);
    TimelineList &list = *sheet->list();
    list.setCurrentIndex(list.rows().index(firstRow(*sheet, Kind::start), TimelineRows::content));
    press(sheet, Qt::Key_Return);
    EXPECT_TRUE(view.showingTimeline());
    Menu *menu = shown<Menu>(view);
    ASSERT_NE(menu, nullptr);
    menu->close();
    list.setCurrentIndex(list.rows().index(firstRow(*sheet, Kind::mark), TimelineRows::content));
    press(sheet, Qt::Key_Enter);
    EXPECT_TRUE(view.showingTimeline());
    EXPECT_TRUE(rows(*sheet, Kind::mark).isEmpty());
}

TEST_F(MomentTimelineTest, WithoutAJobBothSectionsAreEmpty)
{
    Desk bare(probe.services());
    MomentTimeline sheet(bare);
    sheet.show();
    EXPECT_TRUE(rows(sheet, TimelineRow::Kind::mark).isEmpty());
    EXPECT_TRUE(rows(sheet, TimelineRow::Kind::start).isEmpty());
}

// The evening of a wedding, shot a frame at a time by two cameras, is offered too: every capture scene
// counts, a single photo's included.
TEST_F(MomentTimelineTest, EveryCaptureSceneOffersItsStartsSinglePhotoScenesAndEachCameraIncluded)
{
    WeddingJob job = scannedJob(QStringLiteral("evening"), 5);
    // One scene of two cameras in the morning, then three lone frames hours apart.
    const struct {
        const char *camera;
        double captured;
    } shots[] = { { "A", 0 }, { "B", 1 }, { "A", 3600 }, { "B", 7200 }, { "A", 10800 } };
    for (int index = 0; index < 5; ++index) {
        job.photos[index].camera = QString::fromLatin1(shots[index].camera);
        job.photos[index].captured = 700'000'000.0 + shots[index].captured;
    }
    store({ job });
    Desk desk(probe.services());
    desk.navigate(DeskRoute::projectPage(job.id));
    ASSERT_TRUE(desk.job());

    MomentTimeline sheet(desk);
    sheet.show();
    EXPECT_EQ(ids(sheet.starts()),
        (QList<QString> { "IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG", "IMG_0004.JPG", "IMG_0005.JPG" }));
    const QList<QString> starts = rows(sheet, TimelineRow::Kind::start);
    ASSERT_EQ(starts.size(), 5);
    EXPECT_TRUE(starts[3].endsWith(QStringLiteral("B · IMG_0004.JPG"))) << starts[3].toStdString();
}
