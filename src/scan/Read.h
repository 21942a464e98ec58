#pragma once

#include "analysis/Inspect.h"
#include "imaging/ImageProperties.h"
#include "model/InputPhoto.h"
#include "model/Photo.h"
#include "model/ShootingType.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace Intake {

// The vision work a read hands its photo to, after the frame is measured. An empty function is skipped.
struct ReadVision {
    // Fills faces, subjects and topics from the decoded picture (upright, long side at most 1280) and the
    // file's properties (empty when the file gave none).
    std::function<void(
        const QImage &picture, ShootingType type, const ImageProperties &properties, Photo &photo)>
        inspect;
    // The high-resolution group-eye check, given the original file's path.
    std::function<void(Photo &photo, const QString &file)> refineGroupEyes;
};

// One source picture of a job turned into its photo record: decoded once (Intake::decodeForAnalysis),
// its scan preview written as `<index>.jpg` into `cache` (replacing an earlier one atomically), its
// capture time, camera and upright size read from the file's metadata, its frame measured on a
// 128 x 128 rendering, then inspected unless hopeless (Intake::worthInspecting) and stamped with
// Intake::currentTopicRevision. Never fails as a whole: an unreadable picture comes back with `error` set
// ("无法读取此 JPG 文件"; "文件名不是有效的 UTF-8 编码，无法读取：请先重命名" when the file's name on disk is
// not valid UTF-8, model/FileNameEncoding.h), as does a preview that can't be created ("无法创建预览")
// or written ("无法写入预览"), with the record as far as it got.
// `root` is the job's source folder (the file is root + input.path). Runs on scan workers, several at
// once for different indexes; keeps no state of its own.
Photo read(const InputPhoto &input, const QString &root, const QString &cache, int index, ShootingType type,
    bool refine, const ReadVision &vision);

// The record of an input whose picture can't be read: its file facts and "无法读取此 <EXT> 文件".
Photo unreadablePhoto(const InputPhoto &input);

// One step of a read, apart for measuring it: writes the scan preview (JPEG) atomically; the failure
// text, or nothing on success.
std::optional<QString> writePreview(const QImage &picture, const QString &file);

} // namespace Intake
