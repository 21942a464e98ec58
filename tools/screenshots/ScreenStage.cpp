/*
 * Runs the program's window on a temporary data root, with scan, delivery and proposal services
 * that a state can hold in mid-work. Source folders and projects come first; window() then copies
 * the hold settings into the callbacks and builds the window once, so changing those settings
 * later has no effect on it. Held callbacks poll a shared ending flag, which the destructor raises
 * before it waits for the desk to go idle. The scanned project takes another path: it runs the
 * standard scan on fixture pictures.
 */
#include "ScreenStage.h"

#include "library/ProjectLibrary.h"
#include "model/UuidText.h"
#include "model/Workspace.h"
#include "pages/Pages.h"
#include "publish/PublishEngine.h"
#include "publish/PublishStudioModel.h"
#include "publish/PublishWork.h"
#include "publish/ui/PublishStudioSheet.h"
#include "scan/Scan.h"
#include "sheets/Sheets.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"
#include "workspace/StandardScan.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QThread>

#include <future>
#include <stdexcept>

namespace {

// The static lives until the process exits, so it outlasts the window of every stage that is given
// it.
FolderOpenDelegate &folders()
{
    static FolderOpenDelegate delegate;
    return delegate;
}

// A scan preview to look at: a soft two-colour gradient, different for each index.
QImage previewPicture(int index)
{
    QImage image(360, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 360, 240);
    // The remainder keeps hues within 0 to 359: index 10 gives 370, so 10, and for the second
    // colour 510, so 150. As 37 and 360 share no factor, hues repeat only after 360 indexes.
    fill.setColorAt(0, QColor::fromHsv((index * 37) % 360, 90, 200));
    fill.setColorAt(1, QColor::fromHsv((index * 37 + 140) % 360, 120, 90));
    painter.fillRect(image.rect(), fill);
    return image;
}

} // namespace

ScreenStage::ScreenStage()
{
    // m_dir is already constructed when this body runs. The variable belongs to the whole process,
    // so the stage made last decides its value.
    qputenv("LUMARETH_WORKSPACE", m_dir.filePath(QStringLiteral("data")).toUtf8());
}

ScreenStage::~ScreenStage()
{
    // Without a window there is no work to end. The flag goes up before the stop calls because
    // held proposals and publishing renders watch it alone and take no cancel callback.
    if (m_window) {
        *m_ending = true;
        m_window->mainView().desk().stopScan();
        m_window->mainView().desk().cancelExport();
        // The window must still exist while this wait processes events. As the last member
        // declared it is destroyed first, before the temporary folder is removed.
        waitUntil([this] { return !m_window->mainView().desk().busy(); });
    }
}

QString ScreenStage::sourceFolder(const QString &name, int count)
{
    const QString folder = m_dir.filePath(QStringLiteral("sources/") + name);
    // The name may contain slashes, as mkpath creates every missing level. A count of 0 leaves the
    // folder without files.
    QDir().mkpath(folder);
    for (int i = 1; i <= count; ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'))));
        if (file.open(QIODevice::WriteOnly))
            file.write("stand-in");
    }
    return folder;
}

WeddingJob ScreenStage::draftOf(const QString &folder, ShootingType type)
{
    WeddingJob job;
    // The trailing slash marks the URL as a directory, so relative paths resolve inside it instead
    // of replacing its last part.
    job.root = QUrl::fromLocalFile(folder + u'/');
    job.recursive = true;
    job.folderImport = true;
    job.shootingType = type;
    return job;
}

void ScreenStage::store(const QList<WeddingJob> &jobs)
{
    ProjectLibrary::importProjects(jobs);
}

const WeddingJob &ScreenStage::scannedProject()
{
    // The scan runs once per stage, and the returned reference stays valid for the stage's life.
    if (m_scanned)
        return *m_scanned;
    const QString folder = sourceFolder(QStringLiteral("2024-05-18 样片"), 0);
    const QDir fixtures(QStringLiteral(SV_FIXTURES_DIR));
    const QStringList pictures { QStringLiteral("faces/astronaut.jpg"),
        QStringLiteral("faces/astronaut-eyes-closed.jpg"), QStringLiteral("faces/group-small-faces-1.jpg"),
        QStringLiteral("faces/group-small-faces-2.jpg"), QStringLiteral("faces/no-faces.jpg"),
        QStringLiteral("vision/astronaut-close.jpg"), QStringLiteral("vision/chelsea.jpg"),
        QStringLiteral("vision/coffee.jpg"), QStringLiteral("vision/rocket.jpg") };
    // Only the file name is kept, so faces/astronaut.jpg lands as astronaut.jpg, the path by which
    // scannedPhoto looks it up.
    for (const QString &name : pictures)
        QFile::copy(fixtures.filePath(name), QDir(folder).filePath(QFileInfo(name).fileName()));
    // The scan blocks its thread and calls back on it; the window's event loop is not needed meanwhile.
    m_scanned = std::async(std::launch::async, [draft = draftOf(folder)] {
        // The worker has its own copy of the draft and is never cancelled. The get() call blocks
        // until it finishes and rethrows whatever the scan threw.
        return Intake::scan(draft, standardScanEnvironment(), {}, [] { return false; });
    }).get();
    return *m_scanned;
}

