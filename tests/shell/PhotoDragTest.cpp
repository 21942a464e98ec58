/*
 * Tests how dragged photo cards are packed into mime data and read back on a drop.
 * PhotoDrag::payload writes a job id and photo ids, items() turns the data back into strings, and
 * readablePhotos() keeps those that belong to the given job and name a known photo without an
 * error.
 */
#include "shell/PhotoDrag.h"

#include "model/UuidText.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QUuid job = QUuid::fromString(QStringLiteral("{0f8e2b1c-3d4a-4b5c-9e6f-a1b2c3d4e5f6}"));
const QUuid other = QUuid::fromString(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
// An id with a line break inside, which would fall apart if the text were split into lines.
const QString lineBreak = QStringLiteral("ceremony/vows\nfinal.jpg");

QHash<QString, Photo> photos()
{
    QHash<QString, Photo> photos;
    for (const QString &id :
        { QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("u.jpg"), lineBreak }) {
        Photo photo;
        photo.path = id;
        photos.insert(id, photo);
    }
    // The one photo with an error, so it is known but not readable.
    photos[QStringLiteral("u.jpg")].error = QStringLiteral("无法读取");
    return photos;
}

// Carries plain text only, without PhotoDrag's own format, so items() has to use the text.
std::unique_ptr<QMimeData> text(const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

TEST(PhotoDragTest, ThePayloadOfDraggedCards)
{
    const std::unique_ptr<QMimeData> data(PhotoDrag::payload(job, { QStringLiteral("a.jpg"), lineBreak }));
    const QString prefix = QStringLiteral("0F8E2B1C-3D4A-4B5C-9E6F-A1B2C3D4E5F6:");
    EXPECT_EQ(PhotoDrag::item(job, QStringLiteral("a.jpg")), prefix + QStringLiteral("a.jpg"));
    // Two items come back although the text form holds two line breaks, so the ids are not read
    // from its lines.
    EXPECT_EQ(PhotoDrag::items(*data), QStringList({ prefix + QStringLiteral("a.jpg"), prefix + lineBreak }));
    EXPECT_EQ(data->text(), prefix + QStringLiteral("a.jpg\n") + prefix + lineBreak);
    EXPECT_TRUE(data->hasFormat(PhotoDrag::mimeType));
}

struct DropCase {
    const char *name;
    std::function<std::unique_ptr<QMimeData>()> data;
    QSet<QString> photos;
};

TEST(PhotoDragTest, TheReadablePhotosOfThisJob)
{
    // Returns a function that builds the data when its row runs, so the id and list are captured
    // by value.
    const auto payload = [](const QUuid &id, const QList<QString> &photos) {
        return [id, photos] { return std::unique_ptr<QMimeData>(PhotoDrag::payload(id, photos)); };
    };
    // The same id in both cases; only the upper-case form is accepted as this job's prefix.
    const QString upper = uuidText(job) + u':';
    const QString lower = job.toString(QUuid::WithoutBraces) + u':';
    // In the row with two plain text lines the whole text is one item. Its id is then a.jpg, a
    // line break and the second line, which matches no photo, so the result is empty.
    const DropCase cases[] = {
        { "cards of this job", payload(job, { "a.jpg", "b.jpg" }), { "a.jpg", "b.jpg" } },
        { "cards of another job", payload(other, { "a.jpg" }), {} },
        { "repeats collapse", payload(job, { "a.jpg", "a.jpg", "b.jpg" }), { "a.jpg", "b.jpg" } },
        { "unknown and unreadable photos are left out", payload(job, { "nope.jpg", "u.jpg", "b.jpg" }),
            { "b.jpg" } },
        { "only unreadable", payload(job, { "u.jpg" }), {} },
        { "an id with a line break", payload(job, { lineBreak }), { lineBreak } },
        { "plain text is one item, line break and all", [&] { return text(upper + lineBreak); },
            { lineBreak } },
        { "plain text lines are not split", [&] { return text(upper + "a.jpg\n" + upper + "b.jpg"); }, {} },
        { "a lower-case job id", [&] { return text(lower + "a.jpg"); }, {} },
        { "garbage", [] { return text(QStringLiteral("garbage")); }, {} },
        { "a broken array falls back to the text",
            [&] {
                // The text is valid and the array is cut short, so a.jpg can only come from the
                // text.
                std::unique_ptr<QMimeData> data = text(upper + "a.jpg");
                data->setData(PhotoDrag::mimeType, "[\"unterminated");
                return data;
            },
            { "a.jpg" } },
        { "nothing at all", [] { return std::make_unique<QMimeData>(); }, {} },
    };
    for (const DropCase &test : cases) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<QMimeData> data = test.data();
        EXPECT_EQ(PhotoDrag::readablePhotos(PhotoDrag::items(*data), job, photos()), test.photos);
    }
}

} // namespace
