#pragma once

#include "grouping/PhotoComparison.h"
#include "library/ProjectSummary.h"
#include "model/ManualChoice.h"
#include "model/Photo.h"
#include "model/ShootingType.h"
#include "shell/Presentations.h"
#include "workspace/DeskServices.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Desk;
class FolderOpenDelegate;
class FolderPanel;
class GalleryViewport;
class WorkArea;

// The window's content. It makes and owns, once, the workspace controller `Desk` and the thumbnail
// scheduler `GalleryViewport` that every page and sheet of the window shares, and it holds all
// presentation state of the window: the grid selection, which sheet, alert or overlay is open (each open
// exactly while its value is set), thumbnail widths and the first-run guide flags. Every property has a
// change signal, emitted on a real change only, that a presentation binds to.
//
// It empties the grid selection when a watched gallery filter or the open project really changes (never
// for the values it started with, nor for a value sent again), and turns folders opened onto the
// application into an import.
//
// Thread contract: main thread.
class MainView : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 980;
    static constexpr int minimumHeight = 690;

    explicit MainView(FolderOpenDelegate &folders, DeskServices services = DeskServices::standard(),
        QWidget *parent = nullptr);
    ~MainView() override;

    Desk &desk() const { return *m_desk; }
    GalleryViewport &galleryViewport() const { return *m_galleryViewport; }
    // The page column: masthead slot, divider, routed page.
    WorkArea &workArea() const { return *m_workArea; }

    // The folder chooser of the folder import and the delivery destination (a file dialog unless a test
    // put another in its place).
    FolderPanel &folderPanel() const { return *m_folderPanel; }
    void setFolderPanel(std::unique_ptr<FolderPanel> panel);

    // The marked photos an export can take: those the gallery lists now and that are readable; none when
    // nothing is left.
    std::optional<QSet<QString>> primaryExportSelection() const;
    // Opens the delivery sheet on a new request for `selected` (none: the scope alone decides).
    void requestExport(const std::optional<QSet<QString>> &selected);
    // The export action's label for the current selection and gallery, counts in the user's locale.
    QString exportLabel() const;

    // Empties `marked`, then clears `selectionAnchor` and `selectionCursor`; nothing else.
    void clearSelection();

    // The review actions the gallery, the photo cards, the sidebar and the sheets share.
    //
    // Shows `text` as `batchNotice`; `batchNoticeDelay` later it is cleared unless it holds another text
    // by then (the same text flashed again is cleared by the first timer).
    void flashBatchNotice(const QString &text);
    // Decides the photos through `Desk::choices` (which skips unreadable ones); more than one id also
    // flashes the batch notice, counting every id passed. The ids always leave `marked`.
    void change(const QSet<QString> &ids, ManualChoice choice);
    // Opens the comparison (`comparison`) for `context`, the photo whose menu asked, or for the
    // selection; closes it when no readable photo qualifies (`ReviewActions::comparison`).
    void openComparison(const std::optional<QString> &context = std::nullopt);
    // The photo the large preview opens on, none when the selection offers none.
    std::optional<QString> previewSelection() const;
    // Opens the topic editor (`topicEdit`) on a new session for the photos: one photo's topics switched
    // on, none for several; the project type's topics offered.
    void editTags(const QSet<QString> &ids);
    // The rating every marked photo has; 0 when they differ, when nothing is marked or no project is open.
    int commonMarkedRating() const;

    static constexpr std::chrono::milliseconds batchNoticeDelay { 2400 };
    // What runs `fire` once `delay` has passed on the main thread: a single-shot timer of the view unless
    // a test put another in its place.
    using NoticeTimer = std::function<void(std::chrono::milliseconds delay, std::function<void()> fire)>;
    void setNoticeTimer(NoticeTimer timer);

    // true while files are dragged over a drop zone; drives its highlight.
    bool dropping() const { return m_dropping; }
    void setDropping(bool value);
    // the photo of the full-window zoom sheet; none = closed.
    const std::optional<Photo> &zoomPhoto() const { return m_zoomPhoto; }
    void setZoomPhoto(const std::optional<Photo> &value);
    // the first-run guide page over the work area; none = no guide.
    const std::optional<FirstGuidePage> &guidePage() const { return m_guidePage; }
    void setGuidePage(const std::optional<FirstGuidePage> &value);
    // the keyboard shortcut list is open.
    bool showShortcutList() const { return m_showShortcutList; }
    void setShowShortcutList(bool value);
    // the review page shows its sidebar.
    bool showSidebar() const { return m_showSidebar; }
    void setShowSidebar(bool value);
    // the type chosen in the import confirmation; none = keep the recognised types.
    const std::optional<ShootingType> &importType() const { return m_importType; }
    void setImportType(const std::optional<ShootingType> &value);
    // the delivery count typed in the import confirmation, as typed.
    const QString &importCount() const { return m_importCount; }
    void setImportCount(const QString &value);
    // a photo id the grid brings to its centre, then sets back to none.
    const std::optional<QString> &galleryScrollTarget() const { return m_galleryScrollTarget; }
    void setGalleryScrollTarget(const std::optional<QString> &value);
    // the home guide was finished or dismissed once; stored under "sorvaniSawHomeGuide", false when absent.
    bool sawHomeGuide() const;
    void setSawHomeGuide(bool value);
    // the project guide was finished or dismissed once; stored under "sorvaniSawProjectGuide", false when
    // absent.
    bool sawProjectGuide() const;
    void setSawProjectGuide(bool value);
    // keyboard focus of the gallery's search field.
    bool searchFocused() const { return m_searchFocused; }
    void setSearchFocused(bool value);
    // the comparison sheet's model; none = closed.
    const std::optional<PhotoComparison> &comparison() const { return m_comparison; }
    void setComparison(const std::optional<PhotoComparison> &value);
    // the similar-frame check among kept photos; none = closed.
    const std::optional<RetainedCheckRequest> &retainedCheck() const { return m_retainedCheck; }
    void setRetainedCheck(const std::optional<RetainedCheckRequest> &value);
    // the topic editor's session; none = closed.
    const std::optional<TagSession> &topicEdit() const { return m_topicEdit; }
    void setTopicEdit(const std::optional<TagSession> &value);
    // the fill-a-shortfall sheet's request; none = closed.
    const std::optional<FillRequest> &fillRequest() const { return m_fillRequest; }
    void setFillRequest(const std::optional<FillRequest> &value);
    // the delivery-changes sheet of the last rescreen is open.
    bool showingChanges() const { return m_showingChanges; }
    void setShowingChanges(bool value);
    // the wedding-moment timeline sheet is open.
    bool showingTimeline() const { return m_showingTimeline; }
    void setShowingTimeline(bool value);
    // the photo whose file name is being edited; none = closed.
    const std::optional<Photo> &renamingPhoto() const { return m_renamingPhoto; }
    void setRenamingPhoto(const std::optional<Photo> &value);
    // card width (points) that sizes the grid's columns.
    double thumbnailWidth() const { return m_thumbnailWidth; }
    void setThumbnailWidth(double value);
    // the same inside burst and similar-frame sections.
    double burstThumbnailWidth() const { return m_burstThumbnailWidth; }
    void setBurstThumbnailWidth(double value);
    // anchor of shift-range selection; preferred primary photo.
    const std::optional<QString> &selectionAnchor() const { return m_selectionAnchor; }
    void setSelectionAnchor(const std::optional<QString> &value);
    // current photo of arrow-key stepping.
    const std::optional<QString> &selectionCursor() const { return m_selectionCursor; }
    void setSelectionCursor(const std::optional<QString> &value);
    // photo ids selected in the grid.
    const QSet<QString> &marked() const { return m_marked; }
    void setMarked(const QSet<QString> &value);
    // the photo in the 100 % eye and focus inspector; none = closed.
    const std::optional<Photo> &quickInspectPhoto() const { return m_quickInspectPhoto; }
    void setQuickInspectPhoto(const std::optional<Photo> &value);
    // the transient notice of the last batch edit.
    const std::optional<QString> &batchNotice() const { return m_batchNotice; }
    void setBatchNotice(const std::optional<QString> &value);
    // opens the delivery sheet; none = closed.
    const std::optional<DeliveryExportRequest> &exportRequest() const { return m_exportRequest; }
    void setExportRequest(const std::optional<DeliveryExportRequest> &value);
    // the in-place metadata sync sheet is open.
    bool showingSyncXMP() const { return m_showingSyncXMP; }
    void setShowingSyncXMP(bool value);
    // the project whose removal awaits confirmation.
    const std::optional<ProjectSummary> &projectPendingDelete() const { return m_projectPendingDelete; }
    void setProjectPendingDelete(const std::optional<ProjectSummary> &value);
    // the feedback sheet is open.
    bool showingFeedback() const { return m_showingFeedback; }
    void setShowingFeedback(bool value);
    // the newer version found by the update check.
    const std::optional<AppUpdateInfo> &availableUpdate() const { return m_availableUpdate; }
    void setAvailableUpdate(const std::optional<AppUpdateInfo> &value);
    // the update sheet is open.
    bool showingUpdateSheet() const { return m_showingUpdateSheet; }
    void setShowingUpdateSheet(bool value);

