/*
 * Keeps the state behind the publish window and moves work between the main thread and the
 * background. Setters only store a value and signal its change; a new preview or a save happens
 * when refreshPreview or persist is called. A preview passes from refreshPreview through a timer
 * to renderPreview, is drawn on the preview thread and comes back queued to showPreview, with a
 * shared generation counter weeding out stale ones. A run goes from start to a background job,
 * which queues report and finish back, matched by run number. Background jobs work on copies and
 * touch the model only in calls queued to the main thread.
 */
#include "publish/PublishStudioModel.h"

#include "model/ByteCountText.h"
#include "model/CullError.h"
#include "model/FileNameEncoding.h"
#include "model/FilePath.h"
#include "model/NaturalOrder.h"
#include "model/UserSettings.h"
#include "publish/PublishEngine.h"
#include "publish/PublishWork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <functional>

#include <sys/stat.h>

namespace {

const QString settingsKey = QStringLiteral("publishStudio.settings.v1");
const QString outputKey = QStringLiteral("publishStudio.output.v1");

// Runs `call` on the main thread with the model, unless the model is gone by then. The call is queued on
// the application object, which outlives every model.
void post(const QPointer<PublishStudioModel> &model, std::function<void(PublishStudioModel &)> call)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [model, call = std::move(call)] {
            // Tested here and not on the posting thread: the model lives and dies on the main
            // thread, so it can't go between this test and the call.
            if (model)
                call(*model);
        },
        Qt::QueuedConnection);
}

// The engine's decode and render unless the caller gave its own.
PublishPipeline::RunServices withEngineDefaults(PublishPipeline::RunServices services)
{
    // Each function is filled in on its own, so a caller may replace just one. Calling one left
    // empty would throw std::bad_function_call.
    if (!services.load)
        services.load = &PublishEngine::load;
    if (!services.render)
        services.render = &PublishEngine::render;
    return services;
}

} // namespace

PublishStudioModel::PublishStudioModel(PublishPipeline::RunServices engine, QObject *parent)
    : QObject(parent)
    , m_engine(withEngineDefaults(std::move(engine)))
{
    const QSettings store(userSettingsFile(), QSettings::IniFormat);
    // A stored path is taken as it stands; an empty one names no folder.
    const QString storedFolder = store.value(outputKey).toString();
    m_outputRoot = storedFolder.isEmpty() ? defaultOutputRoot() : QUrl::fromLocalFile(storedFolder);
    // Unreadable settings leave m_settings at its defaults. The members are set directly, as
    // nothing can be connected to the change signals yet.
    if (store.contains(settingsKey)) {
        if (const std::optional<PublishSettings> stored
            = publishSettingsFromJson(store.value(settingsKey).toByteArray()))
            m_settings = *stored;
    }

    m_previewDelay.setSingleShot(true);
    m_previewDelay.setInterval(previewDelayMs);
    connect(&m_previewDelay, &QTimer::timeout, this, &PublishStudioModel::renderPreview);
}

PublishStudioModel::~PublishStudioModel()
{
    // A preview job holds its own share of the counter, so it can still read it after the model is
    // gone, find its number outdated and stop at its next check.
    ++*m_previewGeneration;
}

// The path isn't checked against the list. One that names no listed source stays stored, and
// activePreviewSource falls back to the first source.
void PublishStudioModel::setSelectedSourceID(const std::optional<QString> &path)
{
    assign(m_selectedSourceID, path, &PublishStudioModel::selectedSourceIDChanged);
}

void PublishStudioModel::setPreviewTarget(const std::optional<PublishTarget> &target)
{
    assign(m_previewTarget, target, &PublishStudioModel::previewTargetChanged);
}

void PublishStudioModel::setSettings(const PublishSettings &settings)
{
    assign(m_settings, settings, &PublishStudioModel::settingsChanged);
}

void PublishStudioModel::setOutputRoot(const QUrl &folder)
{
    assign(m_outputRoot, folder, &PublishStudioModel::outputRootChanged);
}

void PublishStudioModel::setProjectName(const QString &name)
{
    assign(m_projectName, name, &PublishStudioModel::projectNameChanged);
}

void PublishStudioModel::setDragging(bool dragging)
{
    assign(m_dragging, dragging, &PublishStudioModel::draggingChanged);
}

bool PublishStudioModel::canStart() const
{
    return !m_sources.isEmpty() && !m_settings.targets.empty() && !m_running;
}

