/*
 * Builds the window's content and ties the shared `Desk` to the view's presentation state. The
 * constructor fills the layout, then starts the watchers and listens for opened folders. A watcher
 * rereads one desk value on its signal and runs a reset only if the value differs from the last
 * one seen. The export methods combine the marked photos with the desk's filters and scope through
 * `ExportRequest`.
 */
#include "shell/MainView.h"

#include "imaging/GalleryViewport.h"
#include "imaging/PreviewCache.h"
#include "shell/ExportRequest.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/FolderPanel.h"
#include "shell/Masthead.h"
#include "shell/WorkArea.h"
#include "workspace/Desk.h"

#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <type_traits>

// Members start in the order the header declares them, not the order written here: the desk and
// the viewport must stay ahead of the work area, which receives the view itself.
MainView::MainView(FolderOpenDelegate &folders, DeskServices services, QWidget *parent)
    : QWidget(parent)
    , m_desk(new Desk(std::move(services), this))
    , m_noticeTimer([this](std::chrono::milliseconds delay, std::function<void()> fire) {
        // With `this` as the context, a notice still pending when the view is destroyed never
        // fires.
        QTimer::singleShot(delay, this, std::move(fire));
    })
    , m_folderPanel(std::make_unique<DialogFolderPanel>())
    , m_galleryViewport(new GalleryViewport(PreviewCache::shared(), GalleryViewport::uptime, this))
    , m_workArea(new WorkArea(*this))
{
    setMinimumSize(minimumWidth, minimumHeight);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_workArea);
    m_workArea->setMasthead(new Masthead(*this));

    // The watchers take their starting values here, so what the desk holds now counts as already
    // seen.
    watchGallery();
    // Compares project ids, not whole projects, so an edit inside the open project resets nothing.
    // A closed project reads as none, which differs from every id.
    resetOnChange(
        &Desk::jobChanged, [this] { return m_desk->job() ? std::optional(m_desk->job()->id) : std::nullopt; },
        &MainView::closeProjectPresentations);

    // Folders opened onto the application become one import; an empty list does nothing. The workspace
    // itself ignores the call while it is busy.
    connect(&folders, &FolderOpenDelegate::openPhotoFolders, this, [this](const QList<QUrl> &urls) {
        if (!urls.isEmpty())
            m_desk->install(urls, false, false, std::nullopt);
    });
}

// Defined here because the header only declares `FolderPanel`, and destroying the `unique_ptr`
// needs the full type.
MainView::~MainView() = default;

void MainView::setFolderPanel(std::unique_ptr<FolderPanel> panel)
{
    // Destroys the earlier panel, so a reference taken from `folderPanel()` before this call must
    // not be used again.
    m_folderPanel = std::move(panel);
}

std::optional<QSet<QString>> MainView::primaryExportSelection() const
{
    return ExportRequest::primaryExportSelection(m_marked, m_desk->facets().matches, m_desk->photos());
}

void MainView::requestExport(const std::optional<QSet<QString>> &selected)
{
    // Passes on only whether an issue filter is set, not which one.
    setExportRequest(ExportRequest::request(selected, m_desk->issueFilter().has_value(),
        m_desk->currentExportScope(), m_desk->fileFormatFilter()));
}

QString MainView::exportLabel() const
{
    return ExportRequest::label(primaryExportSelection(), m_desk->issueFilter().has_value(),
        m_desk->exportScopeName(), m_desk->facets().readableMatches, m_desk->count(GalleryStatus::keep),
        QLocale());
}

void MainView::clearSelection()
{
    // The marks go first: a slot on `markedChanged` can still read the old anchor and cursor.
    setMarked({});
    setSelectionAnchor(std::nullopt);
    setSelectionCursor(std::nullopt);
}

template <class Read>
void MainView::resetOnChange(void (Desk::*changed)(), Read read, void (MainView::*reset)())
{
    using Value = std::decay_t<decltype(read())>;
    // Shared, because the value must outlive this call and the connected lambda, whose captures
    // are const, has to overwrite it. Each watcher gets its own.
    auto last = std::make_shared<Value>(read());
    connect(m_desk, changed, this, [this, read, last, reset] {
        // The new value is stored before the reset runs, so the same signal arriving again during
        // the reset finds nothing changed.
        Value now = read();
        if (now == *last)
            return;
        *last = std::move(now);
        (this->*reset)();
    });
}

// The gallery filters whose change makes the selection meaningless. The review tier and the hiding of
// deferred reviews narrow the same grid but keep the selection.
void MainView::watchGallery()
{
    Desk &desk = *m_desk;
    const auto clear = &MainView::clearSelection;
    // If the filter and the topic change together, `clear` runs twice; the second run emits
    // nothing when the selection is still empty.
    resetOnChange(
        &Desk::filterChanged, [&desk] { return desk.filter(); }, clear);
    resetOnChange(
        &Desk::topicChanged, [&desk] { return desk.topic(); }, clear);
    resetOnChange(
        &Desk::colorFilterChanged, [&desk] { return desk.colorFilter(); }, clear);
    resetOnChange(
        &Desk::minimumRatingChanged, [&desk] { return desk.minimumRating(); }, clear);
    resetOnChange(
        &Desk::frameDirectionChanged, [&desk] { return desk.frameDirection(); }, clear);
    resetOnChange(
        &Desk::frameRatioChanged, [&desk] { return desk.frameRatio(); }, clear);
    resetOnChange(
        &Desk::imageColorChanged, [&desk] { return desk.imageColor(); }, clear);
    resetOnChange(
        &Desk::fileFormatFilterChanged, [&desk] { return desk.fileFormatFilter(); }, clear);
    resetOnChange(
        &Desk::issueFilterChanged, [&desk] { return desk.issueFilter(); }, clear);
    resetOnChange(
        &Desk::coverageIDsChanged, [&desk] { return desk.coverageIDs(); }, clear);
    resetOnChange(
        &Desk::lookFilterChanged, [&desk] { return desk.lookFilter(); }, clear);
    resetOnChange(
        &Desk::personFilterChanged, [&desk] { return desk.personFilter(); }, clear);
    resetOnChange(
        &Desk::unassignedPeopleChanged, [&desk] { return desk.unassignedPeople(); }, clear);
    resetOnChange(
        &Desk::queryChanged, [&desk] { return desk.query(); }, clear);
}

// Another project (or none) is open: the similar-frame check of the previous one closes, and its
// selection goes.
void MainView::closeProjectPresentations()
{
    setRetainedCheck(std::nullopt);
    clearSelection();
}
