#include "DeskFixture.h"
#include "EditJobs.h"

#include "workspace/Desk.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

struct EditRow {
    const char *name;
    Edit edit;
    bool snapshot;
    bool clearsDelivery;
    bool reproposes;
    bool notice = false;
};

QList<EditRow> acceptedEdits()
{
    return {
        { "choices", [](Desk &d) { d.choices({ id(1) }, ManualChoice::keep); }, true, true, false },
        { "choices on unreadable ids only",
            [](Desk &d) {
                d.choices({ id(5), "none" }, ManualChoice::keep);
            },
            true, true, false },
        { "keepOnly",
            [](Desk &d) {
                d.keepOnly(id(1), ids({ 1, 2 }));
            },
            true, true, false },
        { "setDeferred", [](Desk &d) { d.setDeferred({ id(2) }, true); }, true, false, false },
        { "setRating", [](Desk &d) { d.setRating(3, { id(1) }); }, true, false, false },
        { "setColor", [](Desk &d) { d.setColor(FinderColor::red, {}); }, true, false, false },
        { "replace",
            [](Desk &d) {
                d.replace(id(1), id(2), ids({ 1, 2 }));
            },
            true, true, false, true },
        { "keepCompared",
            [](Desk &d) {
                d.keepCompared(id(1), id(2), true, ids({ 1, 2 }));
            },
            true, true, false, true },
        { "rename", [](Desk &d) { d.rename(photo(d, 1), "婚礼"); }, true, true, false },
        { "setAnchor", [](Desk &d) { d.setAnchor(photo(d, 1), WeddingMoment::ceremony); }, true, true, true },
        { "updatePriority", [](Desk &d) { d.updatePriority(photo(d, 1), 0); }, true, true, true, true },
        { "split", [](Desk &d) { d.split(d.job()->groups[0], id(2)); }, false, true, true },
        { "merge", [](Desk &d) { d.merge(d.job()->groups[0], d.job()->groups[1].id); }, false, true, true },
        { "setPortraitGroupLimit", [](Desk &d) { d.setPortraitGroupLimit(2, d.job()->groups[0].id); }, false,
            true, true },
        { "undo", [](Desk &d) { d.undoReviewEdit(); }, false, true, false },
    };
}

TEST_F(ReviewEditTest, EveryAcceptedEditEndsWithTheSameSteps)
{
    for (const EditRow &row : acceptedEdits()) {
        SCOPED_TRACE(row.name);
        const WeddingJob job = editJob();
        Desk desk(countingServices());
        desk.load(job, false);
        if (QByteArray(row.name) == "undo") {
            desk.setDeferred({ id(1) }, true);
            desk.load(job, false); // the delivery folder back, the snapshot kept
        }
        const WeddingJob before = *desk.job();
        const qsizetype stack = desk.recentEdits.size();
        const quint64 generation = desk.saveGeneration;
        proposals = 0;

        // The change signals come once everything is done, as for an applied job.
        std::optional<quint64> generationSeen;
        QObject::connect(&desk, &Desk::jobChanged, [&] { generationSeen = desk.saveGeneration; });
        row.edit(desk);

        const bool undo = QByteArray(row.name) == "undo";
        EXPECT_EQ(desk.recentEdits.size(), stack + (row.snapshot ? 1 : undo ? -1 : 0));
        if (row.snapshot) {
            EXPECT_EQ(desk.recentEdits.last(), reviewEditSnapshot(before));
        }
        EXPECT_EQ(desk.job()->lastDelivery.has_value(), !row.clearsDelivery);
        EXPECT_EQ(proposals, row.reproposes ? 1 : 0);
        EXPECT_EQ(desk.saveGeneration, generation + 1);
        ASSERT_TRUE(desk.pendingSave);
        EXPECT_EQ(*desk.pendingSave, desk.job());
        EXPECT_EQ(generationSeen, generation + 1);
        EXPECT_EQ(desk.replacementNotice().has_value(), row.notice);
    }
}

