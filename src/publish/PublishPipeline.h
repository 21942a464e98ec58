#pragma once

#include "model/TemporaryFiles.h"
#include "publish/PublishSettings.h"
#include "publish/PublishTarget.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <set>

// One source picture of a run: its absolute path (also its identity) and the face boxes that steer its
// fill crop (sources from folders have none; those from the open project carry its photos' boxes).
struct PublishSource {
    QString path;
    QList<PublishFaceBox> faces;

    bool operator==(const PublishSource &) const = default;
};

// One written output.
struct PublishResult {
    QUuid id; // new for each result
    QString source; // the source file's name
    PublishTarget target = PublishTarget::xhs34;
    QUrl output; // the written file
    qint64 bytes = 0; // its size after writing, 0 when it can't be read

    bool operator==(const PublishResult &) const = default;
};

// The outcome of a run: the outputs source by source in list order and within a source in target
// order, a finished line for the photographer for each failure, in the same order, and lines that tell
// of something short of a failure (a logo that could not be drawn).
struct PublishSummary {
    QList<PublishResult> results;
    QStringList failures;
    QStringList notes;

    bool operator==(const PublishSummary &) const = default;
};

// A whole batch: listing the pictures of a folder, naming the outputs and running every source through
// the engine onto every chosen target, on a bounded pool of workers.
//
// Output tree of a run: output root / sanitised project name / target folder ("xhs-34" …) / file named
// by the photographer's template, made unique with "-2", "-3" … before ".jpg". The folders below the
// output root are made and opened without following links (publish/PublishFolder.h). An output never
// replaces a file: it is encoded in memory, written to a temporary file "sv-tmp-<UUID>" beside its name,
// flushed and moved to the name only where nothing is. A run first removes from each target folder the
// temporary files that runs ended midway (killed, or cut short by quitting) left there. One failed
// picture or output never stops the batch.
namespace PublishPipeline {

// The extensions a source may have, compared in lower case; camera RAW files are not taken.
const QSet<QString> &supportedExtensions();

// The pictures under a folder, in every subfolder: regular files with a supported extension, hidden
// files and folders and symbolic links skipped (links are neither listed nor followed), sorted by path
// in the file manager's natural order. Never fails: what can't be read is left out.
QList<PublishSource> collect(const QUrl &from);

// A text usable as one file or folder name: each of / \ : * ? " < > | and NUL becomes "-", white space
// is trimmed from both ends, then at most 80 user-perceived characters and at most 200 bytes of UTF-8 are
// kept, cut between user-perceived characters; nothing left, "." and ".." become "image".
QString sanitize(const QString &text);

// The file name of an output before it is made unique: the template with "{project}", "{platform}",
// "{target}", "{date}" (yyyyMMdd), "{index}" (1-based, at least two digits) and "{original}" (the
// source's name without its extension) replaced in that order, sanitised, with ".jpg" appended.
QString fileName(const QString &pattern, const QString &project, PublishTarget target, int index,
    const PublishSource &source, const QDate &date);

// The long side a run decodes its sources at: the largest long side among the targets, times 1.5,
// clamped to 1600 … 4096 (2484 for xhs34, 1620 for the 1080-wide 1:1 and 4:5 targets, 2880 for
// douyin916).
int decodeSize(const std::set<PublishTarget> &targets);

// The maximum number of sources in work at once.
inline constexpr int maximumWorkers = 4;

// The name of a run's worker pool, which its threads carry.
inline constexpr const char *poolName = "Sorvani.PublishPipeline";

// What a run asks of the engine and of the rest of the program; tests replace them.
struct RunServices {
    // PublishEngine::load and PublishEngine::render by default.
    std::function<QImage(const QString &path, int maxPixelSize)> load;
    std::function<QImage(const QImage &picture, const PublishSpec &spec, const PublishSettings &settings,
        const QList<PublishFaceBox> &faces)>
        render;
    // The clock "{date}" is read from, once per run; the local time by default.
    std::function<QDateTime()> now;
    // Read before each source is handed out; true ends the run once the sources in work are done.
    std::function<bool()> stopRequested;
    // Temporary files whose status last changed before this are leftovers of ended runs: by default
    // the start of this program (model/TemporaryFiles.h).
    timespec leftoversBefore = TemporaryFiles::runStart();
};

// Runs the batch and blocks until every output is written or has failed. No chosen target: the single
// failure "没有选择平台", nothing created, `progress` never called. An output folder that can't be made or
// opened: likewise the single failure "写入失败：<its path>：<why>" (why in model/SystemError.h's words:
// "没有访问权限", "位置为只读", "磁盘空间不足" …), nothing read or written. Otherwise each target's folder
// is made, at most min(sources, 4) sources are decoded and rendered at once (each decoded once, at
// `decodeSize`, for all its targets), and `progress(done, total)` is called from the worker threads after
// each output (or each unreadable source, whose one failure is the load's error, which names the file),
// possibly out of order; exactly one call carries done = total (unless the run was stopped). A logo
// watermark whose file can't be read leaves every output without a watermark, which the summary's notes
// say once: "未加水印：无法读取水印图片 <name>".
//
// Thread contract: call off the main thread; the run's state is its own and behind one mutex; the
// services are called from the worker threads, several at once.
PublishSummary run(const QList<PublishSource> &sources, const PublishSettings &settings,
    const QString &projectName, const QUrl &outputRoot,
    const std::function<void(int done, int total)> &progress, const RunServices &services = {});

} // namespace PublishPipeline
