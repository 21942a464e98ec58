#pragma once

#include "analysis/Inspect.h"
#include "imaging/ImageProperties.h"
#include "model/Photo.h"
#include "model/ShootingType.h"
#include "model/WeddingJob.h"

#include <QImage>
#include <QString>

#include <functional>

// Brings the per-photo analysis of a scanned job up to date without scanning it again: the readable
// photos whose technical evidence is missing, whose topics come from an older inspection, whose body
// framing was never tested in a portrait job, or that still need the group-eye check are decoded once
// more, exactly as a read decodes them (Intake::decodeForAnalysis), and re-inspected; capture data, preview,
// colour blocks, sharpness, clipped share and fingerprint stay as they were.
//
// Threads: runs on its caller's background thread, one photo after another; the callbacks run on that
// thread. Saves nothing.
namespace Intake {

// The vision work of a refresh: the inspection of Intake::inspect with the program's requests, and the
// group-eye check (Intake::needsGroupEyes, Intake::refineGroupEyes given the original file's path).
struct RefreshVision {
    std::function<void(
        const QImage &picture, ShootingType type, const ImageProperties &properties, Photo &photo)>
        inspect;
    std::function<bool(const Photo &photo)> needsGroupEyes;
    std::function<void(Photo &photo, const QString &file)> refineGroupEyes;
};

// Whether the refresh would work on this photo of the job.
bool needsRefresh(const WeddingJob &job, const Photo &photo, const RefreshVision &vision);
// The same rule under given rules and shooting type (a rescreen asks it of its draft settings before they
// become the job's): a readable photo with no technical evidence, with topics from an older inspection,
// never framing-tested for a portrait type, or waiting for the group-eye check the rules ask for.
bool needsRefresh(const Photo &photo, const Rules &rules, ShootingType type,
    const std::function<bool(const Photo &photo)> &needsGroupEyes);

// Returns the job with its selected photos refreshed. Progress: (k, m, file name) before the k-th of m
// selected photos, then (m, m, "照片识别更新完成"); nothing when no photo is selected. Throws
// CancellationError when `cancelled` answers true before a photo or at the end, so the caller's job stays
// as it was. A photo whose original can't be decoded (moved away, or cut short since the scan) is left
// exactly as it was, its `error` included; one whose inspection failed keeps only its new technical
// evidence.
WeddingJob refreshTechnical(WeddingJob job,
    const std::function<void(int done, int total, const QString &current)> &progress,
    const std::function<bool()> &cancelled, const RefreshVision &vision);

} // namespace Intake
