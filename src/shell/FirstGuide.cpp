/*
 * Holds the guide's fixed text for both pages and works out, from plain values, which page should
 * be on screen. Besides the constant lists it keeps no state: the caller holds the Guide, asks
 * visiblePage which page the current route calls for, and hands the answer with the two seen flags
 * to follow, which lets triggered pick the page. The flags are only read here, so recording that a
 * page was seen is the caller's job.
 */
#include "shell/FirstGuide.h"

namespace FirstGuide {

QString title(FirstGuidePage page)
{
    return page == FirstGuidePage::home ? QStringLiteral("欢迎使用 Sorvani · 快速上手")
                                        : QStringLiteral("项目工作区操作与快捷键指南");
}

const QList<Point> &points(FirstGuidePage page)
{
    // Both lists are built once, on the first call for either page, and live until the program
    // ends, so the returned reference stays valid.
    static const QList<Point> home = {
        { QStringLiteral("folder.badge.plus"), QStringLiteral("导入底片文件夹"),
            QStringLiteral(
                "点「导入文件夹」或直接拖入原片目录。软件 100% 只读原片，绝不修改、移动或删除你的原始 RAW / "
                "JPG。") },
        { QStringLiteral("rectangle.stack"), QStringLiteral("项目库与断点续扫"),
            QStringLiteral("做过的项目和筛片进度自动保存在本机，随时回来继续复核或二次重筛。") },
        { QStringLiteral("bolt.fill"), QStringLiteral("1 秒同步 Br / LR"),
            QStringLiteral(
                "筛完片不一定要复制几十 GB 原片，直接 1 秒无损写入标准 Adobe XMP，进 Bridge / Lightroom "
                "按星级色标秒开修。") },
    };
    static const QList<Point> project = {
        { QStringLiteral("checkmark.square"), QStringLiteral("多选 / 全选 / 取消全选"),
            QStringLiteral("点卡片任意区域选中；Shift + 点击或 Shift + ←/→ 连续多选；Ctrl + 点击逐张增减；"
                           "鼠标空白处拖拽框选；Ctrl+A 全选当前列表；Ctrl+D 或 Esc 取消全选。") },
        { QStringLiteral("star.fill"), QStringLiteral("手动批量打星与标色"),
            QStringLiteral("Shift 连选或全选多张后：可直接点顶部批量星星条或任意选中卡片上的 ★ 批量打星，"
                           "也可直接按键盘 1–5（0 清星）、Alt+1–7 标色（Alt+0 清色）。") },
        { QStringLiteral("photo.on.rectangle.angled"), QStringLiteral("高效筛片与对比复核"),
            QStringLiteral("键盘 P 保留 / X 排除 / U 待复核；空格打开大图、Y 双图对比、Ctrl+Z "
                           "随时撤销。筛完点「待复核」优先处理系统标出的疑点帧。") },
        { QStringLiteral("bolt.fill"), QStringLiteral("1 秒同步 Br/LR 与极速导出"),
            QStringLiteral("右上角「⚡ 1秒同步 Br/LR」自动识别本机 Adobe "
                           "软件并无损写入标准 "
                           "XMP；如需单独交付成片文件夹，点「导出照片」（默认极速模式，大幅提速）。") },
    };
    return page == FirstGuidePage::home ? home : project;
}

// Order matters: the overlay puts entries 0 and 1 in the first row, 2 and 3 in the second, so
// related shortcuts should stay next to each other. An odd count leaves the last cell empty.
const QList<Pair> &pairs(FirstGuidePage page)
{
    static const QList<Pair> home = {
        { QStringLiteral("Ctrl+N"), QStringLiteral("导入底片文件夹") },
        { QStringLiteral("Ctrl+/"), QStringLiteral("随时打开完整快捷键速查") },
    };
    static const QList<Pair> project = {
        { QStringLiteral("Ctrl+A / Ctrl+D / Esc"), QStringLiteral("全选 / 取消全选") },
        { QStringLiteral("Shift + 点击 或 ←/→"), QStringLiteral("连续多选（整卡可点）") },
        { QStringLiteral("1–5 / 0（或点 ★）"), QStringLiteral("单张 / 批量打星与清星") },
        { QStringLiteral("Alt+1–7 / Alt+0"), QStringLiteral("单张 / 批量色标与清色") },
        { QStringLiteral("P / X / U"), QStringLiteral("保留 / 排除 / 待复核") },
        { QStringLiteral("空格 / Y / Ctrl+Z"), QStringLiteral("大图 / 双图对比 / 撤销") },
        { QStringLiteral("Ctrl+1–6"), QStringLiteral("切换保留/排除/复核/全部/连拍/相似") },
        { QStringLiteral("Ctrl+Shift+E / Ctrl+/"), QStringLiteral("导出照片 / 完整快捷键速查") },
    };
    return page == FirstGuidePage::home ? home : project;
}

QString summaryHeading()
{
    return QStringLiteral("常用快捷键速览（随时按 Ctrl+/ 查看全部）");
}

std::optional<FirstGuidePage> visiblePage(
    const DeskRoute &route, bool jobOpen, bool previewPending, bool busy)
{
    // Tested before the route, so a pending preview hides even the home page.
    if (previewPending)
        return std::nullopt;
    switch (route.kind) {
    case DeskRoute::Kind::home:
        return FirstGuidePage::home;
    case DeskRoute::Kind::library:
        return std::nullopt;
    case DeskRoute::Kind::project:
        break;
    }
    if (!jobOpen || busy)
        return std::nullopt;
    return FirstGuidePage::project;
}

Guide follow(const std::optional<FirstGuidePage> &visible, bool previewPending, bool sawHome, bool sawProject,
    const Guide &now)
{
    // Both returns below fill at most one field, so this picks up the guide wherever the last call
    // left it. With {project, none} and a preview pending the result is {none, project}; the next
    // call without a preview gives {project, none} again.
    const std::optional<FirstGuidePage> wanted = now.shown ? now.shown : now.waiting;
    if (previewPending)
        return { std::nullopt, wanted };
    return { triggered(visible, sawHome, sawProject, wanted), std::nullopt };
}

std::optional<FirstGuidePage> triggered(const std::optional<FirstGuidePage> &visible, bool sawHome,
    bool sawProject, const std::optional<FirstGuidePage> &shown)
{
    // An empty optional equals neither page, so a state without a page falls through and keeps the
    // guide as it is. An unseen page wins on each call until its flag is set: visible home,
    // sawHome false and project shown gives home. Closing the guide without setting the flag
    // therefore brings it back at the next call.
    if (visible == FirstGuidePage::project && !sawProject)
        return FirstGuidePage::project;
    if (visible == FirstGuidePage::home && !sawHome)
        return FirstGuidePage::home;
    return shown;
}

} // namespace FirstGuide
