/*
 * Checks how a soft photo is matched with a clearly sharper frame of the same framing, and how a
 * faceless soft frame is matched with sharp frames that show a face. The first tests go through
 * the whole search, which maps a photo's path to the file name of its neighbour: a table of
 * two-frame jobs covers the conditions, a longer series the reach of the search. The later ones
 * call the face reference directly on a soft frame and two sharp ones, then confirm that the whole
 * search uses it for weddings.
 */
#include "SelectionFixtures.h"

#include "selection/SharperNeighbors.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A frame of the party folder, `seconds` into the shoot.
Photo shot(const QString &name, double seconds, double sharpness)
{
    // Paths carry the folder, while the search returns bare file names: look up "party/A.jpg",
    // expect "B.jpg".
    Photo photo = frame("party/" + name, 500 + seconds, QStringLiteral("X 1"));
    photo.sharpness = sharpness;
    return photo;
}

Face person(double x)
{
    return Face { .x = x, .y = 0.4, .w = 0.1, .h = 0.15 };
}

QHash<QString, Photo> byID(const WeddingJob &job)
{
    QHash<QString, Photo> photos;
    for (const Photo &photo : job.photos)
        photos.insert(photo.path, photo);
    return photos;
}

// The photo map is built from the job at the time of the call, so changes a test makes to
// `job.photos` beforehand are seen.
QHash<QString, QString> neighbours(const WeddingJob &job, const Rules &rules = {})
{
    return Selection::sharperNeighbors(job, rules, byID(job), {});
}

} // namespace