TEST_F(ReviewEditTest, RefusalsChangeNothing)
{
    const QList<std::pair<const char *, Edit>> refusals {
        { "rating on no photo", [](Desk &d) { d.setRating(3, {}); } },
        { "rating below 0", [](Desk &d) { d.setRating(-1, { id(1) }); } },
        { "rating above 5", [](Desk &d) { d.setRating(6, { id(1) }); } },
        { "keeping an unreadable photo",
            [](Desk &d) {
                d.keepOnly(id(5), ids({ 1, 5 }));
            } },
        { "keeping a photo the job lacks", [](Desk &d) { d.keepOnly("none", ids({ 1 })); } },
        { "undo with nothing to undo", [](Desk &d) { d.undoReviewEdit(); } },
    };
    for (const auto &[name, edit] : refusals) {
        SCOPED_TRACE(name);
        Desk desk(probe.services());
        desk.load(editJob(), false);
        const WeddingJob before = *desk.job();
        const quint64 generation = desk.saveGeneration;
        edit(desk);
        EXPECT_EQ(desk.job(), before);
        EXPECT_TRUE(desk.recentEdits.isEmpty());
        EXPECT_EQ(desk.saveGeneration, generation);
        EXPECT_FALSE(desk.pendingSave);
    }

    // Without a job nothing is edited, saved or recorded.
    Desk desk(probe.services());
    const Photo some = frame(id(1), 0);
    desk.choices({ id(1) }, ManualChoice::keep);
    desk.keepOnly(id(1), ids({ 1 }));
    desk.setDeferred({ id(1) }, true);
    desk.setRating(1, { id(1) });
    desk.setColor(FinderColor::red, { id(1) });
    desk.replace(id(1), id(2), ids({ 1, 2 }));
    desk.keepCompared(id(1), id(2), true, ids({ 1, 2 }));
    EXPECT_FALSE(desk.rename(some, "a"));
    desk.setAnchor(some, WeddingMoment::ceremony);
    desk.updatePriority(some, 0);
    desk.split(PhotoGroup { QUuid::createUuid(), ids({ 1, 2 }) }, id(2));
    desk.merge(PhotoGroup {}, QUuid::createUuid());
    desk.setPortraitGroupLimit(2, QUuid::createUuid());
    desk.undoReviewEdit();
    EXPECT_FALSE(desk.job());
    EXPECT_TRUE(desk.recentEdits.isEmpty());
    EXPECT_EQ(desk.saveGeneration, 0u);
}

TEST_F(ReviewEditTest, WhileBusyTheRefusingEditsChangeNothingAndUndoKeepsItsStep)
{
    Desk desk(probe.services());
    desk.load(editJob(), false);
    desk.choices({ id(3) }, ManualChoice::keep);
    ASSERT_EQ(desk.recentEdits.size(), 1);

    // An import being prepared keeps the controller busy until its result is applied on this thread.
    QTemporaryDir source;
    QFile picture(source.filePath(QStringLiteral("a.jpg")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly) && picture.write("\xFF\xD8") == 2);
    picture.close();
    desk.install({ QUrl::fromLocalFile(source.path()) }, false, false, std::nullopt);
    ASSERT_TRUE(desk.busy());

    const QList<std::pair<const char *, Edit>> refused {
        { "setRating", [](Desk &d) { d.setRating(3, { id(1) }); } },
        { "setColor", [](Desk &d) { d.setColor(FinderColor::red, { id(1) }); } },
        { "replace",
            [](Desk &d) {
                d.replace(id(1), id(2), ids({ 1, 2 }));
            } },
        { "keepCompared",
            [](Desk &d) {
                d.keepCompared(id(1), id(2), true, ids({ 1, 2 }));
            } },
        { "rename", [](Desk &d) { d.rename(photo(d, 1), "婚礼"); } },
        { "updatePriority", [](Desk &d) { d.updatePriority(photo(d, 1), 0); } },
        { "merge", [](Desk &d) { d.merge(d.job()->groups[0], d.job()->groups[1].id); } },
        { "setPortraitGroupLimit", [](Desk &d) { d.setPortraitGroupLimit(2, d.job()->groups[0].id); } },
        { "undo", [](Desk &d) { d.undoReviewEdit(); } },
    };
    const WeddingJob before = *desk.job();
    const quint64 generation = desk.saveGeneration;
    for (const auto &[name, edit] : refused) {
        SCOPED_TRACE(name);
        edit(desk);
        EXPECT_EQ(desk.job(), before);
        EXPECT_EQ(desk.recentEdits.size(), 1);
        EXPECT_EQ(desk.saveGeneration, generation);
    }

    // The decisions themselves go on while busy.
    desk.choices({ id(4) }, ManualChoice::keep);
    EXPECT_EQ(desk.recentEdits.size(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !desk.busy(); }, 20000));
    desk.undoReviewEdit();
    EXPECT_EQ(desk.recentEdits.size(), 1);
}

