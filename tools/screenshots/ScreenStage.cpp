#include "ScreenStage.h"

#include "library/ProjectLibrary.h"
#include "model/UuidText.h"
#include "model/Workspace.h"
#include "pages/Pages.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QThread>

namespace {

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
    fill.setColorAt(0, QColor::fromHsv((index * 37) % 360, 90, 200));
    fill.setColorAt(1, QColor::fromHsv((index * 37 + 140) % 360, 120, 90));
    painter.fillRect(image.rect(), fill);
    return image;
}

} // namespace

ScreenStage::ScreenStage()
{
    qputenv("LUMARETH_WORKSPACE", m_dir.filePath(QStringLiteral("data")).toUtf8());
}

ScreenStage::~ScreenStage()
{
    if (m_window) {
        *m_ending = true;
        m_window->mainView().desk().stopScan();
        m_window->mainView().desk().cancelExport();
        waitUntil([this] { return !m_window->mainView().desk().busy(); });
    }
}

QString ScreenStage::sourceFolder(const QString &name, int count)
{
    const QString folder = m_dir.filePath(QStringLiteral("sources/") + name);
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

DeskServices ScreenStage::services()
{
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
            previewPicture(i).save(QDir(folder).filePath(photo.preview));
            shown.append(photo);
        }
        progress(held.done, held.total, held.current);
        if (!shown.isEmpty())
            previews(shown);
        while (!cancelled() && !*ending)
            QThread::msleep(10);
        return job;
    };
    services.deliver
        = [held = heldDelivery, finished = finishedDelivery, ending = m_ending](const WeddingJob &,
              const QUrl &, const Delivery::ExportOptions &, const std::optional<Delivery::Attempt> &,
              const DeskServices::Progress &progress, const std::function<bool()> &cancelled) {
              if (finished)
                  return *finished;
              progress(held.done, held.total, held.current);
              while (!cancelled() && !*ending)
                  QThread::msleep(10);
              return Delivery::Attempt {};
          };
    return services;
}

Workbench &ScreenStage::window()
{
    if (!m_window) {
        m_window = std::make_unique<Workbench>(folders(), services());
        // Pages are shown without the first-run guide over them; the guide's own states call it up.
        m_window->mainView().setSawHomeGuide(true);
        m_window->mainView().setSawProjectGuide(true);
        installPages(m_window->mainView(), [](const QUrl &) {});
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
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}
