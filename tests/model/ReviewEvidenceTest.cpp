/*
 * Checks the two steps that gather evidence for a photo under review. suspectFace picks the face
 * whose eyes are in doubt, from the proposal's issues, the positions named in its reason, the
 * faces' own measurements and a list of priority faces. candidates then takes that face, or none,
 * and lists other photos worth comparing, filtered by camera, folder, frame direction and time,
 * then ranked and cut to twelve. The first tests build single photos; the later ones fill a Queue,
 * whose ids method runs the search.
 */
#include "QtPrinters.h"

#include "model/ReviewEvidence.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A face of width `w` at `x` whose own measurements read as shut eyes.
Face shut(double x, double w)
{
    Face face;
    face.x = x;
    face.y = 0.4;
    face.w = w;
    face.h = w;
    face.eyeHint = true;
    face.eyeOpenness = 0.1;
    return face;
}

// Starts from shut, so place and size match and the two eye fields alone differ.
Face open(double x, double w)
{
    Face face = shut(x, w);
    face.eyeHint = false;
    face.eyeOpenness = 0.3;
    return face;
}

// 1000 pixels wide: a face of width 0.08 or more is big enough for an eye verdict.
Photo photoWith(const QList<Face> &faces)
{
    Photo photo;
    photo.path = "day/A/1.jpg";
    photo.width = 1000;
    photo.height = 800;
    photo.faces = faces;
    return photo;
}

// With the default reason no position is named, so the choice rests on the measurements and the
// priority faces.
Proposal eyesDoubted(const QString &reason = {})
{
    return Proposal {
        .state = ProposalState::review, .reason = reason, .technicalIssues = QList { TechnicalIssue::eyes }
    };
}

const QString positionsReason = QStringLiteral("多人合影 · 请核对画面从左数第2、4位的眼睛");

} // namespace

TEST(ReviewEvidence, NoSuspectWithoutAnEyesIssue)
{
    // This face is a suspect once the eyes are in doubt, as the last check shows, so the empty
    // results come from the proposal.
    const Photo photo = photoWith({ shut(0.1, 0.2) });
    EXPECT_EQ(ReviewEvidence::suspectFace(photo, std::nullopt, {}), std::nullopt);
    EXPECT_EQ(ReviewEvidence::suspectFace(photo, Proposal {}, {}), std::nullopt);
    Proposal focus = eyesDoubted();
    focus.technicalIssues = QList { TechnicalIssue::focus };
    EXPECT_EQ(ReviewEvidence::suspectFace(photo, focus, {}), std::nullopt);
    EXPECT_EQ(ReviewEvidence::suspectFace(photo, eyesDoubted(), {}), photo.faces[0]);
}

TEST(ReviewEvidence, SuspectsAreWideEnoughOrPriorityFaces)
{
    const Face wide = shut(0.1, 0.20);
    const Face narrow = shut(0.6, 0.10); // below 0.58 x 0.20
    // 0.58 * 0.20 = 0.116, so the width of 0.10 falls short. Listing that face as a priority face
    // lifts the limit and puts it ahead of the wider one.
    const Photo photo = photoWith({ wide, narrow });
    EXPECT_EQ(ReviewEvidence::suspectFace(photo, eyesDoubted(), {}), wide);
    EXPECT_EQ(ReviewEvidence::suspectFace(photo, eyesDoubted(), { narrow }), narrow);

    // Equal widths: the first in detection order.
    const Face twin = shut(0.5, 0.20);
    EXPECT_EQ(ReviewEvidence::suspectFace(photoWith({ wide, twin }), eyesDoubted(), {}), wide);
    // The widest suspect, not the first.
    const Face wider = shut(0.5, 0.25);
    EXPECT_EQ(ReviewEvidence::suspectFace(photoWith({ wide, wider }), eyesDoubted(), {}), wider);

    // Covered eyes are suspect whatever they read; open ones are not.
    Face covered = open(0.5, 0.15);
    covered.eyeObstruction = true;
    EXPECT_EQ(
        ReviewEvidence::suspectFace(photoWith({ open(0.1, 0.2), covered }), eyesDoubted(), {}), covered);
    EXPECT_EQ(ReviewEvidence::suspectFace(photoWith({ open(0.1, 0.2) }), eyesDoubted(), {}), std::nullopt);
}

