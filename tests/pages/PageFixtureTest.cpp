#include "PageFixture.h"

#include "shell/MainView.h"
#include "workspace/Desk.h"

// The fixture itself: stored projects reach the real controller, and a scan held at the gate keeps the
// window busy until the test ends it (the fixture's teardown releases it).
TEST_F(PageTest, StoredProjectsAndAHeldScan)
{
    const QList<WeddingJob> jobs = storeDrafts({ QStringLiteral("a"), QStringLiteral("b") });
    ASSERT_EQ(desk().projects().size(), 2);
    reads.gate(QStringLiteral("a_0002.JPG"));
    go(DeskRoute::library());
    desk().startQueue();
    ASSERT_TRUE(waitUntil([this] { return reads.arrived(QStringLiteral("a_0002.JPG")); }));
    EXPECT_EQ(desk().busy(), QStringLiteral("扫描底片"));
    EXPECT_EQ(desk().runningProject(), jobs[0].id);
    EXPECT_TRUE(page()->isVisible());
}
