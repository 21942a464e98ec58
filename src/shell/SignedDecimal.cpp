#include "shell/SignedDecimal.h"

#include <charconv>

std::optional<qint64> signedDecimal(QStringView text)
{
    const bool plus = text.startsWith(u'+');
    if (plus)
        text = text.mid(1);
    if (text.isEmpty() || text.size() > 20)
        return std::nullopt;
    // from_chars accepts a "-" itself but never a "+"; a second sign is refused by the digit check.
    char ascii[21];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool sign = i == 0 && !plus && c == u'-';
        if (!sign && (c < u'0' || c > u'9'))
            return std::nullopt;
        ascii[i] = char(c);
    }
    const char *end = ascii + text.size();
    qint64 value = 0;
    const auto [last, error] = std::from_chars(ascii, end, value);
    if (error != std::errc {} || last != end)
        return std::nullopt;
    return value;
}
