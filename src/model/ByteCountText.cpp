/*
 * Turns a byte count into short text by dividing by 1000 until the rounded value drops below 1000
 * or the units run out. The sign is kept throughout.
 */
#include "model/ByteCountText.h"

#include <array>
#include <cmath>

QString byteCountText(qint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    const qint64 magnitude = bytes < 0 ? -bytes : bytes;
    if (magnitude < 1000)
        return QString::number(bytes) + (magnitude == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    static constexpr std::array<const char *, 6> units { "KB", "MB", "GB", "TB", "PB", "EB" };
    double value = double(bytes) / 1000.0;
    for (std::size_t unit = 0;; ++unit) {
        const int decimals = unit == 0 ? 0 : unit == 1 ? 1 : 2;
        const double scale = std::pow(10.0, decimals);
        // The unit is chosen by the rounded value: 1,234,567,890 bytes is 1234.6 in MB, too large,
        // then 1.23 in GB.
        const double rounded = std::round(value * scale) / scale;
        if (std::fabs(rounded) < 1000.0 || unit + 1 == units.size()) {
            QString number = QString::number(rounded, 'f', decimals);
            // Whole kilobytes are left alone, as trimming would turn "820" into "82".
            if (decimals > 0) {
                while (number.endsWith(u'0'))
                    number.chop(1);
                if (number.endsWith(u'.'))
                    number.chop(1);
            }
            return number + u' ' + QLatin1String(units[unit]);
        }
        value /= 1000.0;
    }
}
