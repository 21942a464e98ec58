/*
 * Checks the order in which orderedIDs lists a job's photos: by capture time, then by path, with
 * undated photos last. A job without photos falls back on its groups.
 */
#include "QtPrinters.h"

#include "model/CaptureOrder.h"
#include "model/WeddingJob.h"

#include <gtest/gtest.h>

namespace {

Photo photo(const char *path, std::optional<double> captured)
{
    Photo p;
    p.path = path;
    p.captured = captured;
    return p;
}

} // namespace

TEST(CaptureOrder, ByTimeThenFileManagerOrderUndatedLast)
{
    WeddingJob job;
    job.photos = {
        photo("u/IMG_10.CR3", std::nullopt),
        photo("d/IMG_10.CR3", 500),
        photo("u/IMG_9.CR3", std::nullopt),
        photo("late.jpg", 1e12), // far beyond any real date, still before the undated photos
        photo("d/IMG_9.CR3", 500),
        photo("early.jpg", -20),
    };
    // Both photos at 500 are ordered by path, where 9 comes before 10 because digits compare as
    // numbers.
    EXPECT_EQ(orderedIDs(job),
        (QList<QString> {
            "early.jpg", "d/IMG_9.CR3", "d/IMG_10.CR3", "late.jpg", "u/IMG_9.CR3", "u/IMG_10.CR3" }));
}

TEST(CaptureOrder, PathsThatOrderAlikeKeepTheirStoredOrder)
{
    WeddingJob job;
    job.photos = { photo("b.jpg", 1), photo("B.jpg", 1), photo("a.jpg", 1) };
    EXPECT_EQ(orderedIDs(job), (QList<QString> { "a.jpg", "b.jpg", "B.jpg" }));
    // b.jpg and B.jpg tie in time and path order, so swapping them in storage must swap them in
    // the result.
    std::swap(job.photos[0], job.photos[1]);
    EXPECT_EQ(orderedIDs(job), (QList<QString> { "a.jpg", "B.jpg", "b.jpg" }));
}

TEST(CaptureOrder, WithoutPhotosTheGroupsAreConcatenated)
{
    WeddingJob job;
    // "b" is in both groups and stays twice: the fallback removes no duplicates.
    job.groups = { PhotoGroup { .photos = { "a", "b" } }, PhotoGroup { .photos = { "b", "c" } } };
    EXPECT_EQ(orderedIDs(job), (QList<QString> { "a", "b", "b", "c" }));
    EXPECT_TRUE(orderedIDs(WeddingJob {}).isEmpty());
}
