/*
 * Runs the export button's decision through three steps: primaryExportSelection() picks the photos
 * to export by id, label() words the button, and request() builds the request. The result of the
 * first step is fed to the other two, so each table row checks that wording and request agree.
 * Without a selection, the export falls back to a scope: the current one, or a default one when an
 * issue filter is on.
 */
#include "shell/ExportRequest.h"

#include <gtest/gtest.h>

namespace {

// One case: the fields up to formatFilter are inputs, the last three are the expected results.
struct Row {
    const char *name;
    QSet<QString> marked;
    QList<QString> matches;
    QSet<QString> unreadable; // photos with a read error; every other id but "unknown" has a record
    bool issueFilter = false;
    std::optional<QString> formatFilter;
    // nullopt means that the export is described by a scope and not by ids; an empty set is never
    // expected.
    std::optional<QSet<QString>> selection;
    QString label;
    // Written as {} in a row, this is a default-constructed scope, not the one from current().
    ExportScope scope;
};

// The gallery's current scope: kept photos with at least three stars, in the JPG format.
ExportScope current()
{
    ExportScope scope;
    scope.status = GalleryStatus::keep;
    scope.rating = { ExportRating::Kind::atLeast, 3 };
    scope.formats = { QStringLiteral("JPG") };
    return scope;
}

// A default scope limited to one format, without the status and rating that current() sets.
ExportScope formats(const QString &format)
{
    ExportScope scope;
    scope.formats = { format };
    return scope;
}

TEST(ExportRequestTest, SelectionLabelAndScope)
{
    const QString a = QStringLiteral("a.jpg"), b = QStringLiteral("b.jpg"), c = QStringLiteral("c.jpg"),
                  d = QStringLiteral("d.jpg"), unknown = QStringLiteral("unknown.jpg");
    // Keeps the status and rating of current(); only the JPG format gives way to CR3.
    ExportScope narrowed = current();
    narrowed.formats = { QStringLiteral("CR3") };
    // In the first row the marked a, b, c and the matches a, c, d share a and c; c has a read
    // error, so only a is left and the label counts 1.
    const Row rows[] = {
        { "three selected, one hidden, one unreadable", { a, b, c }, { a, c, d }, { c }, false, std::nullopt,
            QSet<QString> { a }, QStringLiteral("导出所选（1 张）"), {} },
        { "an id the photos do not know counts as readable", { unknown }, { unknown, a }, {}, false,
            std::nullopt, QSet<QString> { unknown }, QStringLiteral("导出所选（1 张）"), {} },
        { "nothing selected: the current scope", {}, { a, d }, {}, false, std::nullopt, std::nullopt,
            QStringLiteral("导出当前筛选（2 张）"), current() },
        { "all selected unreadable: the scope form", { c }, { a, c }, { c }, false, std::nullopt,
            std::nullopt, QStringLiteral("导出当前筛选（1 张）"), current() },
        { "selected but hidden: the scope form", { b }, { a }, {}, false, std::nullopt, std::nullopt,
            QStringLiteral("导出当前筛选（1 张）"), current() },
        { "an issue filter with nothing exportable: the kept form and the default scope", { c }, { a, c },
            { c }, true, std::nullopt, std::nullopt, QStringLiteral("导出已保留（7 张）"), {} },
        { "an issue filter narrowed by a format filter", {}, { a }, {}, true, QStringLiteral("CR3"),
            std::nullopt, QStringLiteral("导出已保留（7 张）"), formats(QStringLiteral("CR3")) },
        { "a format filter with a selection: the default scope of that format", { a }, { a }, {}, false,
            QStringLiteral("CR3"), QSet<QString> { a }, QStringLiteral("导出所选（1 张）"),
            formats(QStringLiteral("CR3")) },
        { "a format filter replaces the current scope's formats", {}, { a }, {}, false, QStringLiteral("CR3"),
            std::nullopt, QStringLiteral("导出当前筛选（1 张）"), narrowed },
        { "an issue filter with an exportable selection: the selection", { a }, { a }, {}, true, std::nullopt,
            QSet<QString> { a }, QStringLiteral("导出所选（1 张）"), {} },
    };
    // A fixed locale keeps digit grouping independent of the machine's settings.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QHash<QString, Photo> photos;
        // The unknown id is left out on purpose, so looking it up finds no record.
        for (const QString &id : { a, b, c, d }) {
            Photo photo;
            photo.path = id;
            if (row.unreadable.contains(id))
                photo.error = QStringLiteral("无法读取");
            photos.insert(id, photo);
        }
        const auto selection = ExportRequest::primaryExportSelection(row.marked, row.matches, photos);
        EXPECT_EQ(selection, row.selection);
        // The readable matches as the gallery's facets count them.
        int readable = 0;
        // Adds 1 for each readable match: with a and c matching and c unreadable, the label says
        // 1.
        for (const QString &id : row.matches)
            readable += !row.unreadable.contains(id);
        // The 7 is the kept count and shows up only in the issue filter's wording, so a mix-up
        // with the readable count would be noticed.
        EXPECT_EQ(ExportRequest::label(
                      selection, row.issueFilter, QStringLiteral("当前筛选"), readable, 7, english),
            row.label);
        // The current scope is passed in every case, so rows expecting {} prove that it is ignored
        // for a selection or an issue filter.
        const DeliveryExportRequest request
            = ExportRequest::request(selection, row.issueFilter, current(), row.formatFilter);
        EXPECT_EQ(request.scope, row.scope);
        EXPECT_EQ(request.selection, row.selection);
    }
}

TEST(ExportRequestTest, CountsAreGroupedInTheLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QSet<QString> many;
    for (int i = 0; i < 1234; ++i)
        many.insert(QString::number(i));
    // The other counts are 0 here, so 1,234 can only come from the size of the set.
    EXPECT_EQ(ExportRequest::label(many, false, {}, 0, 0, english), QStringLiteral("导出所选（1,234 张）"));
    EXPECT_EQ(ExportRequest::label(std::nullopt, false, QStringLiteral("全部"), 1234, 0, english),
        QStringLiteral("导出全部（1,234 张）"));
    EXPECT_EQ(ExportRequest::label(std::nullopt, true, {}, 0, 1234, english),
        QStringLiteral("导出已保留（1,234 张）"));
}

TEST(ExportRequestTest, EachRequestIsNew)
{
    // Both calls get equal arguments, so the differing id alone makes the requests unequal.
    const auto first = ExportRequest::request(std::nullopt, false, current(), std::nullopt);
    const auto second = ExportRequest::request(std::nullopt, false, current(), std::nullopt);
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.scope, second.scope);
}

} // namespace