TEST(ReviewEvidence, TheReasonNamesFacesByPositionFromTheLeft)
{
    // Faces stored out of left-to-right order; all below the readable width, so none is a suspect.
    const Face first = shut(0.05, 0.05), second = shut(0.25, 0.05), third = shut(0.45, 0.05),
               fourth = shut(0.65, 0.05);
    // Positions start at 1 and follow x, so position 2 is index 1 here and position 4 is index 0.
    // The named order decides, not the stored order, and a priority face goes before both.
    const Photo photo = photoWith({ fourth, second, first, third });
    EXPECT_EQ(ReviewEvidence::suspectFace(photo, eyesDoubted(positionsReason), {}), second);
    EXPECT_EQ(ReviewEvidence::suspectFace(photo, eyesDoubted(positionsReason), { fourth }), fourth);

    // A named face that reads open at a readable size is not taken.
    Photo readable = photo;
    readable.faces[1] = open(0.25, 0.09);
    EXPECT_EQ(ReviewEvidence::suspectFace(readable, eyesDoubted(positionsReason), {}), fourth);
    // Nor one whose own measurements don't read closed (no hint, turned away).
    Photo unsure = photo;
    // Index 1 is position 2 and index 0 is position 4, so both named faces drop out.
    unsure.faces[1].eyeHint = false;
    unsure.faces[0].yaw = 0.6;
    EXPECT_EQ(ReviewEvidence::suspectFace(unsure, eyesDoubted(positionsReason), {}), std::nullopt);
    // A readable face whose refined verdict is unclear is taken.
    Photo refined = photoWith({ shut(0.05, 0.05), shut(0.25, 0.1) });
    refined.faces[1].eyeHint = false; // not closed on its own measure: no suspect from the refined verdict
    refined.faces[1].refinedEye = QStringLiteral("看不清");
    refined.useGroupEyes = true;
    EXPECT_EQ(ReviewEvidence::suspectFace(refined, eyesDoubted(positionsReason), {}), std::nullopt);
    refined.faces[1].eyeHint = true;
    EXPECT_EQ(ReviewEvidence::suspectFace(refined, eyesDoubted(positionsReason), {}), refined.faces[1]);
}

TEST(ReviewEvidence, PositionsThatAreNotFacesAreSkipped)
{
    const Face first = shut(0.05, 0.05), second = shut(0.25, 0.05), third = shut(0.45, 0.05);
    const Photo photo = photoWith({ first, second, third });
    // The numbers are split at the list mark, and a bad entry is skipped without ending the
    // search. In the first case 0 and -1 lie before the first position, 4 lies past three faces,
    // and a leading space or trailing letter spoils a 2, so 3 is taken. The fixed words before and
    // after the numbers must both be present, in that order.
    const struct {
        const char *reason;
        std::optional<Face> face;
    } cases[] = {
        { "请核对画面从左数第0、4、-1、x、 2、2x、99999999999999999999999、3位的眼睛", third },
        { "请核对画面从左数第、、1位的眼睛", first },
        { "请核对画面从左数第２位的眼睛", std::nullopt }, // full-width digits are not a number
        { "请核对画面从左数第2位", std::nullopt },
        { "从左数第2位的眼睛", std::nullopt },
        { "位的眼睛 请核对画面从左数第2", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ReviewEvidence::suspectFace(photo, eyesDoubted(QString::fromUtf8(c.reason)), {}), c.face)
            << c.reason;
    }
}

