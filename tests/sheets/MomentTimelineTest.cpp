#include "sheets/MomentTimeline.h"

#include "gallery/MomentItems.h"
#include "shell/ActionButton.h"
#include "shell/MenuButton.h"
#include "workspace/Desk.h"

#include "DeskFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTreeWidget>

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

// The texts of a section's rows.
QList<QString> rows(const MomentTimeline &sheet, int section)
{
    QCoreApplication::processEvents();
    QList<QString> texts;
    QTreeWidgetItem *header = sheet.list()->topLevelItem(section);
    for (int child = 0; child < header->childCount(); ++child) {
        if (auto *label = sheet.list()->itemWidget(header->child(child), 0)->findChild<QLabel *>())
            texts.append(label->text());
    }
    return texts;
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
    Desk &desk = open();
    MomentTimeline sheet(desk);
    sheet.show();
    EXPECT_EQ(sheet.size(), QSize(680, 480));
    EXPECT_EQ(ids(sheet.starts()), (QList<QString> { "IMG_0001.JPG", "IMG_0003.JPG" }));
    EXPECT_TRUE(rows(sheet, 0).isEmpty());
    ASSERT_EQ(rows(sheet, 1).size(), 2);
    EXPECT_TRUE(rows(sheet, 1)[0].endsWith(QStringLiteral("A · IMG_0001.JPG")))
        << rows(sheet, 1)[0].toStdString();

    const QList<MomentItem> items = momentItems(desk, { "IMG_0001.JPG" });
    ASSERT_EQ(items.size(), 13);
    EXPECT_EQ(items.first().title, QStringLiteral("准备与妆造"));
    EXPECT_EQ(items.last().title, QStringLiteral("送别"));
    items[7].choose(); // 晚宴
    EXPECT_EQ(rows(sheet, 0), QList<QString> { QStringLiteral("晚宴 · IMG_0001.JPG") });
    EXPECT_TRUE(momentItems(desk, { "IMG_0001.JPG" })[7].checked);

    // Another moment at the same camera and time takes the mark's place.
    momentItems(desk, { "IMG_0001.JPG" })[2].choose();
    EXPECT_EQ(rows(sheet, 0), QList<QString> { QStringLiteral("敬茶 · IMG_0001.JPG") });

    QTreeWidgetItem *anchor = sheet.list()->topLevelItem(0)->child(0);
    auto *remove = sheet.list()->itemWidget(anchor, 0)->findChild<ActionButton *>();
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("移除 敬茶 · IMG_0001.JPG"));
    remove->click();
    EXPECT_TRUE(rows(sheet, 0).isEmpty());
    EXPECT_TRUE(desk.job()->momentAnchors.value_or(QList<MomentAnchor> {}).isEmpty());
}

TEST_F(MomentTimelineTest, WithoutAJobBothSectionsAreEmpty)
{
    Desk bare(probe.services());
    MomentTimeline sheet(bare);
    sheet.show();
    EXPECT_TRUE(rows(sheet, 0).isEmpty());
    EXPECT_TRUE(rows(sheet, 1).isEmpty());
}
