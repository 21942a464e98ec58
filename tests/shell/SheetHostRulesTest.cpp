/*
 * Runs the pure rules behind the sheets as tables of inputs and expected results, without opening
 * a window. They decide what a rescreen goes back to, whether a topic choice replaces or adds,
 * which photos a zoom pages through and what closing it selects. The rules take plain values and
 * return plain values, so a row needs no set-up beyond its own data. The zoom tests belong
 * together: the list built when a zoom opens is one of the inputs that decide its closing.
 */
#include "shell/SheetHostRules.h"

#include <gtest/gtest.h>

using namespace SheetHostRules;

namespace {

// The count is a fixed 321, the same as in the rules helper below, so a reset that returned
// default rules instead of the job's would not match.
WeddingJob job(std::optional<ShootingType> type, const QString &note, std::optional<bool> usesNote)
{
    WeddingJob job;
    job.shootingType = type;
    job.rules.count = 321;
    job.rules.note = note;
    job.rules.usesNote = usesNote;
    return job;
}

Rules rules(const QString &note, std::optional<bool> usesNote)
{
    Rules rules;
    rules.count = 321;
    rules.note = note;
    rules.usesNote = usesNote;
    return rules;
}

TEST(SheetHostRulesTest, RescreenResetGoesBackToTheOpenJob)
{
    // With no job the draft is default rules and the general type, while a job without a type
    // falls back to wedding. An empty note hands its use back unchanged, be it true, false or
    // absent. A note with text comes back with its use set to false, whether the job held true or
    // nothing.
    const struct {
        const char *name;
        std::optional<WeddingJob> job;
        RulesDraft draft;
    } cases[] = {
        { "no project", std::nullopt, { Rules(), ShootingType::general } },
        { "empty note keeps its use", job(ShootingType::portrait, "", true),
            { rules("", true), ShootingType::portrait } },
        { "empty note keeps no use", job(ShootingType::portrait, "", false),
            { rules("", false), ShootingType::portrait } },
        { "empty note keeps absence", job(ShootingType::event, "", std::nullopt),
            { rules("", std::nullopt), ShootingType::event } },
        { "a note is read as text", job(ShootingType::general, "多留合影", true),
            { rules("多留合影", false), ShootingType::general } },
        { "a note whose use is absent", job(ShootingType::general, "多留合影", std::nullopt),
            { rules("多留合影", false), ShootingType::general } },
        { "no type is a wedding", job(std::nullopt, "", std::nullopt),
            { rules("", std::nullopt), ShootingType::wedding } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(rescreenReset(c.job), c.draft) << c.name;
}

TEST(SheetHostRulesTest, TopicsReplaceOnlyForOnePhoto)
{
    TagSession session;
    const QSet<Topic> chosen { Topic::couple, Topic::group };
    // The empty row shows that the test is for exactly one photo, not for fewer than two: one id
    // gives true, while none, two and three give false.
    const struct {
        QSet<QString> ids;
        bool replace;
    } cases[] = {
        { { "a.jpg" }, true },
        { { "a.jpg", "b.jpg" }, false },
        { { "a.jpg", "b.jpg", "c.jpg" }, false },
        { {}, false },
    };
    for (const auto &c : cases) {
        session.ids = c.ids;
        EXPECT_EQ(topicCommit(session, chosen), (TopicCommit { c.ids, chosen, c.replace })) << c.ids.size();
    }
}

TEST(SheetHostRulesTest, TheZoomPagesThroughTheReadableGalleryElseThePhotoAlone)
{
    QHash<QString, Photo> photos;
    for (const char *id : { "a", "b", "c", "d" }) {
        Photo photo;
        photo.path = QString::fromUtf8(id);
        photos.insert(photo.path, photo);
    }
    // This photo keeps its record and its place in the gallery but drops out of the pages. That
    // leaves a, b and d, so d opens at index 2 although it is the fourth entry of the gallery.
    photos["c"].error = QStringLiteral("无法读取");
    const QList<QString> gallery { "a", "b", "c", "d", "unknown" };
    const struct {
        const char *photo;
        // The number is the opened photo's position in the list. The flag is true when the list is
        // the readable gallery and false when the photo stands alone, even though a lone photo is
        // at index 0 as well.
        ZoomList list;
    } cases[] = {
        { "a", { { "a", "b", "d" }, 0, true } }, { "d", { { "a", "b", "d" }, 2, true } },
        { "c", { { "c" }, 0, false } }, // unreadable
        { "unknown", { { "unknown" }, 0, false } }, // no record
        { "hidden", { { "hidden" }, 0, false } }, // not in the gallery
    };
    for (const auto &c : cases)
        EXPECT_EQ(zoomList(gallery, photos, QString::fromUtf8(c.photo)), c.list) << c.photo;
}

TEST(SheetHostRulesTest, ClosingTheZoomSelectsWhereItStoppedIfTheGalleryStillShowsIt)
{
    // The two lists differ in their flag. The lone c is in its own list and in the gallery at
    // closing, yet nothing is selected, so the flag decides that row.
    const ZoomList gallery { { "a", "b", "d" }, 0, true };
    const ZoomList alone { { "c" }, 0, false };
    const struct {
        const char *name;
        ZoomList list;
        const char *opened;
        const char *closed;
        QList<QString> galleryNow;
        // The optional last value is filled when the zoom stopped on another photo than it opened
        // on: a to d gives d, a to a leaves it empty. No effect at all is expected when the
        // closing photo has left the gallery or was not in the zoom's list.
        std::optional<ZoomClose> effect;
    } cases[] = {
        { "paged to another", gallery, "a", "d", { "a", "b", "d" },
            ZoomClose { { "d" }, "d", QStringLiteral("d") } },
        { "closed where opened", gallery, "a", "a", { "a", "b", "d" },
            ZoomClose { { "a" }, "a", std::nullopt } },
        { "left the gallery meanwhile", gallery, "a", "d", { "a", "b" }, std::nullopt },
        { "the photo alone", alone, "c", "c", { "a", "b", "c", "d" }, std::nullopt },
        { "not one of the list", gallery, "a", "c", { "a", "b", "c", "d" }, std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(zoomClose(c.list, QString::fromUtf8(c.opened), QString::fromUtf8(c.closed), c.galleryNow),
            c.effect)
            << c.name;
}

} // namespace