namespace {

const QString reviewed = QStringLiteral("day/A/100.jpg");

// The eye face followed across photos: wide enough to read at 4000 pixels wide.
Face followed(bool eyesOpen)
{
    // Place and appearance are the same in both states, so the face can be matched between photos
    // whether its eyes are open or shut.
    Face face = eyesOpen ? open(0.4, 0.1) : shut(0.4, 0.1);
    face.appearance = 0xF0F0F0F0F0F0F0F0ULL;
    return face;
}

Photo frame(const QString &path, std::optional<double> captured, int shade = 100)
{
    Photo photo;
    photo.path = path;
    photo.captured = captured;
    photo.camera = "cam";
    photo.width = 4000;
    photo.height = 3000;
    photo.blocks = QList<int>(192, shade);
    photo.faces = { followed(true) };
    return photo;
}

// photo is a separate copy of the entry in photos, so editing it leaves the stored one alone. It
// must stay declared first, because the initialiser of photos reads it.
struct Queue {
    Photo photo = frame(reviewed, 1000.0);
    QHash<QString, Photo> photos { { reviewed, photo } };
    QSet<QString> related;
    QHash<QString, GalleryStatus> statuses;

    // Returns a reference into the hash so that a test can change the stored photo in place. Use
    // it before the next add, since an insert can move the entries.
    Photo &add(const QString &path, std::optional<double> captured, bool isRelated, bool kept = true)
    {
        if (isRelated)
            related.insert(path);
        if (kept)
            statuses.insert(path, GalleryStatus::keep);
        return photos.insert(path, frame(path, captured)).value();
    }

    QList<QString> ids(const std::optional<Face> &eye) const
    {
        return ReviewEvidence::candidates(photo, eye, related, photos, statuses);
    }
};

} // namespace

TEST(ReviewEvidence, CandidatesShareCameraFolderDirectionAndTime)
{
    const std::optional<Face> eye = followed(false);
    // The limits are inclusive and count in both directions: 20 s for related photos, 4 s for
    // others. A related photo may lack a date, and the search may lack an eye face. An unrelated
    // one needs both, the same face found in it, and blocks at most 16 away: shade 116 against 100
    // passes, 83 does not.
    const struct {
        const char *what;
        double seconds; // from the reviewed photo; NAN: no capture date
        bool related;
        std::optional<Face> eye;
        void (*change)(Photo &);
        bool listed;
    } cases[] = {
        { "related 20 s", 20, true, eye, nullptr, true },
        { "related 20.5 s", -20.5, true, eye, nullptr, false },
        { "related without eye", 3, true, std::nullopt, nullptr, true },
        { "related undated", NAN, true, eye, nullptr, true },
        { "other without eye", 3, false, std::nullopt, nullptr, false },
        { "other 4 s", -4, false, eye, nullptr, true },
        { "other 4.5 s", 4.5, false, eye, nullptr, false },
        { "other undated", NAN, false, eye, nullptr, false },
        { "other, face not found", 1, false, eye, [](Photo &p) { p.faces.clear(); }, false },
        { "other, resemblance 16", 1, false, eye, [](Photo &p) { p.blocks.fill(116); }, true },
        { "other, resemblance 17", 1, false, eye, [](Photo &p) { p.blocks.fill(83); }, false },
        { "other, no blocks", 1, false, eye, [](Photo &p) { p.blocks.clear(); }, false },
        { "other camera", 1, true, eye, [](Photo &p) { p.camera = "other"; }, false },
        { "other folder", 1, true, eye, [](Photo &p) { p.path = "day/B/2.jpg"; }, false },
        { "portrait frame", 1, true, eye, [](Photo &p) { std::swap(p.width, p.height); }, false },
        { "unreadable", 1, true, eye, [](Photo &p) { p.error = "无法读取"; }, false },
    };
    for (const auto &c : cases) {
        Queue queue;
        const std::optional<double> captured
            = std::isnan(c.seconds) ? std::nullopt : std::optional(1000.0 + c.seconds);
        // The key stays day/A/2.jpg when a change rewrites path, so the folder case shows that the
        // field decides.
        Photo &candidate = queue.add("day/A/2.jpg", captured, c.related);
        if (c.change)
            c.change(candidate);
        // The reviewed photo is in the hash too, at no distance from itself, and must not be
        // listed.
        EXPECT_EQ(queue.ids(c.eye), c.listed ? QList<QString> { "day/A/2.jpg" } : QList<QString> {})
            << c.what;
    }

    // Without a camera text only related photos come.
    Queue unnamed;
    unnamed.photo.camera.clear();
    // Two empty camera texts are equal but do not count as the same camera.
    unnamed.add("day/A/2.jpg", 1001.0, false).camera.clear();
    EXPECT_TRUE(unnamed.ids(eye).isEmpty());
    // An undated photo under review compares only with related photos.
    Queue undated;
    undated.photo.captured.reset();
    undated.add("day/A/2.jpg", 1001.0, false);
    // 4000 s is far past the limit for related photos, which cannot apply without a time to
    // measure from.
    undated.add("day/A/3.jpg", 5000.0, true);
    EXPECT_EQ(undated.ids(eye), QList<QString> { "day/A/3.jpg" });
}

