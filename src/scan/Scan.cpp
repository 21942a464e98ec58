#include "scan/Scan.h"

#include "model/CullError.h"
#include "model/SystemError.h"
#include "scan/Read.h"
#include "scan/ScanReading.h"
#include "scan/ScanSettings.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <system_error>

namespace Intake {

namespace {

const QString sourceUnavailable = QStringLiteral("暂时无法访问源文件夹。可重新挂载硬盘或 NAS 后再试。");
const QString nothingToImport = QStringLiteral("这个文件夹里没有可导入的照片。请确认文件类型和子目录设置。");
const QString sourceDisconnected = QStringLiteral("扫描中断，源文件夹已断开。重新挂载后可继续。");
const QString noReadablePhoto = QStringLiteral("没有读到可用底片。请检查原片是否能打开，再重新导入。");
const QString comparingFrames = QStringLiteral("正在比较相似画面");
const QString suggestingPeople = QStringLiteral("正在整理人脸相似建议");

// A checkpoint is due after this many commits or this many seconds since the last save.
constexpr int checkpointCommits = 48;
constexpr double checkpointSeconds = 15;
// Committed photos are handed out one at a time while the job holds at most this many records...
constexpr int singlePreviews = 3;
// ... and later in batches of this size.
constexpr int previewBatch = 12;

bool folderExists(const QString &folder)
{
    const QFileInfo info(folder);
    return info.exists() && info.isDir();
}

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// One scan in progress: the job and the bookkeeping of the commit rule.
class ScanRun {
public:
    ScanRun(WeddingJob &job, const ScanEnvironment &environment, const ScanProgress &progress,
        const ScanPreviews &previews)
        : m_job(job)
        , m_environment(environment)
        , m_progress(progress)
        , m_previews(previews)
        , m_root(job.root.toLocalFile())
    {
    }

    const QString &root() const { return m_root; }
    int sinceSave() const { return m_sinceSave; }

    void save()
    {
        m_environment.services.importProjects({ m_job }, std::nullopt);
        m_sinceSave = 0;
        m_lastSave = now();
    }

    // Saves what was committed since the last save, when a failure ends the scan; a save that fails
    // again leaves the first failure to be reported.
    void saveAfterFailure()
    {
        if (m_sinceSave == 0)
            return;
        try {
            save();
        } catch (...) {
        }
    }

    void startClock() { m_lastSave = now(); }

    void report(int done, const QString &current) const
    {
        if (m_progress)
            m_progress(done, int(m_job.inputs.size()), current);
    }

    // The commit rule, for the record of the input at index photos.size().
    void commit(Photo &&record, bool reportProgress)
    {
        if (reportProgress)
            report(int(m_job.photos.size()), record.path);
        if (record.error && !reachable()) {
            save();
            throw CullError(sourceDisconnected);
        }
        m_job.photos.append(std::move(record));
        ++m_sinceSave;
        const Photo &committed = m_job.photos.back();
        if (m_previews && !committed.error && !committed.preview.isEmpty()) {
            m_pendingPreviews.append(committed);
            if (m_pendingPreviews.size() >= previewBatch || m_job.photos.size() <= singlePreviews)
                passPreviews();
        }
        if (m_sinceSave >= checkpointCommits || now() - m_lastSave >= checkpointSeconds)
            save();
    }

    void passPreviews()
    {
        if (m_previews && !m_pendingPreviews.isEmpty())
            m_previews(m_pendingPreviews);
        m_pendingPreviews.clear();
    }

private:
    bool reachable() const
    {
        return m_environment.reachable ? m_environment.reachable(m_root) : folderExists(m_root);
    }
    double now() const { return m_environment.clock ? m_environment.clock() : steadySeconds(); }

    WeddingJob &m_job;
    const ScanEnvironment &m_environment;
    const ScanProgress &m_progress;
    const ScanPreviews &m_previews;
    const QString m_root;
    int m_sinceSave = 0;
    double m_lastSave = 0;
    QList<Photo> m_pendingPreviews;
};

void createPreviewFolder(const QString &folder)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), error);
    if (error)
        throw CullError(systemErrorSentence(folder, error));
}

