/*
 * Holds the help texts and the guide's behaviour to tables of expected values. The texts are
 * written with Mac key marks and passed through `onLinux` before they are compared with what
 * `ShortcutList` and `FirstGuide` return, so that helper is tested first on its own. The last two
 * tests feed window states to `visiblePage`, `triggered` and `follow`: the first picks the page a
 * screen calls for, the others turn that page, what has been seen and what is showing into the
 * next guide. No state is carried from one table row to the next.
 */
#include "shell/FirstGuide.h"
#include "shell/ShortcutList.h"

#include <gtest/gtest.h>

namespace {

// The keys as a Mac names them, named as on Linux: ⌘⇧ -> "Ctrl+Shift+", "⌘ " -> "Ctrl ", ⌘ -> "Ctrl+",
// ⌥ -> "Alt+", ⇧ -> "Shift+"; every other character stays.
QString onLinux(QString mac)
{
    mac.replace(QStringLiteral("⌘⇧"), QStringLiteral("Ctrl+Shift+"));
    // Has to run before the bare ⌘ is replaced. "⌘ + 点击" becomes "Ctrl + 点击" here; with the next
    // line first it would come out as "Ctrl+ + 点击".
    mac.replace(QStringLiteral("⌘ "), QStringLiteral("Ctrl "));
    mac.replace(QStringLiteral("⌘"), QStringLiteral("Ctrl+"));
    mac.replace(QStringLiteral("⌥"), QStringLiteral("Alt+"));
    // By now a ⇧ that followed ⌘ is gone, so this meets just those standing elsewhere, as in "⇧↩",
    // which becomes "Shift+↩".
    mac.replace(QStringLiteral("⇧"), QStringLiteral("Shift+"));
    return mac;
}

TEST(HelpTextTest, TheRenamingOfMacKeys)
{
    EXPECT_EQ(
        onLinux(QStringLiteral("⌘F / ⌘⇧R / ⌘⇧E")), QStringLiteral("Ctrl+F / Ctrl+Shift+R / Ctrl+Shift+E"));
    // The return arrow is not renamed: it stays in the text as a character, and so does a key
    // without a mark, such as Y.
    EXPECT_EQ(onLinux(QStringLiteral("Y / ⇧↩")), QStringLiteral("Y / Shift+↩"));
    EXPECT_EQ(onLinux(QStringLiteral("⌘ + 点击")), QStringLiteral("Ctrl + 点击"));
    EXPECT_EQ(onLinux(QStringLiteral("⌥1–7 / ⌥0")), QStringLiteral("Alt+1–7 / Alt+0"));
}

TEST(HelpTextTest, TheShortcutList)
{
    using Row = ShortcutList::Row;
    const QList<ShortcutList::Section> mac = {
        { QStringLiteral("多选、全选与批量打星 / 色标"),
            { Row { QStringLiteral("⌘A"), QStringLiteral("全选当前列表") },
                Row { QStringLiteral("⌘D / Esc"), QStringLiteral("取消全选") },
                Row { QStringLiteral("Shift + 点击 / Shift + \u2190 \u2192"),
                    QStringLiteral("连续多选\uff08整张卡片任意处可点\uff09") },
                Row { QStringLiteral("⌘ + 点击 / 空白处拖动"), QStringLiteral("逐张增减多选 / 鼠标框选") },
                Row { QStringLiteral("1\u20135 / 0\uff08或直接点 \u2605\uff09"),
                    QStringLiteral("单张或批量打星 / 清除星级") },
                Row { QStringLiteral("⌥1\u20137 / ⌥0"), QStringLiteral("单张或批量颜色标记 / 清除颜色") } } },
        { QStringLiteral("选片去留与导航"),
            { Row { QStringLiteral("P / X / U"), QStringLiteral("保留 / 排除 / 待复核\uff08支持批量\uff09") },
                Row { QStringLiteral("\u2190 \u2192"), QStringLiteral("网格内上一张 / 下一张") },
                Row { QStringLiteral("⌘1\u20136"),
                    QStringLiteral("切换已保留、已排除、待复核、全部、连拍、相似画面") },
                Row { QStringLiteral("⌘Z"), QStringLiteral("撤销上一次操作") } } },
        { QStringLiteral("大图预览、对比与输出"),
            { Row { QStringLiteral("空格 / 回车"), QStringLiteral("打开或关闭大图预览") },
                Row { QStringLiteral("Y / ⇧\u21a9"), QStringLiteral("双图锁定对比 / 用候选替换主选") },
                Row { QStringLiteral("Z / H / L / + \u2212 / F"),
                    QStringLiteral("放大 / 抓手 / 放大镜 / 逐级缩放 / 全屏") },
                Row { QStringLiteral("⌘F / ⌘⇧R / ⌘⇧E"), QStringLiteral("搜索文件名 / 重命名 / 导出照片") },
                Row { QStringLiteral("⌘N / ⌘/"), QStringLiteral("导入新文件夹 / 打开本快捷键表") } } },
    };
    // Only the keys are renamed, in a copy; headings and descriptions are compared as written. The
    // loops take references, since renaming a copied row would leave `expected` unchanged.
    QList<ShortcutList::Section> expected = mac;
    for (ShortcutList::Section &section : expected) {
        for (Row &row : section.rows)
            row.keys = onLinux(row.keys);
    }
    // Lists are compared element by element, so a changed order of sections or rows fails just as
    // a changed word does.
    EXPECT_EQ(ShortcutList::sections(), expected);
}

TEST(HelpTextTest, TheGuidePages)
{
    using Point = FirstGuide::Point;
    using Pair = FirstGuide::Pair;
    EXPECT_EQ(FirstGuide::title(FirstGuidePage::home), QStringLiteral("欢迎使用 Sorvani · 快速上手"));
    EXPECT_EQ(FirstGuide::title(FirstGuidePage::project), QStringLiteral("项目工作区操作与快捷键指南"));
    EXPECT_EQ(FirstGuide::summaryHeading(), onLinux(QStringLiteral("常用快捷键速览（随时按 ⌘/ 查看全部）")));

    // These points go to the comparison without `onLinux`, as no key mark occurs in them. A point
    // that gains one needs the same loop as the project page below.
    const QList<Point> home = {
        { QStringLiteral("folder.badge.plus"), QStringLiteral("导入底片文件夹"),
            QStringLiteral("点「导入文件夹」或直接拖入原片目录。软件 100% "
                           "只读原片，绝不修改、移动或删除你的原始 RAW / JPG。") },
        { QStringLiteral("rectangle.stack"), QStringLiteral("项目库与断点续扫"),
            QStringLiteral("做过的项目和筛片进度自动保存在本机，随时回来继续复核或二次重筛。") },
        { QStringLiteral("bolt.fill"), QStringLiteral("1 秒同步 Br / LR"),
            QStringLiteral("筛完片不一定要复制几十 GB 原片，直接 1 秒无损写入标准 Adobe XMP，进 Bridge / "
                           "Lightroom 按星级色标秒开修。") },
    };
    QList<Point> project = {
        { QStringLiteral("checkmark.square"), QStringLiteral("多选 / 全选 / 取消全选"),
            QStringLiteral("点卡片任意区域选中；Shift + 点击或 Shift + ←/→ 连续多选；⌘ + "
                           "点击逐张增减；鼠标空白处拖拽框选；⌘A 全选当前列表；⌘D 或 Esc 取消全选。") },
        { QStringLiteral("star.fill"), QStringLiteral("手动批量打星与标色"),
            QStringLiteral("Shift 连选或全选多张后：可直接点顶部批量星星条或任意选中卡片上的 ★ "
                           "批量打星，也可直接按键盘 1–5（0 清星）、⌥1–7 标色（⌥0 清色）。") },
        { QStringLiteral("photo.on.rectangle.angled"), QStringLiteral("高效筛片与对比复核"),
            QStringLiteral("键盘 P 保留 / X 排除 / U 待复核；空格打开大图、Y 双图对比、⌘Z "
                           "随时撤销。筛完点「待复核」优先处理系统标出的疑点帧。") },
        { QStringLiteral("bolt.fill"), QStringLiteral("1 秒同步 Br/LR 与极速导出"),
            QStringLiteral("右上角「⚡ 1秒同步 Br/LR」自动识别本机 Adobe 软件并无损写入标准 "
                           "XMP；如需单独交付成片文件夹，点「导出照片」（默认极速模式，大幅提速）。") },
    };
    // Key marks occur only in the descriptions here, in the middle of sentences: "⌥1–7 标色（⌥0 清色）"
    // becomes "Alt+1–7 标色（Alt+0 清色）". Symbol names and titles are left as they are.
    for (Point &point : project)
        point.description = onLinux(point.description);
    EXPECT_EQ(FirstGuide::points(FirstGuidePage::home), home);
    EXPECT_EQ(FirstGuide::points(FirstGuidePage::project), project);

    // With two pairs the keys are renamed in place: "Ctrl+N" and "Ctrl+/" are expected.
    EXPECT_EQ(FirstGuide::pairs(FirstGuidePage::home),
        QList<Pair>({ { onLinux(QStringLiteral("⌘N")), QStringLiteral("导入底片文件夹") },
            { onLinux(QStringLiteral("⌘/")), QStringLiteral("随时打开完整快捷键速查") } }));
    QList<Pair> pairs = {
        { QStringLiteral("⌘A / ⌘D / Esc"), QStringLiteral("全选 / 取消全选") },
        { QStringLiteral("Shift + 点击 或 ←/→"), QStringLiteral("连续多选（整卡可点）") },
        { QStringLiteral("1–5 / 0（或点 ★）"), QStringLiteral("单张 / 批量打星与清星") },
        { QStringLiteral("⌥1–7 / ⌥0"), QStringLiteral("单张 / 批量色标与清色") },
        { QStringLiteral("P / X / U"), QStringLiteral("保留 / 排除 / 待复核") },
        { QStringLiteral("空格 / Y / ⌘Z"), QStringLiteral("大图 / 双图对比 / 撤销") },
        { QStringLiteral("⌘1–6"), QStringLiteral("切换保留/排除/复核/全部/连拍/相似") },
        { QStringLiteral("⌘⇧E / ⌘/"), QStringLiteral("导出照片 / 完整快捷键速查") },
    };
    // As in the shortcut list, the keys alone are renamed: "⌘⇧E / ⌘/" becomes "Ctrl+Shift+E /
    // Ctrl+/".
    for (Pair &pair : pairs)
        pair.keys = onLinux(pair.keys);
    EXPECT_EQ(FirstGuide::pairs(FirstGuidePage::project), pairs);
}

// Which guide page the screen calls for, and what the trigger makes of it, from a state of the window.
TEST(HelpTextTest, WhenTheGuideShowsItself)
{
    using Page = std::optional<FirstGuidePage>;
    // `none` is an empty optional: no page called for, or no guide showing, depending on the
    // column it stands in.
    const Page home = FirstGuidePage::home, project = FirstGuidePage::project, none;
    // The project's id is random, so no expected page can depend on which project is open.
    const DeskRoute atHome = DeskRoute::home(), library = DeskRoute::library(ShootingType::child),
                    aProject = DeskRoute::projectPage(QUuid::createUuid());
    struct Row {
        const char *name;
        DeskRoute route;
        // With the route, these are the input of `visiblePage`. The rows show that a project page
        // needs a job and neither a preview nor a running operation, while home gives way to a
        // preview but not to being busy.
        bool job, preview, busy;
        // A page already seen no longer comes up by itself, but a guide that is showing is not
        // taken down by this.
        bool sawHome, sawProject;
        // `shown` is the guide on screen before the step, `visible` the page `visiblePage` must
        // give, and `after` the guide on screen once `triggered` has run. An unseen visible page
        // replaces the shown one; otherwise the shown one stays. With home shown and the project
        // page visible, the result is project if that page is unseen and home if it was seen.
        Page shown, visible, after;
    } rows[] = {
        { "a fresh start at home", atHome, false, false, false, false, false, none, home, home },
        { "home, retired", atHome, false, false, false, true, false, none, home, none },
        { "home while busy still belongs to home", atHome, false, false, true, false, true, none, home,
            home },
        { "no home guide over an import confirmation", atHome, false, true, true, false, false, none, none,
            none },
        { "the library never shows one", library, true, false, false, false, false, none, none, none },
        { "the library keeps a shown guide", library, false, false, false, false, false, project, none,
            project },
        { "an open project", aProject, true, false, false, false, false, none, project, project },
        { "a project replaces the unseen home guide", aProject, true, false, false, false, false, home,
            project, project },
        { "a project without a job", aProject, false, false, false, false, false, none, none, none },
        { "a pending import preview", aProject, true, true, false, false, false, none, none, none },
        { "a long operation", aProject, true, false, true, false, false, home, none, home },
        { "a retired project page keeps the home guide", aProject, true, false, false, false, true, home,
            project, home },
        { "home keeps a shown project guide once home is retired", atHome, false, false, false, true, false,
            project, home, project },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Page visible = FirstGuide::visiblePage(row.route, row.job, row.preview, row.busy);
        EXPECT_EQ(visible, row.visible);
        // Takes the page just computed rather than the expected one, so the two functions are
        // tested as a chain and a wrong page may fail both checks.
        EXPECT_EQ(FirstGuide::triggered(visible, row.sawHome, row.sawProject, row.shown), row.after);
    }
}

// Never two layers: a guide steps aside for an import confirmation and comes back after it.
TEST(HelpTextTest, AGuideWaitsBehindAnImportConfirmation)
{
    using Guide = FirstGuide::Guide;
    const std::optional<FirstGuidePage> home = FirstGuidePage::home, project = FirstGuidePage::project, none;
    struct Row {
        const char *name;
        std::optional<FirstGuidePage> visible;
        bool pending, sawHome, sawProject;
        // A guide state is a pair: first the guide on screen, then the one waiting. `now` goes
        // into the step and `after` must come out of it.
        Guide now, after;
    } rows[] = {
        { "a preview puts the shown guide aside", none, true, false, false, { home, none }, { none, home } },
        { "nothing shown, nothing waits", none, true, false, false, { none, none }, { none, none } },
        { "it stays aside while the preview is pending", none, true, true, true, { none, home },
            { none, home } },
        { "the preview gone, the waiting guide returns", home, false, true, true, { none, home },
            { home, none } },
        { "an unseen project page comes instead", project, false, true, false, { none, home },
            { project, none } },
        { "a guide called up from the menu returns too", none, false, true, true, { none, project },
            { project, none } },
        { "a fresh start with a folder: the guide after the confirmation", home, false, false, false,
            { none, none }, { home, none } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // While a preview is pending, { home, none } turns into { none, home }, and a further step
        // leaves that alone. Once it is gone, an unseen visible page takes the screen and the
        // waiting guide is dropped; failing that, the waiting guide returns, even where no page is
        // visible.
        EXPECT_EQ(
            FirstGuide::follow(row.visible, row.pending, row.sawHome, row.sawProject, row.now), row.after);
    }
}

} // namespace
