/*
 * Turns Exif date and sub-second texts into numbers. A date goes first to a parser of fixed byte
 * positions, and what that refuses gets a second try with Qt's parser; both read the clock as UTC.
 */
#include "scan/ExifDate.h"

#include "model/StoredDate.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <ctime>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal value of bytes [from, from + count), or -1 when one of them is not an ASCII digit.
int digits(const QByteArray &bytes, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        if (!isDigit(bytes[i]))
            return -1;
        value = value * 10 + (bytes[i] - '0');
    }
    return value;
}

std::optional<double> parseFast(const QByteArray &b)
{
    // The length test comes first because the others index up to byte 16 and the digits reach byte
    // 18.
    if (b.size() < 19 || b[4] != ':' || b[7] != ':' || b[13] != ':' || b[16] != ':' || b[10] != ' ')
        return std::nullopt;
    const int year = digits(b, 0, 4), month = digits(b, 5, 2), day = digits(b, 8, 2);
    const int hour = digits(b, 11, 2), minute = digits(b, 14, 2), second = digits(b, 17, 2);
    // The -1 that `digits` gives for a non-digit fails every lower bound here. Second 60 is let
    // through, and `timegm` carries it into the next minute.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour >= 24 || minute < 0
        || minute >= 60 || second < 0 || second >= 61)
        return std::nullopt;
    std::tm tm {};
    // `tm` counts years from 1900 and months from 0, so 2024:02:30 becomes 124, 1, 30, which
    // `timegm` normalises to 1 March.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    const time_t t = timegm(&tm);
    // -1 is also the true result for 1969:12:31 23:59:59, which the Qt parser then reads.
    if (t == static_cast<time_t>(-1))
        return std::nullopt;
    return StoredDate::fromUnixSeconds(static_cast<double>(t));
}

} // namespace

namespace Intake {

std::optional<double> parseExifDate(const QString &text)
{
    if (const auto fast = parseFast(text.toUtf8()))
        return fast;
    const QDateTime parsed = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!parsed.isValid())
        return std::nullopt;
    // Keep the clock reading as written: the same fields, taken as UTC.
    const QDateTime utc(parsed.date(), parsed.time(), QTimeZone::utc());
    return StoredDate::fromUnixSeconds(static_cast<double>(utc.toMSecsSinceEpoch()) / 1000.0);
}

std::optional<double> parseExifSubseconds(const QString &text)
{
    for (const QChar c : text) {
        // Compared by range because `QChar::isDigit` also accepts digits of other scripts.
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return QString(QStringLiteral("0.") + text).toDouble();
}

} // namespace Intake
