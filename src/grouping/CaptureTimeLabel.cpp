#include "grouping/CaptureTimeLabel.h"

#include <QStringList>

#include <cmath>

namespace {

constexpr double secondsPerDay = 86400.0;

// "HH:mm:ss" of a date at zero offset. The reference date is a midnight, so the time of day is the date
// modulo one day, counted in whole seconds towards the past (exact for any finite date).
QString clock(double date)
{
    double ofDaySeconds = std::fmod(std::floor(date), secondsPerDay);
    if (ofDaySeconds < 0)
        ofDaySeconds += secondsPerDay;
    const int ofDay = int(ofDaySeconds);
    return QStringLiteral("%1:%2:%3")
        .arg(ofDay / 3600, 2, 10, QLatin1Char('0'))
        .arg(ofDay / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(ofDay % 60, 2, 10, QLatin1Char('0'));
}

std::optional<double> captured(const QString &id, const QHash<QString, Photo> &photos)
{
    const auto found = photos.constFind(id);
    return found == photos.constEnd() ? std::nullopt : found->captured;
}

} // namespace

namespace CaptureTimeLabel {

std::optional<QString> range(std::optional<double> from, std::optional<double> to)
{
    const std::optional<double> first = from ? from : to;
    if (!first)
        return std::nullopt;
    const QString label = clock(*first);
    if (!to)
        return label;
    const QString end = clock(*to);
    if (end == label)
        return label;
    return label + u'\u2013' + end;
}

QString sequence(const QList<QString> &ids, const QHash<QString, Photo> &photos)
{
    QStringList parts;
    if (!ids.isEmpty()) {
        if (const auto time = range(captured(ids.first(), photos), captured(ids.last(), photos)))
            parts.append(*time);
    }
    parts.append(QStringLiteral("共 %1 张").arg(ids.size()));
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace CaptureTimeLabel
