/*
 * Checks where a sheet is put: centred on its window, then moved as far as needed to lie inside
 * the available screen area. Where the sheet is too tall to fit, its top edge wins.
 */
#include "shell/SheetPlacement.h"

#include <gtest/gtest.h>

TEST(SheetPlacementTest, CentredOnTheWindowInsideTheScreen)
{
    const QRect screen(0, 0, 1440, 876); // a 1440 × 900 screen under a 24-point panel
    // Centring gives 400 + (640 - 520) / 2 = 460 across for the small window. A larger sheet gives
    // a negative offset: 400 + (640 - 1060) / 2 = 190. Past the bottom right, 970 is pulled back
    // to 1440 - 1060 = 380. The sheet of height 1000 would start at -62 and is held at 0.
    const struct {
        const char *window;
        QRect over;
        QSize frame;
        QRect available;
        QPoint corner;
    } cases[] = {
        { "the whole screen", QRect(0, 0, 1440, 876), QSize(1060, 680), screen, QPoint(190, 98) },
        { "a small window in the middle", QRect(400, 200, 640, 480), QSize(520, 200), screen,
            QPoint(460, 340) },
        // The sheet is larger than the window: centred all the same, as long as the screen holds it.
        { "a window smaller than the sheet", QRect(400, 200, 640, 480), QSize(1060, 680), screen,
            QPoint(190, 100) },
        { "a window reaching past the bottom right", QRect(900, 500, 1200, 800), QSize(1060, 680), screen,
            QPoint(380, 196) },
        { "a window reaching past the top left", QRect(-600, -300, 1200, 800), QSize(1060, 680), screen,
            QPoint(0, 0) },
        { "a sheet taller than the screen", QRect(0, 0, 1440, 876), QSize(1060, 1000), screen,
            QPoint(190, 0) },
        { "a second screen", QRect(1500, 100, 800, 600), QSize(520, 300), QRect(1440, 0, 1920, 1080),
            QPoint(1640, 250) },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.window);
        EXPECT_EQ(SheetPlacement::place(row.over, row.frame, row.available), row.corner);
    }
}