int PublishStudioModel::outputCount() const
{
    // For example, 3 sources and 2 chosen targets give 6 outputs. The product is formed as
    // qsizetype and narrowed to int last.
    return int(m_sources.size() * qsizetype(m_settings.targets.size()));
}

std::optional<PublishSource> PublishStudioModel::activePreviewSource() const
{
    if (m_sources.isEmpty())
        return std::nullopt;
    if (m_selectedSourceID) {
        for (const PublishSource &source : m_sources) {
            if (source.path == *m_selectedSourceID)
                return source;
        }
    }
    return m_sources.first();
}

std::optional<PublishTarget> PublishStudioModel::activePreviewTarget() const
{
    // A picked target that is no longer among the chosen ones is passed over but not forgotten: it
    // counts again once it is chosen again.
    if (m_previewTarget && m_settings.targets.count(*m_previewTarget))
        return m_previewTarget;
    // The set is ordered as the targets are declared.
    if (m_settings.targets.empty())
        return std::nullopt;
    return *m_settings.targets.begin();
}

void PublishStudioModel::persist()
{
    QSettings store(userSettingsFile(), QSettings::IniFormat);
    try {
        store.setValue(settingsKey, publishSettingsJson(m_settings));
    } catch (const CullError &) {
        // Settings that can't be encoded (a number that is no number) are not stored; the folder still is.
    }
    // A URL that isn't a local file gives an empty path here, which the constructor reads as no
    // stored folder.
    store.setValue(outputKey, m_outputRoot.toLocalFile());
}

QSize PublishStudioModel::previewSize(PublishTarget target)
{
    const PublishSpec spec = PublishTargets::spec(target);
    // The cap of 1.0 keeps small outputs from being enlarged. A 1080 × 1920 output scales by 540 /
    // 1920 = 0.28125, so its width of 303.75 rounds to 304 and its height is 540. Where the
    // minimum side applies, the proportions of the output are no longer kept.
    const double scale = std::min(double(previewLongSide) / std::max(spec.width, spec.height), 1.0);
    // std::round takes halves away from zero.
    return { std::max(previewShortestSide, int(std::round(spec.width * scale))),
        std::max(previewShortestSide, int(std::round(spec.height * scale))) };
}

void PublishStudioModel::refreshPreview()
{
    // Counted up before the early return below, so that a render still under way can't bring back
    // an image after the preview was cleared.
    ++*m_previewGeneration;
    m_previewDelay.stop();
    m_pendingPreview.reset();
    const std::optional<PublishSource> source = activePreviewSource();
    const std::optional<PublishTarget> target = activePreviewTarget();
    if (!source || !target) {
        setPreviewImage(QImage());
        return;
    }
    // The request holds copies, so a setting changed during the wait is not drawn until
    // refreshPreview is called again. Starting the timer afresh makes the wait count from the
    // newest refresh.
    m_pendingPreview = PreviewRequest { *source, previewSize(*target), m_settings };
    m_previewDelay.start();
}

void PublishStudioModel::renderPreview()
{
    if (!m_pendingPreview)
        return;
    // Taking the request out of the member means it is rendered once. The number read next belongs
    // to it, because refreshPreview replaces the request and raises the number together on this
    // thread.
    const PreviewRequest request = *std::exchange(m_pendingPreview, std::nullopt);
    const quint64 generation = *m_previewGeneration;
    // One preview at a time: a newer render waits at most for the decode of an older one, which then
    // stops.
    PublishWork::startPreview([request, generation, current = m_previewGeneration, engine = m_engine,
                                  model = QPointer<PublishStudioModel>(this)] {
        const auto superseded = [&] { return current->load() != generation; };
        // A job that waited behind an older one may be outdated before it begins; this spares its
        // decode, and the check after the load spares its render.
        if (superseded())
            return;
        QImage image;
        try {
            const QImage picture = engine.load(request.source.path, previewDecodeSize);
            if (superseded())
                return;
            // The preview size stands in for the output size. Watermark measures are fractions of
            // the width, so they shrink along with the picture.
            image = engine.render(picture, PublishSpec { request.size.width(), request.size.height() },
                request.settings, request.source.faces);
        } catch (...) {
            // A picture that can't be decoded or drawn shows no preview; nothing is said.
            image = QImage();
        }
        if (superseded())
            return;
        post(model, [generation, image](PublishStudioModel &shown) { shown.showPreview(generation, image); });
    });
}

void PublishStudioModel::showPreview(quint64 generation, const QImage &image)
{
    // The last check, on the thread that raises the number: a refresh made while this call was
    // queued drops the image.
    if (generation == *m_previewGeneration)
        setPreviewImage(image);
}

