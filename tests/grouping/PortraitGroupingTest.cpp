/*
 * Checks how faces in a portrait job are gathered into suggested groups of people, without a real
 * face model. The harness draws faces as coloured boxes, saves the pictures to temporary folders
 * and hands the code under test a descriptor that turns a crop back into its colour. The code
 * therefore really loads and crops images, while the distances between faces stay under the
 * control of the test. Pictures and distances have to be set up before the run, which returns
 * confirmed groups first and new suggestions after them.
 */
#include "grouping/PortraitGrouping.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// A portrait job whose pictures are drawn: every face box is filled with a shade of red that names the
// face, and the fake descriptor reads that shade back as the print. Distances between faces come from a
// table (identical faces 0, unlisted pairs 1).
struct PeopleHarness {
    QTemporaryDir dataRoot;
    QTemporaryDir source;
    WeddingJob job;
    std::map<std::pair<int, int>, float> distances;
    int printed = 0;

    PeopleHarness()
    {
        // The preview folder must lie under this workspace, because that is where the drawn
        // previews are saved.
        qputenv("LUMARETH_WORKSPACE", dataRoot.path().toUtf8());
        job.shootingType = ShootingType::portrait;
        job.root = QUrl::fromLocalFile(source.path() + QLatin1Char('/'));
        // Saving an image does not create missing folders, so this one has to exist before the
        // first photo is added.
        QDir(dataRoot.path()).mkpath(previewFolder());
    }

    QString previewFolder() const
    {
        return QDir(dataRoot.path()).filePath(job.id.toString(QUuid::WithoutBraces).toUpper());
    }

    static Face faceBox(double x, double w = 0.2, double h = 0.3)
    {
        Face face;
        face.x = x;
        face.y = 0.4;
        face.w = w;
        face.h = h;
        return face;
    }

    // A photo whose faces (shade, box) are drawn into its scan preview, or only into the original.
    void addPhoto(const QString &id, const QList<std::pair<int, Face>> &faces, bool previewOnDisk = true)
    {
        QImage picture(400, 300, QImage::Format_RGB32);
        // The background has no red, so a crop that misses its box reads as shade 0 instead of the
        // face's shade.
        picture.fill(QColor(0, 128, 128));
        QPainter painter(&picture);
        Photo photo;
        photo.path = id;
        for (const auto &[shade, face] : faces) {
            // Face boxes measure y from the bottom edge, the painter from the top. With y 0.4 and
            // height 0.3 the box starts at 0.3 * 300 = 90 and ends at 180 pixels.
            painter.fillRect(QRectF(face.x * 400, (1 - face.y - face.h) * 300, face.w * 400, face.h * 300),
                QColor(shade, 0, 0));
            photo.faces.append(face);
        }
        // The painter has to let go of the picture before it is saved.
        painter.end();
        // The number of photos so far gives a unique name, so it is read before this photo is
        // appended. PNG is lossless, which keeps the shade exact for the descriptor.
        photo.preview = QStringLiteral("%1.png").arg(job.photos.size());
        const QString file
            = previewOnDisk ? QDir(previewFolder()).filePath(photo.preview) : source.filePath(id);
        EXPECT_TRUE(picture.save(file));
        job.photos.append(photo);
    }

    // Distinct faces that share a shade count as one face.
    void addPhoto(const QString &id, int shade) { addPhoto(id, { { shade, faceBox(0.1) } }); }

    PortraitGrouping::Descriptor descriptor()
    {
        // Both functions hold a pointer to the harness, so it must outlive the descriptor.
        return {
            [this](const QImage &crop) -> std::optional<FacePrint> {
                // Counting here lets a test prove which faces were analysed at all.
                ++printed;
                const QColor centre = crop.pixelColor(crop.width() / 2, crop.height() / 2);
                return FacePrint { { float(centre.red()) } };
            },
            [this](const FacePrint &a, const FacePrint &b) -> std::optional<float> {
                const int x = int(a.values[0]), y = int(b.values[0]);
                if (x == y)
                    return 0.0f;
                // The smaller shade comes first in the key, so tests must list their pairs that
                // way round; a pair listed the other way would not be found and would count as 1.
                const auto found = distances.find({ std::min(x, y), std::max(x, y) });
                return found == distances.end() ? 1.0f : found->second;
            },
        };
    }

    QList<PeopleGroup> run(const std::function<bool()> &cancelled = [] { return false; })
    {
        return PortraitGrouping::suggest(job, cancelled, descriptor());
    }
};

QList<QList<QString>> membersOf(const QList<PeopleGroup> &groups)
{
    QList<QList<QString>> members;
    for (const PeopleGroup &group : groups)
        members.append(group.photos);
    return members;
}

} // namespace

