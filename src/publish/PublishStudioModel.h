#pragma once

#include "publish/PublishPipeline.h"
#include "publish/PublishSettings.h"
#include "publish/PublishTarget.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

// The state of one Publish Studio window: the pictures of the coming run, which of them and which target
// the live preview shows and its rendered image, the photographer's settings, the output folder and the
// project name, and the progress and outcome of a run. It performs the window's operations (adding and
// removing sources, storing the settings, refreshing the preview, starting a run) and draws nothing.
//
// Each published property is a Q_PROPERTY with its own change signal, emitted on a real change only. The
// settings and the output folder are kept in the user's settings store under "publishStudio.settings.v1"
// (the settings' JSON) and "publishStudio.output.v1" (the folder's path); nothing else is stored.
//
// The preview: `refreshPreview` waits 80 ms on the main thread (a newer refresh restarts the wait, so a
// burst of changes decodes once), then decodes the active source at 1080 and renders it at the preview
// size on the studio's low-priority preview thread (publish/PublishWork.h); a result reaches the model
// only if no refresh came after its own. A run: `start` hands copies of the sources, the settings, the
// name and the folder to the pipeline on a thread of its own; progress and the outcome come back as
// queued calls, dropped once the model is gone. A run cannot be cancelled and outlives the model (every
// file is written). Neither a preview nor a run is waited for: the model goes at once, and quitting the
// application stops handing out a run's sources and ends the program without waiting (PublishWork).
//
// Thread contract: main thread; the engine services are called from background threads.
class PublishStudioModel : public QObject {
    Q_OBJECT