// Null images all have the cache key 0, so clearing an empty preview signals nothing. An image
// rendered anew has a new key and signals even when its pixels are the same.
void PublishStudioModel::setPreviewImage(const QImage &image)
{
    // Bitmaps are told apart by identity: comparing their pixels would cost more than drawing them.
    if (image.cacheKey() == m_previewImage.cacheKey())
        return;
    m_previewImage = image;
    emit previewImageChanged();
}

std::optional<QString> PublishStudioModel::commonFolderName() const
{
    if (m_sources.isEmpty())
        return std::nullopt;
    // Only the direct parent folder counts: /a/x.jpg and /a/b/y.jpg have no common folder, though
    // both lie under /a.
    const QString folder = FilePath::folder(m_sources.first().path);
    for (const PublishSource &source : m_sources) {
        if (FilePath::folder(source.path) != folder)
            return std::nullopt;
    }
    const QString name = FilePath::lastComponent(folder);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

void PublishStudioModel::addSources(const QList<PublishSource> &incoming)
{
    // Built aside and assigned once, so that listeners get a single signal and see the list
    // already sorted.
    QList<PublishSource> merged = m_sources;
    QSet<QString> listed;
    for (const PublishSource &source : m_sources)
        listed.insert(source.path);
    for (const PublishSource &source : incoming) {
        // The entry already listed wins: an incoming one with the same path is dropped together
        // with its face boxes.
        if (listed.contains(source.path))
            continue;
        listed.insert(source.path);
        merged.append(source);
    }
    // Being stable, the sort keeps paths that naturalLess ranks as equal in the order they were
    // added.
    std::stable_sort(merged.begin(), merged.end(),
        [](const PublishSource &a, const PublishSource &b) { return naturalLess(a.path, b.path); });
    assign(m_sources, std::move(merged), &PublishStudioModel::sourcesChanged);
    if (!m_selectedSourceID && !m_sources.isEmpty())
        setSelectedSourceID(m_sources.first().path);
    assign(m_summary, std::nullopt, &PublishStudioModel::summaryChanged);
    // Only an empty name is filled in, so a name that was typed or derived earlier survives
    // further additions.
    if (m_projectName.isEmpty()) {
        if (const std::optional<QString> name = commonFolderName())
            setProjectName(*name);
    }
    refreshPreview();
}

void PublishStudioModel::add(const QList<QUrl> &urls)
{
    addSources(sourcesOf(urls));
}

QList<PublishSource> PublishStudioModel::sourcesOf(const QList<QUrl> &urls)
{
    QList<PublishSource> incoming;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // isDir looks through a symbolic link, unlike the lstat below, so a link to a folder goes
        // to collect and not to the file checks.
        if (QFileInfo(path).isDir()) {
            incoming += PublishPipeline::collect(url);
            continue;
        }
        if (!PublishPipeline::supportedExtensions().contains(FilePath::extension(path).toLower()))
            continue;
        // As a folder's pictures are: a link, a FIFO or a device is no picture (a FIFO would block
        // whoever opened it to read). A file whose name on disk is not valid UTF-8 can't be found by its
        // text; it is taken as a folder's listing takes it, and the run says why it can't be read.
        struct stat status;
        if ((::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode))
            || FileNameEncoding::undecodable(path))
            incoming.append(PublishSource { path, {} });
    }
    return incoming;
}

void PublishStudioModel::remove(const PublishSource &source)
{
    // Copied first: `source` may be an element of a list that the change signal rebuilds (a view's row).
    const QString path = source.path;
    QList<PublishSource> kept = m_sources;
    kept.removeIf([&](const PublishSource &listed) { return listed.path == path; });
    assign(m_sources, std::move(kept), &PublishStudioModel::sourcesChanged);
    // Done after the list has changed, so a listener to the selection finds the new path in it.
    // With nothing selected the comparison is false and the selection stays empty.
    if (m_selectedSourceID == path) {
        setSelectedSourceID(
            m_sources.isEmpty() ? std::nullopt : std::optional<QString>(m_sources.first().path));
    }
    refreshPreview();
}

