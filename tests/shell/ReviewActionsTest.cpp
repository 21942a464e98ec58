/*
 * Runs ReviewActions through tables of cases: which photos a comparison opens on, which photo a
 * preview shows, and which notice follows a batch choice. Selection cases pass a marked set, an
 * optional anchor, the gallery order and the photo records. Both selection tests use the same
 * five-id gallery and freshly built records, so a row states only what differs. The row's name
 * goes into the failure trace.
 */
#include "shell/ReviewActions.h"

#include <gtest/gtest.h>

namespace {

// Readable a, b, c; u was not read; n has no record. The gallery lists them in this order.
QHash<QString, Photo> photos()
{
    QHash<QString, Photo> photos;
    for (const char *id : { "a", "b", "c", "u" }) {
        Photo photo;
        photo.path = QString::fromLatin1(id);
        photos.insert(photo.path, photo);
    }
    // An error on an existing record is what makes u unreadable. That differs from n, which is in
    // the gallery but has no record at all.
    photos[QStringLiteral("u")].error = QStringLiteral("无法读取");
    return photos;
}

// A QSet has no order, so the leading photo and the order of the candidates come from this list: {
// c, a } without an anchor gives a as reference and c as candidate.
const QList<QString> gallery { "a", "b", "c", "u", "n" };

struct ComparisonCase {
    const char *name;
    std::optional<QString> context;
    QSet<QString> marked;
    std::optional<QString> anchor;
    std::optional<QString> reference; // none: no comparison
    QList<QString> candidates;
};

TEST(ReviewActionsTest, TheComparisonToOpen)
{
    const ComparisonCase cases[] = {
        { "the anchor leads the selection", {}, { "a", "b", "c" }, "c", "c", { "a", "b" } },
        { "an unselected anchor gives way to the first", {}, { "a", "b" }, "c", "a", { "b" } },
        { "no anchor", {}, { "c", "a" }, {}, "a", { "c" } },
        { "an unselected context is compared alone", "c", { "a", "b" }, "a", "c", {} },
        { "an unreadable unselected context opens nothing", "u", { "a", "b" }, {}, {}, {} },
        { "a context without a record opens nothing", "n", {}, {}, {}, {} },
        { "a selected context takes the selection", "b", { "a", "b" }, {}, "a", { "b" } },
        { "unreadable and unrecorded photos are left out", {}, { "u", "n", "b" }, "u", "b", {} },
        { "only unreadable photos selected", {}, { "u" }, "u", {}, {} },
        { "a selected photo the gallery hides is left out", {}, { "a", "hidden" }, "hidden", "a", {} },
        { "nothing selected", {}, {}, {}, {}, {} },
    };
    for (const ComparisonCase &test : cases) {
        SCOPED_TRACE(test.name);
        const std::optional<PhotoComparison> comparison
            = ReviewActions::comparison(test.context, gallery, test.marked, test.anchor, photos());
        // Asserted because the dereferences below need both values. For a row that expects no
        // comparison, this is the whole check.
        ASSERT_EQ(comparison.has_value(), test.reference.has_value());
        if (!comparison)
            continue;
        EXPECT_EQ(comparison->reference, *test.reference);
        EXPECT_EQ(comparison->candidates, test.candidates);
        EXPECT_FALSE(comparison->review);
        // Derived from the row: reference c with candidates a and b must give the members { a, b,
        // c }.
        QSet<QString> members(test.candidates.cbegin(), test.candidates.cend());
        members.insert(*test.reference);
        EXPECT_EQ(comparison->members, members);
    }
    // Each opening is a new comparison.
    const QSet<QString> marked { "a", "b" };
    EXPECT_NE(ReviewActions::comparison({}, gallery, marked, {}, photos())->id,
        ReviewActions::comparison({}, gallery, marked, {}, photos())->id);
}

struct PreviewCase {
    const char *name;
    QSet<QString> marked;
    std::optional<QString> anchor;
    std::optional<QString> photo;
};

TEST(ReviewActionsTest, ThePhotoToPreview)
{
    // Unlike a comparison, a preview accepts an id without a record: n, marked and anchored, is
    // returned as it is.
    const PreviewCase cases[] = {
        { "the selected anchor", { "a", "b" }, "b", "b" },
        { "an unreadable anchor gives way to the first readable in gallery order", { "u", "c", "b" }, "u",
            "b" },
        { "an unselected anchor", { "c", "b" }, "a", "b" },
        { "an id without a record may be previewed", { "n", "c" }, "n", "n" },
        { "only unreadable photos", { "u" }, "u", {} },
        { "nothing selected", {}, "a", {} },
    };
    for (const PreviewCase &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ReviewActions::previewPhoto(gallery, test.marked, test.anchor, photos()), test.photo);
    }
}

TEST(ReviewActionsTest, TheBatchNotice)
{
    EXPECT_EQ(ReviewActions::batchNotice(ManualChoice::keep, 3),
        QStringLiteral("已批量保留 3 张 · 按 Ctrl+Z 可撤销"));
    EXPECT_EQ(ReviewActions::batchNotice(ManualChoice::exclude, 2),
        QStringLiteral("已批量排除 2 张 · 按 Ctrl+Z 可撤销"));
    // The large count shows that the number is written without a thousands separator.
    EXPECT_EQ(ReviewActions::batchNotice(ManualChoice::review, 12345),
        QStringLiteral("已批量送待复核 12345 张 · 按 Ctrl+Z 可撤销"));
}

} // namespace
