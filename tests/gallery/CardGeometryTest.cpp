#include "gallery/CardGeometry.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

const CardMetrics metrics { .fileNameLine = 18,
    .captionLine = 14,
    .caption2Line = 12,
    .deferredButton = 24,
    .actionLine = 18,
    .footerButton = 30 };

TEST(CardGeometryTest, HeightsFollowTheWidthSettingAndTheBody)
{
    struct Case {
        const char *name;
        CardShape shape;
        double height;
    };
    const QList<Case> cases {
        // 0.68 × the setting, then 10 + the title row (the taller of the two lines), then 7 apart the topics,
        // the reason's two lines, the stars (19) and the actions, + 10.
        { "plain", { .previewWidth = 230 }, 0.68 * 230 + 38 + 21 + 35 + 26 + 25 },
        // No stars or actions for an unreadable photo.
        { "plain unreadable", { .previewWidth = 230, .unreadable = true }, 0.68 * 230 + 38 + 21 + 35 },
        { "wider setting", { .previewWidth = 335 }, 0.68 * 335 + 38 + 21 + 35 + 26 + 25 },
        // With a project open the origin line; under review and deferred the button under it.
        { "origin", { .previewWidth = 230, .originRow = true }, 0.68 * 230 + 38 + 21 + 19 + 35 + 26 + 25 },
        { "deferred", { .previewWidth = 230, .originRow = true, .deferredRow = true },
            0.68 * 230 + 38 + 21 + 19 + 31 + 35 + 26 + 25 },
        // The footer: the file name, then 6 under it the control's row, or "读取异常" for an unreadable
        // photo.
        { "burst", { .previewWidth = 170, .inBurst = true }, 0.68 * 170 + 38 + 6 + 30 },
        { "burst unreadable", { .previewWidth = 170, .inBurst = true, .unreadable = true },
            0.68 * 170 + 38 + 6 + 14 },
        { "no photo record", { .previewWidth = 230, .empty = true }, 0 },
    };
    for (const Case &row : cases)
        EXPECT_DOUBLE_EQ(cardHeight(metrics, row.shape), row.height) << row.name;
}

TEST(CardGeometryTest, MarksAndTextsStandWhereTheCardPutsThem)
{
    const CardShape shape { .previewWidth = 230 };
    const QRectF frame(22, 100, 300, cardHeight(metrics, shape));
    const CardParts parts = cardParts(frame, metrics, shape, QSizeF(40, 20), 36);
    EXPECT_EQ(parts.preview, QRectF(22, 100, 300, 0.68 * 230)) << "the whole width, the setting's height";
    EXPECT_EQ(parts.badge, QRectF(29, 107, 40, 20)) << "7 in from the top-left corner";
    // The check mark: a 16 symbol padded 7, 7 from the top and 42 from the trailing edge.
    EXPECT_EQ(parts.check, QRectF(322 - 42 - 30, 107, 30, 30));
    EXPECT_EQ(parts.body, QRectF(22, parts.preview.bottom(), 300, 38 + 21 + 35 + 26 + 25));
    EXPECT_EQ(parts.openLarge, QRectF(322 - 7 - 27, 107, 27, 27))
        << "27 square, 7 in from the top-trailing corner";
    EXPECT_EQ(parts.topics, QRectF(32, parts.body.top() + 10 + 18 + 7, 280, 14));
    EXPECT_TRUE(parts.origin.isEmpty());
    EXPECT_EQ(parts.reason, QRectF(32, parts.topics.bottom() + 7, 280, 28)) << "two lines, always";
    EXPECT_EQ(parts.stars, QRectF(32, parts.reason.bottom() + 7, 87, 19));
    EXPECT_EQ(parts.actions, QRectF(32, parts.stars.bottom() + 7, 280, 18));
    EXPECT_DOUBLE_EQ(parts.actions.bottom() + 10, parts.card.bottom());
    EXPECT_EQ(parts.statusLabel, QRectF(322 - 10 - 36, parts.body.top() + 10 + 2, 36, 14))
        << "centred on the row";
    EXPECT_EQ(parts.fileName, QRectF(32, parts.body.top() + 10, 300 - 20 - 36 - 8, 18));
    EXPECT_TRUE(parts.readError.isEmpty());

    // A status label wider than the row leaves the file name nothing and keeps inside the card.
    const CardParts narrow = cardParts(QRectF(0, 0, 60, frame.height()), metrics, shape, QSizeF(40, 20), 80);
    EXPECT_EQ(narrow.fileName.width(), 0);
    EXPECT_EQ(narrow.statusLabel.left(), 10);

    const CardShape burst { .previewWidth = 170, .inBurst = true, .unreadable = true };
    const CardParts footer = cardParts(QRectF(0, 0, 200, cardHeight(metrics, burst)), metrics, burst, {}, 36);
    EXPECT_TRUE(footer.statusLabel.isEmpty()) << "the badge tells the status in sections";
    EXPECT_EQ(footer.fileName, QRectF(10, 0.68 * 170 + 10, 180, 18));
    EXPECT_EQ(footer.readError, QRectF(10, footer.fileName.bottom() + 6, 180, 14));
    EXPECT_TRUE(footer.footerControl.isEmpty());
    EXPECT_TRUE(footer.openLarge.isEmpty());
    const CardShape readable { .previewWidth = 170, .inBurst = true };
    const CardParts control
        = cardParts(QRectF(0, 0, 200, cardHeight(metrics, readable)), metrics, readable, {}, 36);
    EXPECT_EQ(control.footerControl, QRectF(10, control.fileName.bottom() + 6, 180, 30));
    EXPECT_DOUBLE_EQ(footer.body.bottom(), footer.card.bottom());

    const CardParts empty = cardParts(QRectF(0, 0, 200, 0), metrics, { .empty = true }, {}, 36);
    EXPECT_EQ(empty, (CardParts { .card = QRectF(0, 0, 200, 0) }));
}

TEST(CardGeometryTest, APictureIsFittedWholeAndCentred)
{
    const QRectF preview(0, 0, 300, 156);
    EXPECT_EQ(fittedPicture(preview, QSizeF(540, 360)), QRectF(33, 0, 234, 156));
    EXPECT_EQ(fittedPicture(preview, QSizeF(540, 180)), QRectF(0, 28, 300, 100));
    EXPECT_EQ(fittedPicture(preview, QSizeF(0, 0)), QRectF());
}

} // namespace
