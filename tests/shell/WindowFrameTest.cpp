#include "shell/WindowFrame.h"

#include <gtest/gtest.h>

namespace {

const QSize wanted(1200, 820);
const QSize minimum(980, 690);
// What openbox draws around a window: a title bar of 20 and a bottom handle of 5.
const QMargins openbox(1, 20, 1, 5);

} // namespace

TEST(WindowFrameTest, OpensAtTheWantedSizeWhereTheWholeFrameFitsElseAsLargeAsFitsCentred)
{
    const struct {
        const char *screen;
        QRect available;
        QMargins margins;
        QRect frame;
    } cases[] = {
        { "1440 × 900", QRect(0, 0, 1440, 900), openbox, QRect(119, 27, 1202, 845) },
        { "1440 × 900 under a 24-point panel", QRect(0, 24, 1440, 876), openbox, QRect(119, 39, 1202, 845) },
        { "1280 × 720: as tall as the frame fits", QRect(0, 0, 1280, 720), openbox, QRect(39, 0, 1202, 720) },
        { "1366 × 768 over a 32-point panel", QRect(0, 0, 1366, 736), openbox, QRect(82, 0, 1202, 736) },
        { "a frame not known yet", QRect(0, 0, 1280, 720), QMargins(), QRect(40, 0, 1200, 720) },
        { "a second screen", QRect(1920, 0, 1280, 720), openbox, QRect(1959, 0, 1202, 720) },
        { "narrower than 1200", QRect(0, 0, 1024, 768), openbox, QRect(0, 0, 1024, 768) },
        // Below the minimum the window overflows, from the top left so that its title bar stays on the
        // screen.
        { "lower than the minimum", QRect(0, 0, 1024, 600), openbox, QRect(0, 0, 1024, 715) },
        { "smaller than the minimum", QRect(100, 50, 800, 600), openbox, QRect(100, 50, 982, 715) },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.screen);
        EXPECT_EQ(WindowFrame::opening(row.available, row.margins, wanted, minimum), row.frame);
    }
}

TEST(WindowFrameTest, ARememberedFrameIsKeptWhereItFitsMovedOnOrShrunkAsAFirstOne)
{
    const QRect screen(0, 0, 1280, 720);
    const struct {
        const char *what;
        QRect remembered;
        QRect frame;
    } cases[] = {
        { "inside the screen", QRect(30, 10, 1100, 700), QRect(30, 10, 1100, 700) },
        { "fitting, past the bottom right", QRect(300, 200, 1100, 700), QRect(180, 20, 1100, 700) },
        { "fitting, above the top", QRect(-50, -20, 1100, 700), QRect(0, 0, 1100, 700) },
        { "as large as the screen", screen, screen },
        { "too tall", QRect(119, 27, 1202, 845), QRect(39, 0, 1202, 720) },
        { "too wide and too tall", QRect(0, 0, 1602, 1025), QRect(0, 0, 1280, 720) },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(WindowFrame::within(screen, openbox, row.remembered, minimum), row.frame);
    }
    // On a screen smaller than the minimum, a remembered frame stands as a first one would.
    EXPECT_EQ(WindowFrame::within(QRect(0, 0, 800, 600), openbox, QRect(200, 100, 1202, 845), minimum),
        QRect(0, 0, 982, 715));
}
