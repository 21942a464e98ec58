/*
 * Checks the figures behind the export sheet without building a widget. A request and a set of
 * options go with a desk into deliveryFacts, and the result holds the matching photos, file
 * counts, notices, moment rows and the choices to hand over. Most of the cases are tables of rows
 * run against one sample wedding, so the numbers in different tests can be compared. The display
 * texts are checked beside the facts they are made from.
 */
#include "DeliveryFixture.h"

#include "model/WeddingMomentVocabulary.h"
#include "sheets/DeliveryFacts.h"
#include "sheets/ExportScopeControls.h"

#include <set>

namespace {

// Frame numbers as ids, in the order given; the lists are compared with matchingPhotos in order,
// so a table must list its frames in photo order.
QList<QString> frames(std::initializer_list<int> numbers)
{
    QList<QString> ids;
    for (const int n : numbers)
        ids.append(frameID(n));
    return ids;
}

QList<QString> paths(const QList<Photo> &photos)
{
    QList<QString> ids;
    for (const Photo &photo : photos)
        ids.append(photo.path);
    return ids;
}

// Starts from the default scope, which has no conditions, and lets the caller set the few that
// matter.
ExportScope scoped(const std::function<void(ExportScope &)> &change)
{
    ExportScope scope;
    change(scope);
    return scope;
}

// Sets the keep status first and then applies the change, which may be left empty.
ExportScope kept(const std::function<void(ExportScope &)> &change = {})
{
    return scoped([&](ExportScope &scope) {
        scope.status = GalleryStatus::keep;
        if (change)
            change(scope);
    });
}

// The scope of the star picker's entry of that title.
ExportScope rated(const QString &title)
{
    // Looks the entry up by its title, so the tests use the same table as the picker. An unknown
    // title records a failure and returns an open scope.
    for (const auto &[text, rating] : ExportScopeTexts::ratingEntries()) {
        if (text == title)
            // Copied by name: clang 14 (the sanitizer tree's compiler) captures no structured binding.
            return scoped([rating = rating](ExportScope &scope) { scope.rating = rating; });
    }
    ADD_FAILURE() << "no rating entry " << title.toStdString();
    return {};
}

// Without a selection the request's own stays unset, which differs from an empty set: unset means
// no limit, empty would match no photo.
DeliveryExportRequest request(const ExportScope &scope, const std::optional<QList<QString>> &selection = {})
{
    DeliveryExportRequest request;
    request.scope = scope;
    if (selection)
        request.selection = QSet<QString>(selection->cbegin(), selection->cend());
    return request;
}

DeliveryFacts factsOf(const Desk &desk, const DeliveryExportRequest &request,
    const std::function<void(DeliveryOptions &)> &change = {})
{
    // Begins with the options a newly opened sheet has, so a test names only what it changes. The
    // same request goes to both calls.
    DeliveryOptions options = DeliveryOptions::initial(request, XMPLabelPreset::bridgeCN);
    if (change)
        change(options);
    return deliveryFacts(desk, request, options);
}

class DeliveryFactsTest : public DeliveryTest {
protected:
    // The change runs after the minimum is set to zero, so a test can still override it.
    Desk &openWedding(const std::function<void(WeddingJob &)> &change = {})
    {
        return open(weddingJob(), [&](WeddingJob &job) {
            job.rules.weddingMinimum = 0;
            if (change)
                change(job);
        });
    }
};

TEST_F(DeliveryFactsTest, WhatEachScopeTakesAndHandsOver)
{
    const Desk &desk = openWedding();
    // wholeKept and full differ: a format condition keeps the first true and makes the second
    // false.
    struct Row {
        const char *name;
        DeliveryExportRequest request;
        QList<QString> photos;
        int files;
        bool hasRAW;
        bool wholeKept;
        bool full;
    };
    // The kept photos have five JPEGs, a CR3 and a DNG, 7 files in all. The selection of 1, 2 and
    // 4 loses 4, which is not kept, and gives 3 files, because frame 1 has a JPEG and a CR3.
    const QList<Row> rows {
        // The run takes every kept photo itself and applies the cap: no ids handed over.
        { "every kept photo", request(kept()), frames({ 1, 2, 3, 7, 8 }), 7, true, true, true },
        { "kept JPEGs: still the whole kept set, not a full delivery",
            request(kept([](ExportScope &s) { s.formats = { "JPG" }; })), frames({ 1, 2, 3, 7, 8 }), 5, false,
            true, false },
        { "kept CR3s", request(kept([](ExportScope &s) { s.formats = { "CR3" }; })), frames({ 1 }), 1, true,
            true, false },
        { "every status: never the unreadable photo", request({}), frames({ 1, 2, 3, 4, 6, 7, 8 }), 9, true,
            false, false },
        { "kept and red", request(kept([](ExportScope &s) { s.color = FinderColor::red; })), frames({ 1 }), 2,
            true, false, false },
        { "a selection within the kept photos", request(kept(), frames({ 1, 2, 4 })), frames({ 1, 2 }), 3,
            true, false, false },
        { "untagged", request(scoped([](ExportScope &s) { s.topics = { Topic::untagged }; })),
            frames({ 2, 4, 6 }), 3, false, false, false },
        { "nothing matches", request(kept([](ExportScope &s) { s.color = FinderColor::purple; })), {}, 0,
            false, false, false },
        { "不限", request(rated("不限")), frames({ 1, 2, 3, 4, 6, 7, 8 }), 9, true, false, false },
        { "已评级", request(rated("已评级")), frames({ 1, 2, 3, 4 }), 5, true, false, false },
        { "仅 3 星", request(rated("仅 3 星")), frames({ 2, 3 }), 2, false, false, false },
        { "3 星及以上", request(rated("3 星及以上")), frames({ 2, 3, 4 }), 3, false, false, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const DeliveryFacts facts = factsOf(desk, row.request);
        EXPECT_EQ(paths(facts.matchingPhotos), row.photos);
        EXPECT_EQ(facts.originalFileCount, row.files);
        EXPECT_EQ(facts.hasRAWOriginal, row.hasRAW);
        EXPECT_EQ(facts.wholeKeptScope, row.wholeKept);
        EXPECT_EQ(facts.fullDelivery, row.full);
        // Having a file is enough here because these rows are not over a cap; the count notice
        // test covers the case that is.
        EXPECT_EQ(facts.canExport, row.files > 0);
        // Unset ids leave the choice to the run. A narrower scope always hands over a set, even an
        // empty one when nothing matches, so that it cannot be taken for the whole kept set.
        if (row.wholeKept)
            EXPECT_FALSE(facts.choices.specificIDs);
        else
            EXPECT_EQ(facts.choices.specificIDs, QSet<QString>(row.photos.cbegin(), row.photos.cend()));
        // An empty list of formats becomes the default format, which means any, not a choice among
        // none.
        EXPECT_EQ(facts.choices.format,
            row.request.scope.formats.isEmpty() ? OriginalFormat {}
                                                : OriginalFormat::anyOf(row.request.scope.formats));
    }
}

TEST_F(DeliveryFactsTest, OfferedFormatsAndTopicsComeFromTheReadablePhotos)
{
    const DeliveryFacts facts = factsOf(openWedding(), request({}));
    EXPECT_EQ(facts.availableFormats, QStringList({ "CR3", "DNG", "JPG" }));
    // The set sorts by topic and so supplies the expected order. The toast is missing because no
    // readable photo carries it, although the rules ask for one.
    const std::set<Topic> topics { momentTopic(WeddingMoment::ceremony), momentTopic(WeddingMoment::banquet),
        Topic::bride, Topic::untagged };
    EXPECT_EQ(facts.availableTopics, QList<Topic>(topics.cbegin(), topics.cend())) << "in topic order";
}

TEST_F(DeliveryFactsTest, TheSevenChoicesHandedOver)
{
    const Desk &desk = openWedding();
    // Each row changes one or more options from their starting state and compares all seven
    // choices at once, so an unintended side effect shows as well.
    struct Row {
        const char *name;
        ExportScope scope;
        std::function<void(DeliveryOptions &)> change;
        DeliveryChoices expected;
    };
    const QList<Row> rows {
        { "as the sheet opens", kept(), {},
            { std::nullopt, {}, false, true, XMPLabelPreset::bridgeCN, 1, false } },
        { "ratings off still hand over the preset and the one star", kept(),
            [](DeliveryOptions &o) {
                // The preset and the star go over even though no ratings are written.
                o.writeRatings = false;
                o.labelPreset = XMPLabelPreset::lightroom;
            },
            { std::nullopt, {}, false, false, XMPLabelPreset::lightroom, 1, false } },
        { "no default star, strict hashes, existing sidecars with a RAW original", kept(),
            [](DeliveryOptions &o) {
                // Dropping the default star turns the sixth value from 1 to 0.
                o.keepDefaultOneStar = false;
                o.verifyHashes = true;
                o.copyExistingXMP = true;
            },
            { std::nullopt, {}, true, true, XMPLabelPreset::bridgeCN, 0, true } },
        { "no sidecar to copy without a RAW original", kept([](ExportScope &s) { s.formats = { "JPG" }; }),
            [](DeliveryOptions &o) { o.copyExistingXMP = true; },
            { std::nullopt, OriginalFormat::anyOf({ "JPG" }), false, true, XMPLabelPreset::bridgeCN, 1,
                false } },
        { "the ids of a narrowed scope", kept([](ExportScope &s) { s.color = FinderColor::blue; }), {},
            { QSet<QString> { frameID(3) }, {}, false, true, XMPLabelPreset::bridgeCN, 1, false } },
    };
    // Rows without a change hold an empty function, which factsOf skips.
    for (const Row &row : rows)
        EXPECT_EQ(factsOf(desk, request(row.scope), row.change).choices, row.expected) << row.name;
}

TEST_F(DeliveryFactsTest, TheCountNoticeAndTheCapConcernTheWholeKeptSetOnly)
{
    // The notice and canExport are separate: being over a cap blocks the export, while missing a
    // target only gives a notice.
    struct Row {
        const char *name;
        QuantityMode mode;
        int count;
        ExportScope scope;
        std::optional<QString> notice;
        bool canExport;
    };
    // Five photos are kept: a cap of 3 is exceeded by 5 - 3 = 2, a cap of 5 is just met, and a
    // target of 8 lacks 8 - 5 = 3. Narrowing by format does not escape the cap, while narrowing by
    // colour does.
    const QList<Row> rows {
        { "over the cap", QuantityMode::cap, 3, kept(), "超出交付上限 2 张", false },
        { "over the cap with a format: still the whole kept set", QuantityMode::cap, 3,
            kept([](ExportScope &s) { s.formats = { "JPG" }; }), "超出交付上限 2 张", false },
        { "over the cap, one colour", QuantityMode::cap, 3,
            kept([](ExportScope &s) { s.color = FinderColor::red; }), std::nullopt, true },
        { "within the cap", QuantityMode::cap, 5, kept(), std::nullopt, true },
        { "below the target", QuantityMode::target, 8, kept(), "离目标差 3 张", true },
        { "every status", QuantityMode::cap, 3, {}, std::nullopt, true },
    };
    for (const Row &row : rows) {
        // The wedding is opened anew for each row, so one row's rule does not carry over to the
        // next.
        const Desk &desk = openWedding([&](WeddingJob &job) {
            job.rules.quantity = row.mode;
            job.rules.count = row.count;
        });
        const DeliveryFacts facts = factsOf(desk, request(row.scope));
        EXPECT_EQ(facts.countNotice, row.notice) << row.name;
        EXPECT_EQ(facts.canExport, row.canExport) << row.name;
    }
}

TEST_F(DeliveryFactsTest, TheWorkbenchsOtherFiltersNarrowOnlyThroughSearchAndTheLike)
{
    Desk &desk = openWedding();
    // Status, topic, format, stars and colour belong to the scope, not to the other filters.
    desk.setFilter(GalleryStatus::exclude);
    desk.setTopic(Topic::untagged);
    desk.setFileFormatFilter(QStringLiteral("CR3"));
    desk.setMinimumRating(3);
    desk.setColorFilter(FinderColor::red);
    DeliveryFacts facts = factsOf(desk, request({}));
    EXPECT_FALSE(facts.narrowedByOtherFilters);
    EXPECT_FALSE(facts.effectiveSelection);
    EXPECT_EQ(facts.matchingPhotos.size(), 7);

    // A search has no counterpart in the scope, so it does narrow: it becomes an effective
    // selection of the one matching frame.
    desk.setQuery(QStringLiteral("IMG_0002"));
    facts = factsOf(desk, request({}));
    EXPECT_TRUE(facts.narrowedByOtherFilters);
    EXPECT_EQ(facts.effectiveSelection, QSet<QString> { frameID(2) });
    EXPECT_EQ(paths(facts.matchingPhotos), frames({ 2 }));
    EXPECT_FALSE(facts.wholeKeptScope);
    // The search is still set on the desk; only the option to respect it is off, and the seven
    // photos return.
    facts = factsOf(desk, request({}), [](DeliveryOptions &o) { o.preserveOtherFilters = false; });
    EXPECT_FALSE(facts.effectiveSelection);
    EXPECT_EQ(facts.matchingPhotos.size(), 7);

    // A selection stands whatever the other filters.
    facts = factsOf(desk, request({}, frames({ 3, 4 })));
    EXPECT_EQ(paths(facts.matchingPhotos), frames({ 3, 4 }));
}

TEST_F(DeliveryFactsTest, MomentRowsCountTheDeliveredPhotosAndTargetsOnlyAFullDelivery)
{
    const Desk &desk = openWedding();
    // Each row holds the moment, the photos in this export and the minimum, where zero means no
    // minimum. A photo with both a JPEG and a RAW original counts once.
    const DeliveryMomentRow ceremony { WeddingMoment::ceremony, 2, 3 };
    const DeliveryMomentRow banquet { WeddingMoment::banquet, 2, 0 };
    const DeliveryMomentRow toast { WeddingMoment::toast, 0, 1 };
    struct Row {
        const char *name;
        ExportScope scope;
        QList<DeliveryMomentRow> rows;
        QStringList texts;
        QString title;
        std::optional<QString> shortfall;
    };
    // In the narrowed rows the minimum stays in the data, as in ceremony with 1 and 3, but the
    // texts leave it out. A partial export would otherwise seem to fall short.
    const QList<Row> rows {
        { "a full delivery: the pair counts once, targets and shortfalls shown", kept(),
            { ceremony, banquet, toast },
            { "仪式 · 本次 2 张 · 目标至少 3 张", "晚宴 · 本次 2 张", "敬酒 · 本次 0 张 · 目标至少 1 张" },
            "本次导出环节 · 2 项", "2 项低于最低张数" },
        { "one colour: counts only", kept([](ExportScope &s) { s.color = FinderColor::red; }),
            { { WeddingMoment::ceremony, 1, 3 }, { WeddingMoment::banquet, 0, 0 }, toast },
            { "仪式 · 本次 1 张", "晚宴 · 本次 0 张", "敬酒 · 本次 0 张" }, "本次导出环节 · 1 项",
            std::nullopt },
        { "every kept JPEG: counts only", kept([](ExportScope &s) { s.formats = { "JPG" }; }),
            { ceremony, banquet, toast }, { "仪式 · 本次 2 张", "晚宴 · 本次 2 张", "敬酒 · 本次 0 张" },
            "本次导出环节 · 2 项", std::nullopt },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const DeliveryFacts facts = factsOf(desk, request(row.scope));
        EXPECT_TRUE(facts.showsMoments);
        EXPECT_EQ(facts.momentRows, row.rows);
        QStringList texts;
        // The flag for a full delivery is passed in, because a row alone does not tell whether its
        // minimum applies.
        for (const DeliveryMomentRow &moment : facts.momentRows)
            texts.append(DeliveryTexts::momentRowText(moment, facts.fullDelivery));
        EXPECT_EQ(texts, row.texts);
        // The title counts rows with photos, not all rows: three moments are listed, but the toast
        // has none.
        EXPECT_EQ(DeliveryTexts::momentMenuTitle(facts.momentRows), row.title);
        EXPECT_EQ(DeliveryTexts::shortfallText(facts.momentRows, facts.fullDelivery), row.shortfall);
    }

    // This job is not a wedding, so the rows are empty as well as hidden, even though its kept
    // photos are in scope.
    const Desk &general = open(plainJob(3));
    EXPECT_FALSE(factsOf(general, request(kept())).showsMoments);
    EXPECT_TRUE(factsOf(general, request(kept())).momentRows.isEmpty());
}

TEST_F(DeliveryFactsTest, WithoutAJobNothingCanBeDelivered)
{
    // A desk with no job opened. The facts must come back empty and unset, without a notice.
    Desk desk(probe.services());
    const DeliveryFacts facts = factsOf(desk, request(kept()));
    EXPECT_TRUE(facts.availableFormats.isEmpty());
    EXPECT_TRUE(facts.matchingPhotos.isEmpty());
    EXPECT_EQ(facts.originalFileCount, 0);
    EXPECT_FALSE(facts.showsMoments);
    EXPECT_FALSE(facts.countNotice);
    EXPECT_FALSE(facts.canExport);
}

// Needs no desk or fixture, as these texts depend on their arguments alone.
TEST(DeliveryTextsTest, ScopeControlTexts)
{
    QStringList ratings;
    for (const auto &entry : ExportScopeTexts::ratingEntries())
        ratings.append(entry.first);
    // Twelve entries: two general ones, then an exact and an at-least entry for each of five
    // stars. The rated helper finds its scope by these titles.
    EXPECT_EQ(ratings,
        QStringList({ "不限", "已评级", "仅 1 星", "1 星及以上", "仅 2 星", "2 星及以上", "仅 3 星",
            "3 星及以上", "仅 4 星", "4 星及以上", "仅 5 星", "5 星及以上" }));
    QStringList colors;
    for (const auto &entry : ExportScopeTexts::colorEntries())
        colors.append(entry.first);
    EXPECT_EQ(colors, QStringList({ "不限", "红色", "橙色", "黄色", "绿色", "蓝色", "紫色", "灰色" }));
    // An empty choice reads as all, and several are joined in the order given; the label does no
    // sorting of its own here.
    EXPECT_EQ(ExportScopeTexts::choicesLabel("原片格式", {}), "原片格式 · 全部");
    EXPECT_EQ(ExportScopeTexts::choicesLabel("原片格式", { "CR3", "JPG" }), "原片格式 · CR3、JPG");
    EXPECT_EQ(DeliveryTexts::countLine(0, 0), "0 张照片 · 0 个原片文件");
    EXPECT_EQ(DeliveryTexts::selectionLine(12), "范围限定为手动选中的 12 张");
    EXPECT_EQ(DeliveryTexts::changesButton(3), "核对重筛变化 · 3 张");
    EXPECT_EQ(DeliveryTexts::momentMenuTitle({}), "本次导出环节 · 0 项");
}

} // namespace
