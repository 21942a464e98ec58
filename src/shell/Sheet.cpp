#include "shell/Sheet.h"

QString sheetName(Sheet sheet)
{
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
    return {};
}
