#include "model/PlainTextOrder.h"

#include <algorithm>

namespace {

// Maps UTF-16 units so that they compare in code-point order: surrogates (the halves of characters above
// U+FFFF) move above U+E000 to U+FFFF, which move down into the gap the surrogates leave.
char16_t codePointRank(char16_t unit)
{
    if (unit < 0xD800)
        return unit;
    return unit >= 0xE000 ? char16_t(unit - 0x800) : char16_t(unit + 0x2000);
}

} // namespace

int plainTextCompare(const QString &a, const QString &b)
{
    const QString x = a.normalized(QString::NormalizationForm_C);
    const QString y = b.normalized(QString::NormalizationForm_C);
    const qsizetype common = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t u = x.at(i).unicode(), v = y.at(i).unicode();
        if (u != v)
            return codePointRank(u) < codePointRank(v) ? -1 : 1;
    }
    return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}
