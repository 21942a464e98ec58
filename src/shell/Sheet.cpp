/*
 * Maps each sheet to two fixed strings, an object name and a displayed title, through two
 * independent switches over the same enumerators, so a new sheet needs a case in both.
 */
#include "shell/Sheet.h"

QString sheetName(Sheet sheet)
{
    // Each name is "sheet-" plus the enumerator's spelling, capitals included, written out by
    // hand: renaming an enumerator leaves its string as it was.
    switch (sheet) {
    case Sheet::delivery:
        return QStringLiteral("sheet-delivery");
    case Sheet::syncXMP:
        return QStringLiteral("sheet-syncXMP");
    case Sheet::inspector:
        return QStringLiteral("sheet-inspector");
    case Sheet::importReview:
        return QStringLiteral("sheet-importReview");
    case Sheet::rescreen:
        return QStringLiteral("sheet-rescreen");
    case Sheet::fill:
        return QStringLiteral("sheet-fill");
    case Sheet::timeline:
        return QStringLiteral("sheet-timeline");
    case Sheet::changes:
        return QStringLiteral("sheet-changes");
    case Sheet::rename:
        return QStringLiteral("sheet-rename");
    case Sheet::retainedCheck:
        return QStringLiteral("sheet-retainedCheck");
    case Sheet::comparison:
        return QStringLiteral("sheet-comparison");
    }
    // Only a value without a case gets here and yields a null string; as the switch has no
    // default, compilers can warn about a forgotten enumerator.
    return {};
}

QString sheetTitle(Sheet sheet)
{
    // QStringLiteral stores the titles as UTF-16 at compile time, so the compiler must read this
    // source in its own encoding for the Chinese text to survive.
    switch (sheet) {
    case Sheet::delivery:
        return QStringLiteral("导出照片");
    case Sheet::syncXMP:
        return QStringLiteral("1 秒同步到 Adobe Bridge / Lightroom");
    case Sheet::inspector:
        return QStringLiteral("100% 局部眼部 / 焦点验片窗");
    case Sheet::importReview:
        return QStringLiteral("确认导入项目");
    case Sheet::rescreen:
        return QStringLiteral("重新筛选");
    case Sheet::fill:
        return QStringLiteral("交付目标");
    case Sheet::timeline:
        return QStringLiteral("婚礼环节时间轴");
    case Sheet::changes:
        return QStringLiteral("上次重筛的交付变化");
    case Sheet::rename:
        return QStringLiteral("重命名照片");
    case Sheet::retainedCheck:
        return QStringLiteral("检查已留相似画面");
    case Sheet::comparison:
        return QStringLiteral("锁定对比");
    }
    return {};
}
