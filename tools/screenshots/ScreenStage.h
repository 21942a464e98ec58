#pragma once

#include "model/WeddingJob.h"
#include "workspace/DeskServices.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class Desk;
class MainView;
class QImage;
class QWidget;
class Workbench;

// Where one page state is staged: an empty data root and source folders of its own, then the program's
// window on them with the window's pages and sheets installed. A scan started in it does not read anything:
// it reports the progress and the scan previews the state asks for and then runs until the stage ends; a
// delivery likewise, copying nothing, or ends at once with the record the state gives it.
class ScreenStage {
public:
    ScreenStage();
    ~ScreenStage();

    // Before the window: source folders and stored projects.
    // A folder of `count` empty picture files under the stage's sources.
    QString sourceFolder(const QString &name, int count = 3);
    // An unscanned folder project of the folder, as an import prepares it.
    static WeddingJob draftOf(const QString &folder, ShootingType type = ShootingType::wedding);
    // Stores the jobs in the project library as an import does.
    static void store(const QList<WeddingJob> &jobs);
    // A project of real pictures (the committed face and vision fixtures: portraits, a group line-up, a
    // cat, a rocket, a coffee), scanned by the program's own scan into the stage's library and data root;
    // made on first use.
    const WeddingJob &scannedProject();
    // One photo of the scanned project by its path ("astronaut.jpg"), and its scan-time preview.
    Photo scannedPhoto(const QString &path);
    QImage scanPreview(const Photo &photo);
    // The photo's original, decoded whole.
    QImage original(const Photo &photo);

    // What a held scan reports: progress and how many scan previews (drawn pictures) it has written.
    struct HeldScan {
        int done = 0;
        int total = 0;
        QString current;
        int previews = 0;
    };
    HeldScan heldScan;
    // What a held delivery reports before it runs until the stage ends.
    struct HeldDelivery {
        int done = 0;
        int total = 0;
        QString current;
    };
    HeldDelivery heldDelivery;
    // Set before the window is made: a delivery returns this record at once instead of being held.
    std::optional<Delivery::Attempt> finishedDelivery;
    // Whether the proposals of the rescreen preview, which run off the main thread, wait until the stage
    // ends, so that the sheet stays in its computing state.
    bool holdRescreenPreview = false;
    // Whether the renders of a publishing run (not of its preview) wait until the stage ends, so that the
    // studio stays in its running state.
    bool holdPublishRun = false;

    // The window, made on first use at the default size.
    Workbench &window();
    MainView &view();
    Desk &desk();
    // Runs the event loop until `done` holds; false after 10 s.
    static bool waitUntil(const std::function<bool()> &done);

private:
    DeskServices services();

    QTemporaryDir m_dir;
    std::optional<WeddingJob> m_scanned;
    std::shared_ptr<std::atomic_bool> m_ending = std::make_shared<std::atomic_bool>(false);
    std::unique_ptr<Workbench> m_window;
};

// One named state of a page, shown in the window for its screenshots.
struct ScreenState {
    QString name; // the PNG files are named after it: "<name>-1200x820.png", "<name>-980x690.png"
    // Prepares the stage and brings the window into the state.
    std::function<void(ScreenStage &stage)> enter;
    // Instead of `enter`, for a part that pages embed at a fixed width: prepares the stage and makes the
    // part, which is shown alone at its own size and saved as "<name>-<width>w.png".
    std::function<QWidget *(ScreenStage &stage)> part = nullptr;
    // After `enter`, once the window has each size: opens what stands over the window there (a menu).
    std::function<void(ScreenStage &stage)> open = nullptr;
};

// Every state, in the order they are taken; each page adds its own.
QList<ScreenState> screenStates();