    Q_PROPERTY(QList<PublishSource> sources READ sources NOTIFY sourcesChanged)
    Q_PROPERTY(std::optional<QString> selectedSourceID READ selectedSourceID WRITE setSelectedSourceID NOTIFY
            selectedSourceIDChanged)
    Q_PROPERTY(std::optional<PublishTarget> previewTarget READ previewTarget WRITE setPreviewTarget NOTIFY
            previewTargetChanged)
    Q_PROPERTY(QImage previewImage READ previewImage NOTIFY previewImageChanged)
    Q_PROPERTY(PublishSettings settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(QUrl outputRoot READ outputRoot WRITE setOutputRoot NOTIFY outputRootChanged)
    Q_PROPERTY(QString projectName READ projectName WRITE setProjectName NOTIFY projectNameChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(int done READ done NOTIFY doneChanged)
    Q_PROPERTY(int total READ total NOTIFY totalChanged)
    Q_PROPERTY(std::optional<PublishSummary> summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(std::optional<QString> message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool dragging READ dragging WRITE setDragging NOTIFY draggingChanged)

public:
    static constexpr int previewDelayMs = 80;
    static constexpr int previewDecodeSize = 1080; // the long side a preview decodes at
    static constexpr int previewLongSide = 540; // the most a preview's long side has
    static constexpr int previewShortestSide = 60;

    // Restores the stored settings and output folder (stored values that can't be read are ignored);
    // nothing else. `engine` replaces the engine's decode and render for the preview and the runs (tests
    // count or hold them); its stop flag is the model's own.
    explicit PublishStudioModel(PublishPipeline::RunServices engine = {}, QObject *parent = nullptr);
    // Drops a pending preview; one being drawn and a run go on without the model, which waits for neither.
    ~PublishStudioModel() override;

    // The pictures of this run, ordered by path in the file manager's order.
    const QList<PublishSource> &sources() const { return m_sources; }
    // The path of the source the photographer picked for the preview.
    const std::optional<QString> &selectedSourceID() const { return m_selectedSourceID; }
    void setSelectedSourceID(const std::optional<QString> &path);
    // The target the photographer picked for the preview.
    const std::optional<PublishTarget> &previewTarget() const { return m_previewTarget; }
    void setPreviewTarget(const std::optional<PublishTarget> &target);
    // The last preview rendered for the active source and target; null for none.
    const QImage &previewImage() const { return m_previewImage; }
    const PublishSettings &settings() const { return m_settings; }
    void setSettings(const PublishSettings &settings);
    // Where run outputs go: a local folder.
    const QUrl &outputRoot() const { return m_outputRoot; }
    void setOutputRoot(const QUrl &folder);
    // The project name of the next run; empty at first.
    const QString &projectName() const { return m_projectName; }
    void setProjectName(const QString &name);
    bool running() const { return m_running; }
    // Outputs finished (written or failed) in the current run, and outputs planned.
    int done() const { return m_done; }
    int total() const { return m_total; }
    // The outcome of the last run, and its closing line.
    const std::optional<PublishSummary> &summary() const { return m_summary; }
    const std::optional<QString> &message() const { return m_message; }
    // A drag with files is over one of the window's drop areas.
    bool dragging() const { return m_dragging; }
    void setDragging(bool dragging);

    // Derived values, computed on each call.
    // Sources and targets are chosen and no run is under way.
    bool canStart() const;
    // Sources times chosen targets.
    int outputCount() const;
    // The selected source, else the first one; none without sources.
    std::optional<PublishSource> activePreviewSource() const;
    // The preview target when it is chosen, else the first chosen target in the targets' order; none
    // without a chosen target.
    std::optional<PublishTarget> activePreviewTarget() const;

    // Stores the settings (unless they can't be encoded) and, in any case, the output folder's path.
    void persist();
    // Cancels the pending preview and starts a new one (or clears the image without an active source or
    // target).
    void refreshPreview();
    // Merges sources into the list by path (the incoming list's own repeats dropped too), sorts it, selects
    // the first source when none is, withdraws the last run's summary (its message stays), names the
    // project after the sources' common folder when it has no name, and refreshes the preview.
    void addSources(const QList<PublishSource> &incoming);
    // Chosen or dropped files and folders, in order (`sourcesOf`); then `addSources`.
    void add(const QList<QUrl> &urls);
    // The sources of chosen or dropped files and folders, in order: a folder gives its pictures
    // (`collect`), a regular file (not a link) with a supported extension itself, and so does an entry of
    // such an extension whose name on disk is not valid UTF-8 (its run says so); anything else nothing.
    static QList<PublishSource> sourcesOf(const QList<QUrl> &urls);
    // Removes every source with that path; a selected one passes the selection to the first source left.
    void remove(const PublishSource &source);
    // Empties the list and forgets the preview and the last run (progress included).
    void clear();
    // Begins a run when `canStart`; otherwise nothing.
    void start();

    // The preview's pixel size for a target: the output size scaled to a long side of at most 540, each
    // side at least 60 (1242 × 1656 gives 405 × 540).
    static QSize previewSize(PublishTarget target);
    // The closing line of a run: "完成 6 张 · 1 个失败", or "完成 8 张 · 12.4 MB" without a failure.
    static QString closingLine(const PublishSummary &summary);
    // The output folder when none is stored: the desktop, else the home folder, and "发布" in it.
    static QUrl defaultOutputRoot();

signals:
    void sourcesChanged();
    void selectedSourceIDChanged();
    void previewTargetChanged();
    void previewImageChanged();
    void settingsChanged();
    void outputRootChanged();
    void projectNameChanged();
    void runningChanged();
    void doneChanged();
    void totalChanged();
    void summaryChanged();
    void messageChanged();
    void draggingChanged();

private:
    friend class PublishStudioModelTest; // sends progress reports in an order no run can be made to keep

    template <class T, class V> void assign(T &member, V &&value, void (PublishStudioModel::*changed)())
    {
        if (member == value)
            return;
        member = std::forward<V>(value);
        emit(this->*changed)();
    }
    std::optional<QString> commonFolderName() const;
    void renderPreview();
    void showPreview(quint64 generation, const QImage &image);
    void setPreviewImage(const QImage &image);
    void report(quint64 run, int done, int total);
    void finish(quint64 run, const PublishSummary &summary);

    PublishPipeline::RunServices m_engine;
    QList<PublishSource> m_sources;
    std::optional<QString> m_selectedSourceID;
    std::optional<PublishTarget> m_previewTarget;
    QImage m_previewImage;
    PublishSettings m_settings;
    QUrl m_outputRoot;
    QString m_projectName;
    bool m_running = false;
    int m_done = 0;
    int m_total = 0;
    std::optional<PublishSummary> m_summary;
    std::optional<QString> m_message;
    bool m_dragging = false;

    // The preview: the wait before a render, what it renders, and the number of the newest refresh,
    // which a render reads to learn that it was superseded.
    struct PreviewRequest {
        PublishSource source;
        QSize size;
        PublishSettings settings;
    };
    QTimer m_previewDelay;
    std::optional<PreviewRequest> m_pendingPreview;
    std::shared_ptr<std::atomic<quint64>> m_previewGeneration = std::make_shared<std::atomic<quint64>>(0);

    quint64 m_run = 0; // the number of the newest run, which its reports carry
};
