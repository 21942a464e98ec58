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
    }
    return {};
}