TEST_F(ReviewEditTest, SimpleEditsChangeReadablePhotosOnly)
{
    WeddingJob job = editJob();
    job.decisions = { { id(4), ManualChoice::exclude }, { id(5), ManualChoice::keep },
        { "gone.JPG", ManualChoice::keep } };
    job.starredIDs = std::set<QString> { id(2) };
    job.ratings = std::map<QString, int> { { id(3), 4 } };
    Desk desk(probe.services());
    desk.load(job, false);

    desk.choices({ id(4), id(5), "gone.JPG" }, std::nullopt);
    EXPECT_EQ(desk.job()->decisions,
        (std::map<QString, ManualChoice> {
            { id(5), ManualChoice::keep }, { "gone.JPG", ManualChoice::keep } }));

    // A kept photo outside the list keeps its decision; the list's others are excluded.
    desk.keepOnly(id(1), ids({ 2, 3, 5 }));
    EXPECT_EQ(desk.job()->decisions.count(id(1)), 0u);
    EXPECT_EQ(desk.job()->decisions.at(id(2)), ManualChoice::exclude);
    EXPECT_EQ(desk.job()->decisions.at(id(5)), ManualChoice::keep);
    desk.keepOnly(id(3), ids({ 2, 3 }));
    EXPECT_EQ(desk.job()->decisions.at(id(3)), ManualChoice::keep);

    desk.setDeferred({ "gone.JPG", id(5) }, true);
    desk.setDeferred({ id(5) }, false);
    EXPECT_EQ(desk.job()->deferredReviews, std::set<QString> { "gone.JPG" });

    // Rating 0 drops the older star mark too; an unreadable photo is left alone.
    desk.setRating(0, { id(2), id(3), id(5) });
    EXPECT_EQ(desk.job()->ratings, (std::map<QString, int> {}));
    EXPECT_EQ(desk.job()->starredIDs, std::set<QString> {});
    desk.setRating(5, { id(1), id(5) });
    EXPECT_EQ(desk.job()->ratings, (std::map<QString, int> { { id(1), 5 } }));

    desk.setColor(FinderColor::green, { id(1), id(5) });
    EXPECT_EQ(desk.job()->finderColors, (std::map<QString, FinderColor> { { id(1), FinderColor::green } }));
    desk.setColor(std::nullopt, { id(1) });
    EXPECT_EQ(desk.job()->finderColors, (std::map<QString, FinderColor> {}));
}

TEST_F(ReviewEditTest, UndoKeepsFortyStepsForItsOwnJob)
{
    Desk desk(probe.services());
    desk.load(editJob(), false);
    const WeddingJob first = *desk.job();
    for (int i = 0; i < 41; ++i)
        desk.setRating(i % 5 + 1, { id(1) });
    EXPECT_EQ(desk.recentEdits.size(), 40);
    for (int i = 0; i < 40; ++i)
        desk.undoReviewEdit();
    EXPECT_EQ(desk.job()->ratings, (std::map<QString, int> { { id(1), 1 } }));
    const quint64 generation = desk.saveGeneration;
    desk.undoReviewEdit();
    EXPECT_EQ(desk.saveGeneration, generation);
    EXPECT_NE(desk.job()->ratings, first.ratings);

    // A snapshot of another job stays on the stack and is not applied.
    desk.setRating(2, { id(1) });
    WeddingJob other = editJob();
    desk.load(other, false);
    desk.recentEdits.append(ReviewEditSnapshot { first.id });
    desk.undoReviewEdit();
    EXPECT_EQ(desk.recentEdits.size(), 1);
    EXPECT_EQ(desk.job()->lastDelivery, other.lastDelivery);
}

// Every undoable edit, then undo, gives back the stored bytes of before.
TEST_F(ReviewEditTest, UndoRestoresTheStoredJobExactly)
{
    WeddingJob job = editJob();
    job.lastDelivery.reset();
    job.plan.reset(); // proposed by the engine when applied
    for (const EditRow &row : acceptedEdits()) {
        if (!row.snapshot)
            continue;
        SCOPED_TRACE(row.name);
        Desk desk(countingServices());
        desk.load(job, false);
        const QByteArray before = writeJobDocument(*desk.job());
        row.edit(desk);
        desk.undoReviewEdit();
        EXPECT_EQ(writeJobDocument(*desk.job()), before);
        EXPECT_TRUE(desk.recentEdits.isEmpty());
    }
}

} // namespace