signals:
    void droppingChanged();
    void zoomPhotoChanged();
    void guidePageChanged();
    void showShortcutListChanged();
    void showSidebarChanged();
    void importTypeChanged();
    void importCountChanged();
    void galleryScrollTargetChanged();
    void sawHomeGuideChanged();
    void sawProjectGuideChanged();
    void searchFocusedChanged();
    void comparisonChanged();
    void retainedCheckChanged();
    void topicEditChanged();
    void fillRequestChanged();
    void showingChangesChanged();
    void showingTimelineChanged();
    void renamingPhotoChanged();
    void thumbnailWidthChanged();
    void burstThumbnailWidthChanged();
    void selectionAnchorChanged();
    void selectionCursorChanged();
    void markedChanged();
    void quickInspectPhotoChanged();
    void batchNoticeChanged();
    void exportRequestChanged();
    void showingSyncXMPChanged();
    void projectPendingDeleteChanged();
    void showingFeedbackChanged();
    void availableUpdateChanged();
    void showingUpdateSheetChanged();

private:
    template <class T> static bool assign(T &member, const T &value)
    {
        if (member == value)
            return false;
        member = value;
        return true;
    }
    // Calls `reset` whenever the value `read` returns after `changed` differs from the last one seen.
    template <class Read> void resetOnChange(void (Desk::*changed)(), Read read, void (MainView::*reset)());
    void watchGallery();
    void closeProjectPresentations();
    bool storedFlag(const QString &key) const;
    void storeFlag(const QString &key, bool value);

    Desk *m_desk;
    NoticeTimer m_noticeTimer;
    std::unique_ptr<FolderPanel> m_folderPanel;
    GalleryViewport *m_galleryViewport;
    WorkArea *m_workArea;
    bool m_dropping = false;
    std::optional<Photo> m_zoomPhoto;
    std::optional<FirstGuidePage> m_guidePage;
    bool m_showShortcutList = false;
    bool m_showSidebar = true;
    std::optional<ShootingType> m_importType;
    QString m_importCount;
    std::optional<QString> m_galleryScrollTarget;
    bool m_searchFocused = false;
    std::optional<PhotoComparison> m_comparison;
    std::optional<RetainedCheckRequest> m_retainedCheck;
    std::optional<TagSession> m_topicEdit;
    std::optional<FillRequest> m_fillRequest;
    bool m_showingChanges = false;
    bool m_showingTimeline = false;
    std::optional<Photo> m_renamingPhoto;
    double m_thumbnailWidth = 230;
    double m_burstThumbnailWidth = 170;
    std::optional<QString> m_selectionAnchor;
    std::optional<QString> m_selectionCursor;
    QSet<QString> m_marked;
    std::optional<Photo> m_quickInspectPhoto;
    std::optional<QString> m_batchNotice;
    std::optional<DeliveryExportRequest> m_exportRequest;
    bool m_showingSyncXMP = false;
    std::optional<ProjectSummary> m_projectPendingDelete;
    bool m_showingFeedback = false;
    std::optional<AppUpdateInfo> m_availableUpdate;
    bool m_showingUpdateSheet = false;
};
