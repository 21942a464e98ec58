#include "publish/PublishPipeline.h"

#include "imaging/WorkerPriority.h"
#include "model/FilePath.h"
#include "publish/PublishEngine.h"
#include "publish/PublishError.h"
#include "publish/PublishFolder.h"
#include "publish/PublishOutput.h"

#include <QDir>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <mutex>
#include <utility>

namespace PublishPipeline {

namespace {

// What the workers of one run share, behind its one mutex.
struct RunState {
    std::mutex mutex;
    int done = 0;
    QSet<QString> reserved; // paths handed out in this run
    QList<std::pair<int, PublishResult>> results; // with their keys
    QList<std::pair<int, QString>> failures;

    // The first free name for `name` in `folder`: the name itself, else "-2", "-3" … before ".jpg";
    // free means nothing there on disk and not handed out before in this run.
    QString reserve(const PublishFolder &folder, const QString &name)
    {
        const std::lock_guard lock(mutex);
        const QString stem = name.chopped(4); // ".jpg"
        QString candidate = name;
        for (int n = 2; reserved.contains(folder.path() + u'/' + candidate) || folder.contains(candidate);
             ++n)
            candidate = stem + u'-' + QString::number(n) + QStringLiteral(".jpg");
        reserved.insert(folder.path() + u'/' + candidate);
        return candidate;
    }

    int succeed(int key, PublishResult result)
    {
        const std::lock_guard lock(mutex);
        results.append({ key, std::move(result) });
        return ++done;
    }

    int fail(int key, const QString &line, int outputs)
    {
        const std::lock_guard lock(mutex);
        failures.append({ key, line });
        return done += outputs;
    }
};

// Everything one run hands its workers, fixed before the first source.
struct Run {
    const PublishSettings &settings;
    const QString &projectName;
    const RunServices &services;
    const std::function<void(int, int)> &progress;
    QList<PublishTarget> targets;
    QList<PublishFolder> folders; // one per target, in the same order; none without an output folder
    QDate date;
    int total = 0;
    int decodeSize = 0;
    RunState state;
};

void report(Run &run, int done)
{
    if (run.progress)
        run.progress(done, run.total);
}

// One source onto every chosen target; `position` counts from 0.
void work(Run &run, const PublishSource &source, int position)
{
    const int targets = int(run.targets.size());
    const QString sourceName = FilePath::lastComponent(source.path);
    // The line of a source that can't be read is the load's error, which names the file.
    QImage picture;
    try {
        picture = run.services.load(source.path, run.decodeSize);
    } catch (const CullError &error) {
        report(run, run.state.fail(position * targets, error.message(), targets));
        return;
    } catch (const std::exception &) {
        // Out of memory, say: the source is unreadable here, and the batch goes on.
        report(run,
            run.state.fail(position * targets,
                PublishError::description(PublishError::Kind::unreadable, sourceName), targets));
        return;
    }
    for (int j = 0; j < targets; ++j) {
        const PublishTarget target = run.targets.at(j);
        const int key = position * targets + j;
        try {
            const QImage output
                = run.services.render(picture, PublishTargets::spec(target), run.settings, source.faces);
            const QString name
                = fileName(run.settings.naming, run.projectName, target, position + 1, source, run.date);
            if (run.folders.isEmpty())
                throw PublishError(PublishError::Kind::writeFailed, name);
            const PublishFolder &folder = run.folders.at(j);
            if (!folder.isOpen())
                throw folder.writeFailure(name);
            const QString written
                = PublishOutput::writeNew(PublishOutput::encodeJpeg(output, run.settings.quality),
                    folder.descriptor(), [&] { return run.state.reserve(folder, name); });
            report(run,
                run.state.succeed(key,
                    PublishResult { QUuid::createUuid(), sourceName, target,
                        QUrl::fromLocalFile(folder.path() + u'/' + written), folder.fileSize(written) }));
        } catch (const std::exception &error) {
            const auto *known = dynamic_cast<const CullError *>(&error);
            const QString reason = known
                ? known->message()
                : PublishError::description(PublishError::Kind::renderFailed, QStringLiteral("无法生成图像"));
            report(run,
                run.state.fail(key,
                    sourceName + QStringLiteral(" → ") + PublishTargets::title(target) + QStringLiteral("：")
                        + reason,
                    1));
        }
    }
}

template <class T> QList<T> inKeyOrder(QList<std::pair<int, T>> keyed)
{
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<T> values;
    values.reserve(keyed.size());
    for (auto &[key, value] : keyed)
        values.append(std::move(value));
    return values;
}

} // namespace

PublishSummary run(const QList<PublishSource> &sources, const PublishSettings &settings,
    const QString &projectName, const QUrl &outputRoot, const std::function<void(int, int)> &progress,
    const RunServices &services)
{
    QList<PublishTarget> targets;
    for (const PublishTarget target : allCases<PublishTarget>()) {
        if (settings.targets.count(target))
            targets.append(target);
    }
    if (targets.isEmpty())
        return PublishSummary { {}, { PublishError::description(PublishError::Kind::noTargets) }, {} };

    RunServices engine = services;
    if (!engine.load)
        engine.load = &PublishEngine::load;
    if (!engine.render)
        engine.render = &PublishEngine::render;
    if (!engine.now)
        engine.now = &QDateTime::currentDateTime;

    Run run { settings, projectName, engine, progress };
    run.targets = targets;
    run.date = engine.now().toLocalTime().date();
    run.total = int(sources.size() * targets.size());
    run.decodeSize = decodeSize(settings.targets);
    // No output folder (not a local one, or none at all): every write fails rather than land elsewhere.
    const QString root = outputRoot.isLocalFile() ? QDir::cleanPath(outputRoot.toLocalFile()) : QString();
    if (!root.isEmpty()) {
        // An output folder that can't be made or opened fails the run at once, in one line with its cause:
        // every output would fail for it alike.
        const PublishFolder opened = PublishFolder::root(root);
        if (!opened.isOpen())
            return PublishSummary { {}, { opened.writeFailure(root).message() }, {} };
        const PublishFolder project = opened.subfolder(sanitize(projectName));
        for (const PublishTarget target : targets) {
            run.folders.append(project.subfolder(PublishTargets::folder(target)));
            // What runs that were ended midway left there goes before anything new is written.
            run.folders.last().removeLeftovers(engine.leftoversBefore);
        }
    }

    QStringList notes;
    if (PublishEngine::logoUnreadable(settings.watermark, PublishTargets::spec(targets.first()).width))
        notes.append(QStringLiteral("未加水印：无法读取水印图片 ")
            + FilePath::lastComponent(*settings.watermark.imagePath));

    // The calling thread hands out the next source as soon as one of the (at most four) in work ends.
    const int workers = std::max(1, int(std::min<qsizetype>(sources.size(), maximumWorkers)));
    QSemaphore free(workers);
    QThreadPool pool;
    pool.setObjectName(QString::fromLatin1(poolName));
    pool.setMaxThreadCount(workers);
    for (int position = 0; position < sources.size(); ++position) {
        free.acquire();
        if (engine.stopRequested && engine.stopRequested()) {
            free.release();
            break;
        }
        pool.start([&run, &free, &source = sources.at(position), position] {
            WorkerPriority::joinBackgroundClass();
            work(run, source, position);
            free.release();
        });
    }
    pool.waitForDone();
    return PublishSummary { inKeyOrder(std::move(run.state.results)),
        inKeyOrder(std::move(run.state.failures)), notes };
}

} // namespace PublishPipeline
