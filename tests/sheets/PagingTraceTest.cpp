#include "sheets/PagingTrace.h"

#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The trace writes one line per "→" that turned the page, once the canvas has painted the new photo's
// picture, and nothing for other keys, other paints or a press that turned nothing.
TEST(PagingTraceTest, WritesOneLinePerPageTurnAtTheFirstPaintOfTheNewPicture)
{
    QWidget view;
    view.resize(240, 160);
    auto *canvas = new QWidget(&view);
    canvas->resize(200, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    int position = 2;
    bool pictured = true;
    const PagingTrace trace(
        view, *canvas, [&] { return position; }, [&] { return pictured; });
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view.windowHandle(), key, modifiers);
    };

    testing::internal::CaptureStderr();
    canvas->repaint(); // nothing pressed yet
    press(Qt::Key_Right);
    canvas->repaint(); // still the same photo
    position = 3;
    pictured = false;
    canvas->repaint(); // the next photo, its picture not read yet
    pictured = true;
    canvas->repaint(); // its picture: the line
    canvas->repaint(); // painted again: no second line
    press(Qt::Key_Right);
    canvas->repaint(); // the last photo: "→" turned nothing
    press(Qt::Key_Left);
    position = 2;
    canvas->repaint();
    press(Qt::Key_Right, Qt::ShiftModifier);
    position = 3;
    canvas->repaint();
    press(Qt::Key_Right);
    position = 4;
    view.repaint(); // the whole window repainted, the canvas within it
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());

    const QStringList lines = said.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << said.toStdString();
    const QRegularExpression line(QStringLiteral("^paging\\t(\\d+)\\t\\d+ ms$"));
    QStringList positions;
    for (const QString &text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        positions << match.captured(1);
    }
    EXPECT_EQ(positions, QStringList({ QStringLiteral("4"), QStringLiteral("5") }));
}