TEST(ReviewEvidence, CandidatesRankByEyeThenKeptThenRelatedThenTimeThenId)
{
    // The eye state sorts first: open, then shut (r4), then face not found (r8, r10). Within one
    // state kept beats related, so the unrelated but kept u1 comes before r2, and related beats
    // time, so u1 at 3 s comes after r0-late at 10 s. r0-a and r0-b are both 5 s away, so the id
    // decides.
    Queue queue;
    queue.add("day/A/r0-late.jpg", 1010.0, true);
    queue.add("day/A/r0-b.jpg", 1005.0, true);
    queue.add("day/A/r0-a.jpg", 995.0, true);
    queue.add("day/A/u1.jpg", 1003.0, false);
    queue.add("day/A/r2.jpg", 1002.0, true, false);
    queue.add("day/A/r4.jpg", 1001.0, true).faces = { followed(false) };
    queue.add("day/A/r8.jpg", 1015.0, true).faces.clear();
    queue.add("day/A/r10.jpg", 1000.5, true, false).faces.clear();
    // r10 has no status at all, yet both rank as not kept: without an eye face, time puts r10 at
    // 0.5 s before r2 at 2 s.
    queue.statuses.insert("day/A/r2.jpg", GalleryStatus::review);

    EXPECT_EQ(queue.ids(followed(false)),
        (QList<QString> { "day/A/r0-a.jpg", "day/A/r0-b.jpg", "day/A/r0-late.jpg", "day/A/u1.jpg",
            "day/A/r2.jpg", "day/A/r4.jpg", "day/A/r8.jpg", "day/A/r10.jpg" }));
    // Without an eye face only related photos come, ranked by kept status and time.
    EXPECT_EQ(queue.ids(std::nullopt),
        (QList<QString> { "day/A/r4.jpg", "day/A/r0-a.jpg", "day/A/r0-b.jpg", "day/A/r0-late.jpg",
            "day/A/r8.jpg", "day/A/r10.jpg", "day/A/r2.jpg" }));
}

TEST(ReviewEvidence, TheQueueHoldsTheBestTwelve)
{
    Queue queue;
    QList<QString> expected;
    // Photos go in from the farthest, 15 s, to the nearest, 0.5 s, so insertion order would give a
    // wrong list. They are otherwise equal in rank, and prepend leaves 101 to 112 in expected,
    // nearest first.
    for (int i = 30; i >= 1; --i) {
        const QString path = QStringLiteral("day/A/%1.jpg").arg(100 + i);
        queue.add(path, 1000.0 + 0.5 * i, true);
        if (i <= 12)
            expected.prepend(path);
    }
    EXPECT_EQ(queue.ids(std::nullopt), expected);
}