TEST(PortraitGrouping, OnlyPortraitJobsGetSuggestions)
{
    for (const std::optional<ShootingType> type : { std::optional(ShootingType::wedding),
             std::optional(ShootingType::weddingPortrait), std::optional<ShootingType>() }) {
        // The two photos show an identical face and would form a group in a portrait job. An unset
        // type is refused as well.
        PeopleHarness people;
        people.job.shootingType = type;
        people.addPhoto(QStringLiteral("a.jpg"), 10);
        people.addPhoto(QStringLiteral("b.jpg"), 10);
        EXPECT_TRUE(people.run().isEmpty());
    }
}

TEST(PortraitGrouping, OnePersonAcrossThreePhotosIsOneNumberedGroupInJobOrder)
{
    PeopleHarness people;
    people.addPhoto(QStringLiteral("c.jpg"), 10);
    people.addPhoto(QStringLiteral("a.jpg"), 11);
    people.addPhoto(QStringLiteral("lone.jpg"), 200);
    people.addPhoto(QStringLiteral("b.jpg"), 12);
    // Both faces are near the one that founded the group. The distance between 11 and 12 is not
    // listed and counts as 1, which does not keep the last photo out. The lone face forms no
    // group.
    people.distances = { { { 10, 11 }, 0.2f }, { { 10, 12 }, 0.36f } };
    const QList<PeopleGroup> groups = people.run();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].name, QStringLiteral("人物建议 1"));
    EXPECT_FALSE(groups[0].confirmed);
    EXPECT_EQ(groups[0].photos,
        (QList<QString> { QStringLiteral("c.jpg"), QStringLiteral("a.jpg"), QStringLiteral("b.jpg") }));
}

// Photos p1 and p2 found two clusters (faces 1 and 2); photo p3's face 3 either joins cluster 1 or
// founds its own, which photo p4's face 4 (close to 3 only) then joins.
TEST(PortraitGrouping, BestMatchMustBeCloseEnoughAndClearOfTheRunnerUp)
{
    const struct {
        float toFirst;
        std::optional<float> toSecond;
        bool joinsFirst;
    } cases[] = {
        { 0.30f, 0.33f, false }, // margin below 0.045: ambiguous
        { 0.30f, 0.35f, true }, // margin 0.05
        { 0.36f, std::nullopt, true },
        { 0.37f, std::nullopt, false },
    };
    for (const auto &c : cases) {
        PeopleHarness people;
        people.addPhoto(QStringLiteral("p1.jpg"), 1);
        people.addPhoto(QStringLiteral("p2.jpg"), 2);
        people.addPhoto(QStringLiteral("p3.jpg"), 3);
        people.addPhoto(QStringLiteral("p4.jpg"), 4);
        // If face 3 joins the first cluster, face 4 stays out despite its 0.1 to face 3, because
        // its distance to the founding face 1 is 1. Joined faces do not widen the reach of a
        // cluster. If face 3 founds its own cluster, face 4 is compared with it directly and
        // joins.
        people.distances = { { { 1, 3 }, c.toFirst }, { { 3, 4 }, 0.1f } };
        // An unlisted runner-up is at distance 1, so the margin is wide and the closeness limit
        // alone decides, between 0.36 and 0.37.
        if (c.toSecond)
            people.distances[{ 2, 3 }] = *c.toSecond;
        const QList<QList<QString>> expected = c.joinsFirst
            ? QList<QList<QString>> { { QStringLiteral("p1.jpg"), QStringLiteral("p3.jpg") } }
            : QList<QList<QString>> { { QStringLiteral("p3.jpg"), QStringLiteral("p4.jpg") } };
        EXPECT_EQ(membersOf(people.run()), expected) << c.toFirst << " " << c.toSecond.value_or(-1);
    }
}

TEST(PortraitGrouping, WithEightyClustersAnUnmatchedFaceIsDropped)
{
    PeopleHarness people;
    // The shades 100 to 179 are all at distance 1 from each other, so each photo founds a cluster
    // and the limit of 80 is reached.
    for (int i = 0; i < 80; ++i)
        people.addPhoto(QStringLiteral("p%1.jpg").arg(i), 100 + i);
    people.addPhoto(QStringLiteral("x.jpg"), 250);
    // It shows the same face as the photo before. The two would make a group if the first had been
    // allowed to found a cluster.
    people.addPhoto(QStringLiteral("y.jpg"), 250);
    EXPECT_TRUE(people.run().isEmpty());
}

TEST(PortraitGrouping, TwoFacesOfOnePhotoMakeNoGroup)
{
    PeopleHarness people;
    // The two boxes don't overlap and have the same shade, so they are one person by distance, but
    // a group needs more than one photo.
    people.addPhoto(QStringLiteral("twins.jpg"),
        { { 10, PeopleHarness::faceBox(0.1) }, { 10, PeopleHarness::faceBox(0.6) } });
    EXPECT_TRUE(people.run().isEmpty());
}