// Grouping, people groups, proposal, on the job the run saves. Reached with every input committed.
void finish(WeddingJob &job, ScanRun &run, const ScanSettings &settings, const ScanEnvironment &environment,
    const std::function<bool()> &cancelled)
{
    const bool readable = std::any_of(
        job.photos.cbegin(), job.photos.cend(), [](const Photo &photo) { return !photo.error; });
    if (!readable) {
        job.inputs.clear();
        job.photos.clear();
        run.save();
        throw CullError(noReadablePhoto);
    }
    const int n = int(job.inputs.size());
    run.report(n, comparingFrames);
    job.groups = environment.services.group(job.photos, settings.type);
    if (settings.type == ShootingType::portrait && !cancelled()) {
        run.report(n, suggestingPeople);
        job.peopleGroups = environment.services.suggest(job, cancelled);
    }
    if (cancelled()) {
        run.save();
        return;
    }
    job.plan = environment.services.propose(job);
    job.finished = true;
    run.save();
}

// Runs `prepare` on a thread of its own; without a thread to spare, the reads load what they need.
std::future<void> prepareInBackground(const std::function<void()> &prepare)
{
    if (!prepare)
        return {};
    try {
        return std::async(std::launch::async, prepare);
    } catch (const std::system_error &) {
        return {};
    }
}

} // namespace

WeddingJob scan(WeddingJob job, const ScanEnvironment &environment, const ScanProgress &progress,
    const std::function<bool()> &cancelled, const ScanPreviews &previews)
{
    ScanRun run(job, environment, progress, previews);

    // 1. Source check: nothing is saved when the folder is gone.
    if (job.root.isEmpty() || !job.root.isLocalFile() || !QFileInfo(run.root()).isDir())
        throw CullError(sourceUnavailable);

    // The models load meanwhile, so that the first photo waits only for what it still needs. The
    // future's end waits for them on every way out.
    const std::future<void> preparing = prepareInBackground(environment.prepare);

    // 2. The work list, listed once.
    if (job.inputs.isEmpty()) {
        job.inputs = environment.services.enumerate(job.root, job.recursive);
        if (job.inputs.isEmpty())
            throw CullError(nothingToImport);
        run.save();
    }

    const ScanSettings settings = scanSettings(job);
    // 3. Previews folder, with missing parents.
    createPreviewFolder(settings.previewFolder);

    const int count = int(job.inputs.size());
    if (job.photos.size() < count) {
        run.startClock();
        const auto readAt = [&, inputs = job.inputs](int index) {
            // The worker's boundary: a read that throws after all (no memory, a library's exception)
            // gives an unreadable record instead of ending the program.
            try {
                return environment.read(
                    inputs[index], run.root(), settings.previewFolder, index, settings.type, settings.refine);
            } catch (...) {
                return unreadablePhoto(inputs[index]);
            }
        };

        // 6. The first photo, read on this thread so that its preview shows at once.
        if (job.photos.isEmpty()) {
            if (cancelled()) {
                run.save();
                return job;
            }
            run.report(0, job.inputs.front().path);
            run.commit(readAt(0), false);
        }

        // 7. Everything else in parallel, committed in input order.
        if (job.photos.size() < count) {
            const ScanReadingPlan plan { int(job.photos.size()), count, settings.workers,
                settings.readWindow };
            ScanReadingEnd end;
            try {
                end = readInOrder(
                    plan, readAt, cancelled, [&](Photo &&record) { run.commit(std::move(record), true); });
            } catch (...) {
                run.saveAfterFailure();
                throw;
            }
            if (end == ScanReadingEnd::cancelled) {
                if (run.sinceSave() > 0)
                    run.save();
                return job;
            }
        }
        run.passPreviews();
        if (run.sinceSave() > 0)
            run.save();
    }

    // 9. The final stage.
    finish(job, run, settings, environment, cancelled);
    return job;
}

} // namespace Intake
