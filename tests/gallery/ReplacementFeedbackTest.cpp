/*
 * Checks the notice that follows a photo swap, first wired to a real workspace and then as a bare
 * widget. In the first test the desk makes the swap, the notice shows its message, and a click on
 * the button runs the callback that hands the undo back to the desk. The second test needs no
 * desk: it gives the widget a fixed width and reads back the lines it laid out and where the
 * button sits.
 */
#include "GalleryFixture.h"

#include "gallery/ReplacementFeedback.h"
#include "workspace/Desk.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using ReplacementFeedbackTest = GalleryTest;

QString id(int n)
{
    return QStringLiteral("IMG_%1.JPG").arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace

// The notice of a replacement, with the workspace's undo behind "撤销": the swap is taken back and the
// notice goes.
TEST_F(ReplacementFeedbackTest, UndoTakesTheReplacementBack)
{
    openJob(handJob(6));
    // Photo 2 has to be out beforehand, so that the swap brings it in and undoing returns it to
    // exclude rather than to keep.
    desk().choices({ id(2) }, ManualChoice::exclude);
    desk().replace(id(1), id(2), QList<QString> { id(1), id(2) });
    ASSERT_TRUE(desk().replacementNotice());
    ASSERT_EQ(desk().statusByID.value(id(1)), GalleryStatus::exclude);

    ReplacementFeedback feedback(*desk().replacementNotice(), [this] { desk().undoReviewEdit(); });
    feedback.resize(600, feedback.sizeHint().height());
    feedback.show();
    EXPECT_EQ(
        feedback.message(), QStringLiteral("IMG_0002.JPG 换入 · IMG_0001.JPG 换出 · 当前对比已留 1 张"));
    EXPECT_EQ(feedback.undoButton()->text(), QStringLiteral("撤销"));
    QTest::mouseClick(feedback.undoButton(), Qt::LeftButton);
    EXPECT_FALSE(desk().replacementNotice());
    EXPECT_EQ(desk().statusByID.value(id(1)), GalleryStatus::keep);
    EXPECT_EQ(desk().statusByID.value(id(2)), GalleryStatus::exclude);
}

// However long the message, it takes at most two lines and "撤销" stays at the trailing end.
TEST(ReplacementFeedbackLayout, ALongMessageWrapsToTwoLinesBeforeTheUndo)
{
    const QString name = QStringLiteral("婚礼当天-仪式-交换戒指-特写-第二机位-");
    const struct {
        QString message;
        qsizetype lines;
    } cases[] = {
        { QStringLiteral("两张都留"), 1 },
        { name + QStringLiteral("0002.JPG 换入 · ") + name
                + QStringLiteral("0001.JPG 换出 · 当前对比已留 3 张"),
            2 },
        { (name + QStringLiteral("0002.JPG 换入 · ")).repeated(8), 2 },
    };
    for (const auto &c : cases) {
        ReplacementFeedback feedback(c.message, {});
        // The first resize only sets the width, its height of 10 being a placeholder; the second
        // takes the height for that width, or the size hint if the widget reports none.
        feedback.resize(420, 10);
        feedback.resize(420,
            feedback.heightForWidth(420) > 0 ? feedback.heightForWidth(420) : feedback.sizeHint().height());
        feedback.show();
        QCoreApplication::processEvents();
        const QStringList lines = feedback.lines();
        EXPECT_EQ(lines.size(), c.lines) << c.message.toStdString();
        // Only the third message is this long, at 280 characters against 80 for the second, so it
        // alone must end in an ellipsis.
        if (c.message.size() > 100) {
            EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
        }
        const QRect undo = feedback.undoButton()->geometry();
        // QRect::right() is the last pixel inside, so a margin of 10 in a width of 420 puts it at
        // 409.
        EXPECT_EQ(undo.right(), feedback.width() - 1 - 10) << c.message.toStdString();
        EXPECT_TRUE(feedback.rect().contains(undo));
    }
}