TEST(PortraitGrouping, SmallOrTurnedFacesAreIgnored)
{
    Face turned = PeopleHarness::faceBox(0.1);
    turned.yaw = -0.70;
    Face slightlyTurned = PeopleHarness::faceBox(0.1);
    slightlyTurned.yaw = 0.64;
    // Width and height have separate minimums: 0.08 is too narrow even at a height of 0.3, and
    // 0.09 is wide enough but too low. Yaw counts by its size in either direction, with the limit
    // between 0.64 and 0.70.
    const struct {
        Face face;
        bool compared;
    } cases[] = {
        { PeopleHarness::faceBox(0.1, 0.08, 0.3), false },
        { PeopleHarness::faceBox(0.1, 0.09, 0.09), false },
        { turned, false },
        { PeopleHarness::faceBox(0.1, 0.09, 0.1), true },
        { slightlyTurned, true },
    };
    for (const auto &c : cases) {
        PeopleHarness people;
        people.addPhoto(QStringLiteral("a.jpg"), 10);
        people.addPhoto(QStringLiteral("b.jpg"), { { 10, c.face } });
        // The first photo always has a usable face, so a group appears exactly when the second one
        // is compared.
        EXPECT_EQ(people.run().size(), c.compared ? 1 : 0) << c.face.w << " " << c.face.h;
    }
}

TEST(PortraitGrouping, ConfirmedGroupsPassThroughAndNewSuggestionsStartAtOne)
{
    PeopleHarness people;
    people.addPhoto(QStringLiteral("mine1.jpg"), 10);
    people.addPhoto(QStringLiteral("mine2.jpg"), 10);
    people.addPhoto(QStringLiteral("a.jpg"), 10);
    people.addPhoto(QStringLiteral("b.jpg"), 10);
    const PeopleGroup confirmed { QUuid::createUuid(), QStringLiteral("新娘"),
        { QStringLiteral("mine1.jpg"), QStringLiteral("mine2.jpg") }, true };
    const PeopleGroup stale { QUuid::createUuid(), QStringLiteral("人物建议 2"), { QStringLiteral("a.jpg") },
        false };
    // The unconfirmed group is discarded and worked out anew, so its id is gone and numbering does
    // not continue from its 2. The confirmed group keeps its place even though its photos show the
    // same face as the two new ones, which are not added to it.
    people.job.peopleGroups = QList<PeopleGroup> { stale, confirmed };
    const QList<PeopleGroup> groups = people.run();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0], confirmed);
    EXPECT_EQ(groups[1].name, QStringLiteral("人物建议 1"));
    EXPECT_NE(groups[1].id, stale.id);
    EXPECT_EQ(groups[1].photos, (QList<QString> { QStringLiteral("a.jpg"), QStringLiteral("b.jpg") }));
    EXPECT_EQ(people.printed, 2); // the confirmed photos are not analysed again
}

TEST(PortraitGrouping, CancellingReturnsTheConfirmedGroupsOnly)
{
    PeopleHarness people;
    for (int i = 0; i < 6; ++i)
        people.addPhoto(QStringLiteral("p%1.jpg").arg(i), 10);
    // Its photo is not in the job, and the group is still returned unchanged.
    const PeopleGroup confirmed { QUuid::createUuid(), QStringLiteral("A"), { QStringLiteral("other.jpg") },
        true };
    people.job.peopleGroups = QList<PeopleGroup> { confirmed };
    int asked = 0;
    // The first three questions are answered no, the fourth yes. No partial suggestion comes back,
    // although the photos all show one face.
    EXPECT_EQ(people.run([&] { return ++asked > 3; }), QList<PeopleGroup> { confirmed });
    // After the first yes the question is not asked again.
    EXPECT_EQ(asked, 4);
}

TEST(PortraitGrouping, OriginalIsReadWhenThePreviewIsMissingAndUnreadablePhotosAreSkipped)
{
    PeopleHarness people;
    people.addPhoto(QStringLiteral("a.jpg"), 10);
    // The file is saved under its id in the source folder, so its preview name points to nothing
    // and loading has to fall back. PNG keeps the shade equal to that of the first photo.
    people.addPhoto(QStringLiteral("b.png"), { { 10, PeopleHarness::faceBox(0.1) } }, false);
    Photo missing;
    missing.path = QStringLiteral("gone.jpg");
    missing.preview = QStringLiteral("99.jpg");
    // The face makes this photo worth loading, so the run reaches the step where both files are
    // absent, and must carry on without it.
    missing.faces = { PeopleHarness::faceBox(0.1) };
    people.job.photos.append(missing);
    EXPECT_EQ(membersOf(people.run()),
        (QList<QList<QString>> { { QStringLiteral("a.jpg"), QStringLiteral("b.png") } }));
}