TEST(SharperNeighbors, ClearlySharperFrameOfTheSameFraming)
{
    struct Case {
        const char *name;
        double sharpness; // of the soft frame A.jpg
        double neighbour; // of B.jpg, 1 s later
        std::function<void(WeddingJob &, Rules &)> change;
        QString expected; // file name found for A.jpg
    };
    const auto none = [](WeddingJob &, Rules &) {};
    // Two limits meet here. From 6, a neighbour of 11.2 (about 1.87 times) passes and 11.0 (about
    // 1.83 times) fails. From 4, 9.9 is already 2.5 times as sharp but still fails, because the
    // neighbour must also reach a fixed floor, which 10 does.
    const QList<Case> cases = {
        { "factor passes", 6, 11.2, none, "B.jpg" },
        { "factor fails", 6, 11.0, none, "" },
        { "floor fails", 4, 9.9, none, "" },
        { "floor passes", 4, 10, none, "B.jpg" },
        { "too sharp to search", 14, 40, none, "" },
        { "focus ignored", 6, 20,
            [](WeddingJob &, Rules &r) { r.technicalRules = QualityRules { .focus = QualityMode::ignore }; },
            "" },
        { "blur preferred", 6, 20, [](WeddingJob &, Rules &r) { r.blur = CreativeMode::prefer; }, "" },
        { "photographer kept it", 6, 20,
            [](WeddingJob &j, Rules &) { j.decisions["party/A.jpg"] = ManualChoice::keep; }, "" },
        { "neighbour kept", 6, 20,
            [](WeddingJob &j, Rules &) { j.decisions["party/B.jpg"] = ManualChoice::keep; }, "B.jpg" },
        { "neighbour excluded", 6, 20,
            [](WeddingJob &j, Rules &) { j.decisions["party/B.jpg"] = ManualChoice::exclude; }, "" },
        { "other folder", 6, 20, [](WeddingJob &j, Rules &) { j.photos[1].path = "hall/B.jpg"; }, "" },
        { "other size", 6, 20, [](WeddingJob &j, Rules &) { j.photos[1].height = 3999; }, "" },
        { "other camera", 6, 20, [](WeddingJob &j, Rules &) { j.photos[1].camera = "X 2"; }, "" },
        { "3 s apart", 6, 20, [](WeddingJob &j, Rules &) { *j.photos[1].captured += 2; }, "" },
        { "face boxes differ", 6, 20,
            [](WeddingJob &j, Rules &) {
                // The boxes are 0.2 of the width apart, which counts as another framing; the next
                // case moves them by just 0.02 and passes.
                j.photos[0].faces = { person(0.3) };
                j.photos[1].faces = { person(0.5) };
            },
            "" },
        { "face boxes match", 6, 20,
            [](WeddingJob &j, Rules &) {
                j.photos[0].faces = { person(0.3) };
                j.photos[1].faces = { person(0.32) };
            },
            "B.jpg" },
        { "neighbour smeared", 6, 20,
            [](WeddingJob &j, Rules &) { j.photos[1].technical = TechnicalEvidence { .smear = true }; }, "" },
        { "neighbour clipped", 6, 20, [](WeddingJob &j, Rules &) { j.photos[1].clipped = 0.7; }, "" },
        { "fingerprints 17 bits apart", 6, 20,
            [](WeddingJob &j, Rules &) { j.photos[1].fingerprint = (1ull << 17) - 1; }, "" },
        { "colours apart", 6, 20,
            [](WeddingJob &j, Rules &) {
                for (int &value : j.photos[1].blocks)
                    value += 7;
            },
            "" },
        { "blurred itself", 2.0, 20, none, "" },
        { "smeared itself", 6, 20,
            [](WeddingJob &j, Rules &) { j.photos[0].technical = TechnicalEvidence { .smear = true }; }, "" },
        { "chosen motion", 6, 20, [](WeddingJob &j, Rules &) { j.photos[0].path = "party/A-panning.jpg"; },
            "" },
        { "no capture time", 6, 20, [](WeddingJob &j, Rules &) { j.photos[0].captured.reset(); }, "" },
        { "no camera text", 6, 20,
            [](WeddingJob &j, Rules &) { j.photos[0].camera.clear(), j.photos[1].camera.clear(); }, "" },
        { "too few blocks", 6, 20, [](WeddingJob &j, Rules &) { j.photos[0].blocks.removeLast(); }, "" },
        { "unreadable", 6, 20, [](WeddingJob &j, Rules &) { j.photos[0].error = "bad"; }, "" },
        { "another product", 6, 20,
            [](WeddingJob &j, Rules &) {
                // Only the shooting type and the file names change. Size, time, colours and
                // sharpness still match, so the empty result comes from the views named in the
                // files.
                j.shootingType = ShootingType::commerce;
                j.photos[0].path = "party/A-front-view.jpg";
                j.photos[1].path = "party/B-back-view.jpg";
            },
            "" },
    };
    for (const Case &test : cases) {
        WeddingJob job;
        job.photos = { shot("A.jpg", 0, test.sharpness), shot("B.jpg", 1, test.neighbour) };
        Rules rules;
        test.change(job, rules);
        const auto found = neighbours(job, rules);
        // Looks up the current path because some cases rename A. A missing entry gives an empty
        // string, which is what the cases expecting "" compare with.
        EXPECT_EQ(found.value(job.photos[0].path), test.expected) << test.name;
        // These two rules switch the search off as a whole, so the map must be empty and not
        // merely lack A.
        if (test.name == QLatin1String("focus ignored") || test.name == QLatin1String("blur preferred")) {
            EXPECT_TRUE(found.isEmpty()) << test.name;
        }
    }
}

TEST(SharperNeighbors, SearchesSixPlacesEachSideAndPassesOverExcludedFrames)
{
    // The soft frame first, then six look-alikes that aren't sharper, then a sharp one seven places away.
    WeddingJob job;
    // The whole series spans 0.7 s, well inside the time limit, so that only the number of places
    // can put the last frame out of reach.
    job.photos.append(shot("IMG_00.jpg", 0, 6));
    for (int i = 1; i <= 6; ++i)
        job.photos.append(shot(QStringLiteral("IMG_%1.jpg").arg(i, 2, 10, QLatin1Char('0')), i * 0.1, 6));
    job.photos.append(shot("IMG_07.jpg", 0.7, 20));
    EXPECT_FALSE(neighbours(job).contains("party/IMG_00.jpg"));

    // IMG_06 is at the sixth place, the last one searched. IMG_03 is just as sharp and nearer, but
    // its review decision rules it out.
    job.photos[6].sharpness = 20;
    job.photos[3].sharpness = 20;
    job.decisions["party/IMG_03.jpg"] = ManualChoice::review;
    EXPECT_EQ(neighbours(job).value("party/IMG_00.jpg"), "IMG_06.jpg");

    // Ids the capture order lists without a photo are dropped, and the window closes up over them.
    job.photos[6].sharpness = 6;
    // The job still lists IMG_01, only the map lacks it. IMG_07 thereby moves from the seventh
    // place to the sixth and is found, with IMG_06 soft again and IMG_03 still ruled out.
    QHash<QString, Photo> photos = byID(job);
    photos.remove("party/IMG_01.jpg");
    EXPECT_EQ(Selection::sharperNeighbors(job, {}, photos, {}).value("party/IMG_00.jpg"), "IMG_07.jpg");
}