void PublishStudioModel::clear()
{
    assign(m_sources, QList<PublishSource>(), &PublishStudioModel::sourcesChanged);
    setSelectedSourceID(std::nullopt);
    setPreviewImage(QImage());
    assign(m_summary, std::nullopt, &PublishStudioModel::summaryChanged);
    assign(m_message, std::nullopt, &PublishStudioModel::messageChanged);
    assign(m_done, 0, &PublishStudioModel::doneChanged);
    assign(m_total, 0, &PublishStudioModel::totalChanged);
    // Makes a render under way outdated, as refreshPreview would. The run number is left alone, so
    // a run under way still reports its progress and outcome here.
    ++*m_previewGeneration;
    m_previewDelay.stop();
    m_pendingPreview.reset();
}

QString PublishStudioModel::closingLine(const PublishSummary &summary)
{
    const QString written = QStringLiteral("完成 %1 张 · ").arg(summary.results.size());
    if (!summary.failures.isEmpty())
        return written + QStringLiteral("%1 个失败").arg(summary.failures.size());
    // The sizes are added up only for a run without failures. An output whose size couldn't be
    // read adds 0.
    qint64 bytes = 0;
    for (const PublishResult &result : summary.results)
        bytes += result.bytes;
    return written + byteCountText(bytes);
}

QUrl PublishStudioModel::defaultOutputRoot()
{
    const QStringList desktops = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation);
    const QString base = desktops.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
                                            : desktops.first();
    return QUrl::fromLocalFile(QDir(base).filePath(QStringLiteral("发布")));
}

void PublishStudioModel::start()
{
    if (!canStart())
        return;
    const quint64 run = ++m_run;
    // Set before the other members because each assign signals at once: a listener that calls
    // start again is turned away by canStart.
    assign(m_running, true, &PublishStudioModel::runningChanged);
    assign(m_summary, std::nullopt, &PublishStudioModel::summaryChanged);
    assign(m_message, std::nullopt, &PublishStudioModel::messageChanged);
    assign(m_done, 0, &PublishStudioModel::doneChanged);
    assign(m_total, outputCount(), &PublishStudioModel::totalChanged);

    // Only the run gets the trimmed or derived name; m_projectName stays as it was entered.
    QString name = m_projectName.trimmed();
    if (name.isEmpty())
        name = commonFolderName().value_or(QStringLiteral("发布"));

    // Quitting hands out no further source and ends the program without waiting for the run
    // (PublishWork); the model may be long gone by then.
    auto stop = std::make_shared<std::atomic_bool>(false);
    // The application is the context object, so the hook outlives the model. The direct connection
    // sets the flag during the signal itself, without relying on an event loop that is about to
    // end.
    const QMetaObject::Connection quitHook = connect(
        QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
        [stop] { *stop = true; }, Qt::DirectConnection);
    // A copy, so the flag belongs to this run alone and m_engine stays unchanged for previews and
    // later runs.
    PublishPipeline::RunServices services = m_engine;
    services.stopRequested = [stop] { return stop->load(); };

    const QPointer<PublishStudioModel> model(this);
    PublishWork::startRun([sources = m_sources, settings = m_settings, name, folder = m_outputRoot, services,
                              quitHook, model, run] {
        const PublishSummary summary = PublishPipeline::run(
            sources, settings, name, folder,
            [model, run](int done, int total) {
                // Called on the pipeline's worker threads, so the numbers are only passed on here
                // and the members change on the main thread.
                post(
                    model, [run, done, total](PublishStudioModel &shown) { shown.report(run, done, total); });
            },
            services);
        // Not sent through post, which does nothing once the model is gone: the quit hook must be
        // disconnected either way, or it would stay on the application with its flag.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [quitHook, model, run, summary] {
                QObject::disconnect(quitHook);
                if (model)
                    model->finish(run, summary);
            },
            Qt::QueuedConnection);
    });
}

// If 5 arrives before 4, the count stays at 5. A report that carries an earlier run's number is
// dropped.
void PublishStudioModel::report(quint64 run, int done, int total)
{
    if (run != m_run)
        return;
    // Reports come from several workers and may arrive out of order: the count never goes back.
    assign(m_done, std::max(m_done, done), &PublishStudioModel::doneChanged);
    assign(m_total, total, &PublishStudioModel::totalChanged);
}

// Queued after the pipeline has returned, and so behind the progress reports, which go to the same
// receiver and are delivered in order.
void PublishStudioModel::finish(quint64 run, const PublishSummary &summary)
{
    if (run != m_run)
        return;
    // At this signal the summary and the message don't hold the outcome yet; a listener that needs
    // it should wait for their own signals.
    assign(m_running, false, &PublishStudioModel::runningChanged);
    assign(m_summary, summary, &PublishStudioModel::summaryChanged);
    assign(m_message, closingLine(summary), &PublishStudioModel::messageChanged);
}