// Returns a copy and throws on an unknown path. The first call may have to run the whole scan.
Photo ScreenStage::scannedPhoto(const QString &path)
{
    for (const Photo &photo : scannedProject().photos) {
        if (photo.path == path)
            return photo;
    }
    throw std::invalid_argument("no such photo in the scanned project");
}

QImage ScreenStage::scanPreview(const Photo &photo)
{
    // Previews lie in a folder named after the project id under the data root, the layout the held
    // scan also writes. A file that cannot be loaded gives a null image.
    const QDir previews(QDir(Workspace::root().toLocalFile()).filePath(uuidText(scannedProject().id)));
    return QImage(previews.filePath(photo.preview));
}

QImage ScreenStage::original(const Photo &photo)
{
    QImageReader reader(QDir(scannedProject().root.toLocalFile()).filePath(photo.path));
    // QImageReader ignores the stored orientation unless told to apply it.
    reader.setAutoTransform(true);
    return reader.read();
}

DeskServices ScreenStage::services()
{
    // Whatever is not replaced below keeps its standard service. The callbacks capture copies and
    // a shared flag instead of the stage, because they can run on other threads.
    DeskServices services = DeskServices::standard();
    services.scan = [held = heldScan, ending = m_ending](const WeddingJob &job,
                        const Intake::ScanEnvironment &, const Intake::ScanProgress &progress,
                        const std::function<bool()> &cancelled, const Intake::ScanPreviews &previews) {
        const QString folder = QDir(Workspace::root().toLocalFile()).filePath(uuidText(job.id));
        QDir().mkpath(folder);
        QList<Photo> shown;
        for (int i = 0; i < held.previews; ++i) {
            Photo photo;
            photo.path = QStringLiteral("IMG_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0'));
            photo.preview = QStringLiteral("%1.jpg").arg(i);
            // Each file is written before the callback below announces its photo, so a reported
            // preview can be read at once.
            previewPicture(i).save(QDir(folder).filePath(photo.preview));
            shown.append(photo);
        }
        progress(held.done, held.total, held.current);
        if (!shown.isEmpty())
            previews(shown);
        // Holds the scan in its running state, looking every 10 ms for a cancel or the stage's
        // end; the job then goes back unchanged.
        while (!cancelled() && !*ending)
            QThread::msleep(10);
        return job;
    };
    services.deliver
        = [held = heldDelivery, finished = finishedDelivery, ending = m_ending](const WeddingJob &,
              const QUrl &, const Delivery::ExportOptions &, const std::optional<Delivery::Attempt> &,
              const DeskServices::Progress &progress, const std::function<bool()> &cancelled) {
              // A given record ends the delivery here, before any progress is reported.
              if (finished)
                  return *finished;
              progress(held.done, held.total, held.current);
              while (!cancelled() && !*ending)
                  QThread::msleep(10);
              return Delivery::Attempt {};
          };
    services.propose
        = [held = holdRescreenPreview, ending = m_ending, propose = services.propose](const WeddingJob &job) {
              // A call on the main thread is never held, since sleeping there would stop the event
              // loop that has to end the stage.
              while (held && QThread::currentThread() != QCoreApplication::instance()->thread() && !*ending)
                  QThread::msleep(10);
              return propose(job);
          };
    return services;
}

Workbench &ScreenStage::window()
{
    // view() and desk() come through here too, so the first use of either already fixes the hold
    // settings.
    if (!m_window) {
        m_window = std::make_unique<Workbench>(folders(), services());
        // Pages are shown without the first-run guide over them; the guide's own states call it up.
        m_window->mainView().setSawHomeGuide(true);
        m_window->mainView().setSawProjectGuide(true);
        installPages(
            m_window->mainView(), [](const QUrl &) {}, makeGalleryPane,
            [this](MainView &view) {
                PublishPipeline::RunServices engine;
                engine.render = [held = holdPublishRun, ending = m_ending](const QImage &picture,
                                    const PublishSpec &spec, const PublishSettings &settings,
                                    const QList<PublishFaceBox> &faces) {
                    // Preview renders are recognised by their thread's name and pass straight
                    // through; other renders wait while the hold is on, then still render
                    // normally.
                    const bool preview = QThread::currentThread()->objectName()
                        == QLatin1String(PublishWork::previewPoolName);
                    while (held && !preview && !*ending)
                        QThread::msleep(10);
                    return PublishEngine::render(picture, spec, settings, faces);
                };
                return new PublishStudioSheet(view, engine, [](const QUrl &) {});
            });
        installSheets(m_window->mainView(), [](const QUrl &) {});
        m_window->resize(Workbench::defaultWidth, Workbench::defaultHeight);
        m_window->show();
    }
    return *m_window;
}

MainView &ScreenStage::view()
{
    return window().mainView();
}

Desk &ScreenStage::desk()
{
    return view().desk();
}

bool ScreenStage::waitUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(10000);
    // The condition is tested before the deadline, so one that already holds succeeds without
    // processing any events.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The short sleep keeps the loop from spinning when no events are pending.
        QThread::msleep(2);
    }
    return true;
}