namespace {

// A faceless soft frame with two sharp frames of one person around it.
struct FaceGap {
    WeddingJob job;
    // The constructor copies this frame into the job. Changing `soft` afterwards alters only the
    // frame handed to `reference`, not the copy at index 1 of `job.photos`.
    Photo soft = shot("soft.jpg", 0, 15);

    // Both times are seconds relative to the soft frame, negative for earlier. They are free to
    // fall on the same side, despite the parameter names.
    FaceGap(double before, double after, double sharp = 30)
    {
        Photo a = shot("a.jpg", before, sharp);
        a.faces = { person(0.40) };
        Photo b = shot("b.jpg", after, sharp);
        b.faces = { Face { .x = 0.43, .y = 0.42, .w = 0.13, .h = 0.19 } }; // 0.05 off, 0.07 larger
        job.photos = { a, soft, b };
    }

    // Returns the full path, unlike the search itself, and an empty string when there is no
    // reference.
    QString reference(const QHash<QString, QList<Topic>> &tags = {}) const
    {
        const auto found = Selection::missingFaceFocusReference(soft, job.photos, job, tags);
        return found ? found->path : QString();
    }
};

} // namespace

TEST(SharperNeighbors, FaceFocusReference)
{
    EXPECT_EQ(FaceGap(-1, 1).reference(), "party/b.jpg"); // equally close: the later
    EXPECT_EQ(FaceGap(-0.5, 1).reference(), "party/a.jpg");
    EXPECT_EQ(FaceGap(-1, 0.5).reference(), "party/b.jpg");
    EXPECT_EQ(FaceGap(1, 1.5).reference(), "party/a.jpg"); // both within 2 s need not bracket
    EXPECT_EQ(FaceGap(-1, 1).reference({ { "party/soft.jpg", { Topic::venue } } }), "");

    FaceGap far(-1, 1);
    far.job.photos[2].faces[0].x = 0.5; // the second frame shows the face elsewhere
    EXPECT_EQ(far.reference(), "");

    FaceGap excluded(-1, 1);
    // One sharp frame with a face is left, and that isn't enough: the reference needs two that
    // agree on the face.
    excluded.job.decisions["party/a.jpg"] = ManualChoice::exclude;
    EXPECT_EQ(excluded.reference(), "");

    FaceGap undated(-1, 1);
    undated.soft.captured.reset();
    EXPECT_EQ(undated.reference(), "");

    // The loose tier for a very soft frame: far apart in time, so the pair must bracket it.
    FaceGap loose(-10, 20, 12);
    // At -10 s and 20 s the pair lies on both sides of the soft frame, and the nearer one is
    // returned. A sharpness of 12 is enough here because the soft frame is down at 3.
    loose.soft.sharpness = 3;
    EXPECT_EQ(loose.reference(), "party/a.jpg");
    FaceGap looseAfter(10, 20, 12);
    // Same sharpness as before, but at 10 s and 20 s both frames come after the soft one, so
    // nothing brackets it.
    looseAfter.soft.sharpness = 3;
    EXPECT_EQ(looseAfter.reference(), "");
    loose.soft.sharpness = 4.1; // too sharp for the loose tier
    EXPECT_EQ(loose.reference(), "");
}

TEST(SharperNeighbors, FacelessWeddingFrameTakesItsFaceReference)
{
    // The plain search already gives up on a frame of sharpness 14, so at 15 an answer can only
    // come from the face reference.
    FaceGap gap(-1, 1);
    EXPECT_EQ(neighbours(gap.job).value("party/soft.jpg"), "b.jpg"); // sharpness 15, above the plain search

    // Other shooting types don't use the face reference, which leaves this frame without a
    // neighbour.
    gap.job.shootingType = ShootingType::event;
    EXPECT_FALSE(neighbours(gap.job).contains("party/soft.jpg"));
}
