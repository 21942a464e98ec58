#include "pages/TypedInteger.h"

#include <charconv>
#include <string>

std::optional<int> typedInteger(const QString &text)
{
    qsizetype start = 0;
    if (text.startsWith(u'+') || text.startsWith(u'-'))
        start = 1;
    if (start == text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    }
    // from_chars takes a minus sign but no plus sign; the digits are ASCII, so Latin-1 keeps them.
    const std::string digits = text.mid(text.startsWith(u'+') ? 1 : 0).toStdString();
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}
