#pragma once

#include "model/Photo.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Short clock texts for capture times, as proposal reasons and the review sheets show them. Dates are
// finite seconds since 2001-01-01 UTC (as every stored document holds them); capture times hold the camera's
// clock read as UTC, so the texts show that clock as recorded ("HH:mm:ss", 24 hours, seconds cut off),
// whatever the computer's time zone.
//
// Thread contract: pure functions without shared state; any thread may call them at the same time.
namespace CaptureTimeLabel {

// The clock time of `from` (or of `to` when `from` is absent), then an en dash and the clock time of
// `to` when that prints differently: "14:03:07–14:05:51". None without either date.
std::optional<QString> range(std::optional<double> from, std::optional<double> to);

// The time range of the first and the last id's photos, and the number of ids: "14:03:07–14:05:51 ·
// 共 12 张", or "共 12 张" alone when neither end has a time. Only the first and the last id are looked
// at; an id missing from `photos` counts as a photo without a capture time.
QString sequence(const QList<QString> &ids, const QHash<QString, Photo> &photos);

} // namespace CaptureTimeLabel
