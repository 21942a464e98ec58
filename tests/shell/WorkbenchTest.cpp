#include "ShellFixture.h"

#include "shell/Colors.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "shell/WorkArea.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

namespace {

class WorkbenchTest : public ShellTest {
protected:
    FolderOpenDelegate folders;
};

TEST_F(WorkbenchTest, TheOneWindow)
{
    Workbench window(folders, probe.services());
    // No guide over the canvas.
    window.mainView().setSawHomeGuide(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.objectName(), QStringLiteral("workbench"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Sorvani"));
    EXPECT_EQ(window.centralWidget(), &window.mainView());
    // The offscreen screen is smaller than 1200 × 820, narrower even than the minimum: the whole frame
    // is as tall as the screen, at the minimum width from the screen's left edge.
    const QRect available = window.screen()->availableGeometry();
    ASSERT_LT(available.width(), 980);
    ASSERT_LT(available.height(), 820);
    EXPECT_EQ(window.frameGeometry().topLeft(), available.topLeft());
    EXPECT_EQ(window.frameGeometry().height(), available.height());
    EXPECT_EQ(window.width(), 980);
    EXPECT_EQ(window.minimumSize(), QSize(980, 690));
    window.resize(500, 400);
    EXPECT_EQ(window.size(), QSize(980, 690));
    EXPECT_EQ(window.findChild<QMenuBar *>(), nullptr);

    // The canvas, away from the home page's glow.
    const QImage grab = window.grab().toImage();
    const QColor corner = grab.pixelColor(grab.width() - 5, grab.height() - 5);
    EXPECT_NEAR(corner.red(), 15, 2);
    EXPECT_NEAR(corner.green(), 17, 2);
    EXPECT_NEAR(corner.blue(), 19, 2);
}

TEST_F(WorkbenchTest, RemembersItsGeometryShrunkToTheScreenAndQuitsOnCtrlQ)
{
    QRect first;
    {
        Workbench window(folders, probe.services());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        first = window.frameGeometry();
        window.resize(1300, 900);
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_FALSE(window.isVisible());
    }
    // Larger than the screen, the remembered frame comes back as a first one stands there.
    {
        Workbench again(folders, probe.services());
        again.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
        EXPECT_EQ(again.frameGeometry(), first);
        again.showMaximized();
        again.close();
    }
    // A maximised window is the window system's to place.
    Workbench maximised(folders, probe.services());
    EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);
}

TEST_F(WorkbenchTest, ThePageFollowsTheRoute)
{
    const WeddingJob finished = scannedJob(QStringLiteral("a"));
    const WeddingJob unscanned = scannedJob(QStringLiteral("b"), 0, false);
    store({ finished, unscanned });
    Workbench window(folders, probe.services());
    MainView &view = window.mainView();
    Desk &desk = view.desk();
    auto shown = [&] { return view.workArea().page()->objectName(); };

    EXPECT_EQ(shown(), QStringLiteral("page-home"));
    desk.navigate(DeskRoute::library());
    EXPECT_EQ(shown(), QStringLiteral("page-library"));
    desk.navigate(DeskRoute::projectPage(finished.id));
    EXPECT_EQ(shown(), QStringLiteral("page-review"));
    desk.navigate(DeskRoute::projectPage(unscanned.id));
    EXPECT_EQ(shown(), QStringLiteral("page-setup"));

    // A registered page takes its slot, the one shown at once.
    view.workArea().setPageFactory(PageKind::setup, [](MainView &) {
        auto *page = new QLabel(QStringLiteral("设置"));
        page->setObjectName(QStringLiteral("setup"));
        return page;
    });
    EXPECT_EQ(shown(), QStringLiteral("setup"));
    desk.navigate(DeskRoute::home());
    EXPECT_EQ(shown(), QStringLiteral("page-home"));
}

} // namespace
