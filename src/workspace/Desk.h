#pragma once

#include "delivery/DeliveryAttempt.h"
#include "delivery/ExportRun.h"
#include "delivery/ExportScope.h"
#include "delivery/OriginalFormat.h"
#include "delivery/XMPLabelPreset.h"
#include "grouping/CaptureScenes.h"
#include "grouping/NeighborComparison.h"
#include "grouping/PhotoComparison.h"
#include "grouping/ReviewCluster.h"
#include "library/ProjectSummary.h"
#include "model/FinderColor.h"
#include "model/FrameDirection.h"
#include "model/FrameRatio.h"
#include "model/GalleryStatus.h"
#include "model/ManualChoice.h"
#include "model/Photo.h"
#include "model/PhotoColor.h"
#include "model/PhotoGroup.h"
#include "model/Proposal.h"
#include "model/ReviewTier.h"
#include "model/Rules.h"
#include "model/ShootingType.h"
#include "model/TechnicalIssue.h"
#include "model/Topic.h"
#include "model/WeddingJob.h"
#include "model/WeddingMoment.h"
#include "selection/MomentCoverage.h"
#include "selection/WeddingSequences.h"
#include "workspace/BusyWork.h"
#include "workspace/DeskRoute.h"
#include "workspace/DeskServices.h"
#include "workspace/GalleryFilter.h"
#include "workspace/GallerySections.h"
#include "workspace/ImportPreview.h"
#include "workspace/RescreenPreview.h"
#include "workspace/ReviewEditSnapshot.h"
#include "workspace/ReviewSections.h"
#include "workspace/SaveQueue.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// The workspace controller of the main window: one per window, kept for the window's whole life, the
// single source of truth of every page and sheet. It holds the page route and its history, the project
// list, the import preview, the scan queue's progress, the pending background save, the open job with
// everything derived from it, and the gallery filters.
//
// Notified properties are Q_PROPERTYs, each with its own change signal. A signal is emitted once for
// every assignment, an equal value included (a view that acts only on a change compares), and only once
// the change is complete: an operation that assigns several properties (`load`) emits after its whole
// state is consistent, in the order it assigned them. The other stored state is plain members, which only
// the controller writes.
//
// Thread contract: every property is read and written on the main thread only. Background work (the
// saves, and the imports, scans and deliveries built on this) gets value copies and returns values;
// results come back as queued calls on the main thread (`DeskReturn`), which are dropped once the
// controller is gone and check that the state they were started for is still current. Saves run on the
// process-wide serial queue "Sorvani.WorkspaceSave"; only a flush blocks the main thread for them. The
// project library is called directly from the main thread and takes its own lock for each call.
//
// Failures are shown in `error`, as the failure's own description or after a heading line.
struct GalleryEntry; // what one photo brings to a gallery query

class Desk : public QObject {
    Q_OBJECT

public:
    using GalleryFilterKey = ::GalleryFilterKey;
    using FacetCounts = ::FacetCounts;
    using Facet = ::Facet;
    using PhotoMap = QHash<QString, Photo>;
    using ProposalMap = std::map<QString, Proposal>;
    using BurstSection = ::BurstSection;
    using SceneSection = ::SceneSection;

private:
    Q_PROPERTY(std::optional<WeddingJob> job READ job NOTIFY jobChanged)
    Q_PROPERTY(Rules rules READ rules WRITE setRules NOTIFY rulesChanged)
    Q_PROPERTY(ShootingType selectedType READ selectedType WRITE setSelectedType NOTIFY selectedTypeChanged)
    Q_PROPERTY(DeskRoute route READ route NOTIFY routeChanged)
    Q_PROPERTY(QList<ProjectSummary> projects READ projects NOTIFY projectsChanged)
    Q_PROPERTY(std::optional<FinderColor> colorFilter READ colorFilter WRITE setColorFilter NOTIFY
            colorFilterChanged)
    Q_PROPERTY(int minimumRating READ minimumRating WRITE setMinimumRating NOTIFY minimumRatingChanged)
    Q_PROPERTY(std::optional<FrameDirection> frameDirection READ frameDirection WRITE setFrameDirection NOTIFY
            frameDirectionChanged)
    Q_PROPERTY(
        std::optional<FrameRatio> frameRatio READ frameRatio WRITE setFrameRatio NOTIFY frameRatioChanged)
    Q_PROPERTY(
        std::optional<PhotoColor> imageColor READ imageColor WRITE setImageColor NOTIFY imageColorChanged)
    Q_PROPERTY(std::optional<QString> fileFormatFilter READ fileFormatFilter WRITE setFileFormatFilter NOTIFY
            fileFormatFilterChanged)
    Q_PROPERTY(bool hideDeferredReviews READ hideDeferredReviews WRITE setHideDeferredReviews NOTIFY
            hideDeferredReviewsChanged)
    Q_PROPERTY(
        std::optional<ReviewTier> reviewTier READ reviewTier WRITE setReviewTier NOTIFY reviewTierChanged)
    Q_PROPERTY(std::optional<TechnicalIssue> issueFilter READ issueFilter WRITE setIssueFilter NOTIFY
            issueFilterChanged)
    Q_PROPERTY(std::optional<QString> lookFilter READ lookFilter WRITE setLookFilter NOTIFY lookFilterChanged)
    Q_PROPERTY(
        std::optional<QUuid> personFilter READ personFilter WRITE setPersonFilter NOTIFY personFilterChanged)
    Q_PROPERTY(
        bool unassignedPeople READ unassignedPeople WRITE setUnassignedPeople NOTIFY unassignedPeopleChanged)
    Q_PROPERTY(std::optional<ImportPreview> importPreview READ importPreview NOTIFY importPreviewChanged)
    Q_PROPERTY(std::optional<QUuid> runningProject READ runningProject NOTIFY runningProjectChanged)
    Q_PROPERTY(QList<QUrl> scanningPreviews READ scanningPreviews NOTIFY scanningPreviewsChanged)
    Q_PROPERTY(int queuedCount READ queuedCount NOTIFY queuedCountChanged)
    Q_PROPERTY(int queuePosition READ queuePosition NOTIFY queuePositionChanged)
    Q_PROPERTY(bool recursive READ recursive WRITE setRecursive NOTIFY recursiveChanged)
    Q_PROPERTY(std::optional<QString> busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(int done READ done NOTIFY doneChanged)
    Q_PROPERTY(int total READ total NOTIFY totalChanged)
    Q_PROPERTY(QString current READ current NOTIFY currentChanged)
    Q_PROPERTY(std::optional<QString> error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(std::optional<QString> syncNotice READ syncNotice NOTIFY syncNoticeChanged)
    Q_PROPERTY(std::optional<QUrl> result READ result NOTIFY resultChanged)
    Q_PROPERTY(std::optional<Delivery::Attempt> lastAttempt READ lastAttempt NOTIFY lastAttemptChanged)
    Q_PROPERTY(bool editingRules READ editingRules WRITE setEditingRules NOTIFY editingRulesChanged)
    Q_PROPERTY(PhotoMap photos READ photos NOTIFY photosChanged)
    Q_PROPERTY(ProposalMap proposals READ proposals NOTIFY proposalsChanged)
    Q_PROPERTY(GalleryStatus filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(
        std::optional<QString> replacementNotice READ replacementNotice NOTIFY replacementNoticeChanged)
    Q_PROPERTY(std::optional<Topic> topic READ topic WRITE setTopic NOTIFY topicChanged)
    Q_PROPERTY(std::optional<QSet<QString>> coverageIDs READ coverageIDs WRITE setCoverageIDs NOTIFY
            coverageIDsChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)

    // Coverage of the open job, filled on first read after each applied job; one signal ends every
    // applied job.
    Q_PROPERTY(QList<MomentCoverage> moments READ moments NOTIFY coverageChanged)
    Q_PROPERTY(QList<QString> sectionShortfalls READ sectionShortfalls NOTIFY coverageChanged)
    Q_PROPERTY(QList<PhotoGroup> unkeptPortraitGroups READ unkeptPortraitGroups NOTIFY coverageChanged)

    // The gallery's queries, which views redraw from all the time; one signal follows every applied job
    // and every change of a gallery filter.
    Q_PROPERTY(FacetCounts facets READ facets NOTIFY galleryChanged)
    Q_PROPERTY(QList<QString> galleryIDs READ galleryIDs NOTIFY galleryChanged)
    Q_PROPERTY(QList<QString> statusIDs READ statusIDs NOTIFY galleryChanged)
    Q_PROPERTY(GalleryFilterKey galleryKey READ galleryKey NOTIFY galleryChanged)
    Q_PROPERTY(QList<Topic> themes READ themes NOTIFY galleryChanged)
    Q_PROPERTY(QList<Topic> recognizedTopics READ recognizedTopics NOTIFY galleryChanged)
    Q_PROPERTY(bool overCap READ overCap NOTIFY galleryChanged)

public:
    // Starts on the home route with no project open and every property at its initial value, reads the
    // project list, and flushes the pending save when the application is about to quit.
    explicit Desk(DeskServices services = DeskServices::standard(), QObject *parent = nullptr);
    // Writes the pending save before the controller goes.
    ~Desk() override;

    // Notified state.
    const std::optional<WeddingJob> &job() const { return m_job; }
    const Rules &rules() const { return m_rules; }
    ShootingType selectedType() const { return m_selectedType; }
    const DeskRoute &route() const { return m_route; }
    const QList<ProjectSummary> &projects() const { return m_projects; }
    std::optional<FinderColor> colorFilter() const { return m_colorFilter; }
    int minimumRating() const { return m_minimumRating; }
    std::optional<FrameDirection> frameDirection() const { return m_frameDirection; }
    std::optional<FrameRatio> frameRatio() const { return m_frameRatio; }
    std::optional<PhotoColor> imageColor() const { return m_imageColor; }
    const std::optional<QString> &fileFormatFilter() const { return m_fileFormatFilter; }
    bool hideDeferredReviews() const { return m_hideDeferredReviews; }
    std::optional<ReviewTier> reviewTier() const { return m_reviewTier; }
    std::optional<TechnicalIssue> issueFilter() const { return m_issueFilter; }
    const std::optional<QString> &lookFilter() const { return m_lookFilter; }
    std::optional<QUuid> personFilter() const { return m_personFilter; }
    bool unassignedPeople() const { return m_unassignedPeople; }
    const std::optional<ImportPreview> &importPreview() const { return m_importPreview; }
    std::optional<QUuid> runningProject() const { return m_runningProject; }
    const QList<QUrl> &scanningPreviews() const { return m_scanningPreviews; }
    int queuedCount() const { return m_queuedCount; }
    int queuePosition() const { return m_queuePosition; }
    bool recursive() const { return m_recursive; }
    // The running operation's text, for display (`busyWork` names the operation).
    std::optional<QString> busy() const { return m_busy ? std::optional(rawValue(*m_busy)) : std::nullopt; }
    const std::optional<BusyWork> &busyWork() const { return m_busy; }
    int done() const { return m_done; }
    int total() const { return m_total; }
    const QString &current() const { return m_current; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<QString> &syncNotice() const { return m_syncNotice; }
    const std::optional<QUrl> &result() const { return m_result; }
    const std::optional<Delivery::Attempt> &lastAttempt() const { return m_lastAttempt; }
    bool editingRules() const { return m_editingRules; }
    const PhotoMap &photos() const { return m_photos; }
    const ProposalMap &proposals() const { return m_proposals; }
    GalleryStatus filter() const { return m_filter; }
    const std::optional<QString> &replacementNotice() const { return m_replacementNotice; }
    std::optional<Topic> topic() const { return m_topic; }
    const std::optional<QSet<QString>> &coverageIDs() const { return m_coverageIDs; }
    const QString &query() const { return m_query; }

    // What the window writes: the draft settings of the setup page, the gallery filters, dismissing an
    // alert or a notice, and closing the rescreen sheet.
    void setRules(const Rules &rules);
    void setSelectedType(ShootingType type);
    void setRecursive(bool recursive);
    void setColorFilter(std::optional<FinderColor> color);
    void setMinimumRating(int stars);
    void setFrameDirection(std::optional<FrameDirection> direction);
    void setFrameRatio(std::optional<FrameRatio> ratio);
    void setImageColor(std::optional<PhotoColor> color);
    void setFileFormatFilter(const std::optional<QString> &format);
    void setHideDeferredReviews(bool hide);
    void setReviewTier(std::optional<ReviewTier> tier);
    void setIssueFilter(std::optional<TechnicalIssue> issue);
    void setLookFilter(const std::optional<QString> &look);
    void setPersonFilter(std::optional<QUuid> person);
    void setUnassignedPeople(bool unassigned);
    void setFilter(GalleryStatus status);
    void setTopic(std::optional<Topic> topic);
    void setCoverageIDs(const std::optional<QSet<QString>> &ids);
    void setQuery(const QString &query);
    void setError(const std::optional<QString> &error);
    void setEditingRules(bool editing);
    void clearImportPreview();
    void clearSyncNotice();

    // Derived, read-only.
    // The projects the library page lists: those of the route's shooting type on a typed library route,
    // all of them otherwise, in list order.
    QList<ProjectSummary> libraryProjects() const;
    // The unfinished ones of `libraryProjects`, in the same order: what the batch start scans.
    QList<ProjectSummary> queuedProjects() const;
    // The folder name of the project being scanned, as the project list knows it.
    std::optional<QString> runningName() const;
    // Whether the open job is finished (false without one).
    bool scanFinished() const;
    // Whether a rescreen under the draft rules and type should first bring the photos' analysis up to
    // date.
    bool canRefreshTechnical() const;
    // The proposal function the controller was given, for a trial run of the selection (the rescreen
    // preview); a copy may be called on any thread, on a job copy of its own.
    const ScanServices::Propose &proposer() const { return m_services.propose; }

    // Pages and history. Failures go to `error` as their own description.
    void navigate(const DeskRoute &route);
    void moveBack();
    void moveForward();
    // Writes the setup page's draft settings into the open unfinished project when they differ from its
    // job. Throws "请先填写有效的筛选张数。" when the draft rules are not valid after their note is read,
    // or the project library's failure; nothing is written then.
    void leaveDraft();

    // Removes a project from the library and everything in the controller that still names it.
    void deleteProject(const QUuid &id);

    // Saving. `flushPendingSave` writes the pending job now, waiting for a save that is running; it
    // returns false when the write failed (the job then stays pending and `error` says why).
    bool flushPendingSave();

    // The steps every change of the open job ends with: applying the changed job, refreshing its row of
    // the project list, and scheduling its save. Called by the controller's own operations.
    void load(WeddingJob job, bool refreshRelations);
    void updateProjectSummary(const WeddingJob &job);
    void scheduleSave(const WeddingJob &job);
    // Re-reads the project list; a failure leaves the list as it was.
    void refreshProjects();

    // Review edits of the open job. Each works on a copy of the job and ends as every change does
    // (applied, summarised, saved once); the undoable ones first push the state they replace onto
    // `recentEdits`, at most 40 deep. A refusal (no job, busy where the edit refuses, a failed
    // precondition) changes nothing at all. Change signals are held until the edit returns.
    //
    // Sets (a choice) or removes (none) the photographer's decision of every readable id.
    void choices(const QSet<QString> &ids, std::optional<ManualChoice> choice);
    // Keep for `id`, exclude for every other readable id of `in`; nothing when `id` is not readable.
    void keepOnly(const QString &id, const QList<QString> &in);
    // Adds the ids to (true) or removes them from (false) the deferred reviews, photo or not.
    void setDeferred(const QSet<QString> &ids, bool value);
    // 1 to 5 stars, 0 removes the rating; both drop the older star mark. Refuses while busy, on an
    // empty set and outside 0 to 5.
    void setRating(int rating, const QSet<QString> &on);
    // Sets or removes the colour label of every readable id; refuses while busy.
    void setColor(std::optional<FinderColor> color, const QSet<QString> &on);
    // Swaps a kept photo of the comparison for one that is not kept: the kept one is excluded, the
    // candidate kept, the replacement recorded (and, when the rules ask for them, the preference). Sets
    // a notice naming both. `comparing` is the comparison sheet's list; without one, the candidate's
    // `comparisonPhotos`. Refuses while busy.
    void replace(const QString &kept, const QString &candidate,
        const std::optional<QList<QString>> &comparing = std::nullopt);
    // Keeps `a` and keeps or excludes `b`; both must be readable and compared. Refuses while busy.
    void keepCompared(const QString &a, const QString &b, bool both, const QList<QString> &comparing);
    // Gives the photo a new file stem for delivery (its own stem removes the new one). Returns false
    // when nothing was stored: without a job, a photo, or while busy, silently; for an invalid name or
    // one another readable photo of the folder already has, with the reason in `error`.
    bool rename(const Photo &photo, const QString &stem);
    // Sets (a moment) or removes (none) the anchor of the photo's camera at its capture time; only in
    // weddings and for photos with a capture time. Re-proposes.
    void setAnchor(const Photo &photo, std::optional<WeddingMoment> moment);
    // Toggles a face of the photo as a priority person of its comparison group (none: clears the
    // group's), when the group holds two photos or more and the marks change. Re-proposes and sets a
    // notice. Refuses while busy.
    void updatePriority(const Photo &photo, std::optional<qsizetype> faceIndex);
    // Group edits: not undoable, each re-proposes. `split` cuts the group before a photo other than its
    // first; `merge` appends a later group to it (refuses while busy); `setPortraitGroupLimit` keeps 1
    // to 99 photos of a group portrait (refuses while busy).
    void split(const PhotoGroup &group, const QString &before);
    void merge(const PhotoGroup &group, const QUuid &other);
    void setPortraitGroupLimit(int limit, const QUuid &group);
    // Restores the manual review state the last undoable edit replaced, re-proposing only when its
    // moment anchors or priority faces differ. Refuses while busy or for a snapshot of another job.
    void undoReviewEdit();

    // Review queries over the applied job. Read-only; the coverage properties keep their result until
    // the next applied job.
    //
    // The similar-frame sections of `matching` (photo ids, as a rule a gallery filter's matches), in the
    // order of `visualGroups`; ids outside every similar-frame group are dropped.
    QList<BurstSection> burstSections(const QList<QString> &matching) const;
    // The capture-scene sections of `matching`, in the order of `shootingScenes`.
    QList<SceneSection> sceneSections(const QList<QString> &matching) const;
    // The moments of a wedding and how they are covered; empty without a job.
    QList<MomentCoverage> moments() const;
    // The sections of the day that keep fewer photos than the rules ask ("婚礼仪式 2 张"); empty without
    // a job.
    QList<QString> sectionShortfalls() const;
    // The job's groups of two or more photos, at least two of them formal group portraits, that keep no
    // photo although one of them is still available (neither excluded by the photographer nor unreadable).
    QList<PhotoGroup> unkeptPortraitGroups() const;
    // The neighbour pairs among `matching` whose two photos are both kept and not both confirmed by the
    // photographer, joined into clusters in capture order.
    QList<QList<QString>> retainedComparisonGroups(const QList<QString> &matching) const;
    // Gallery queries. A query is one pass over the ids; `facets` and `statusIDs` keep their last result
    // until a filter changes or an applied job changes what it was made from.
    //
    // The current filters as one value; the review tier and hiding deferred reviews count only under
    // the review status.
    GalleryFilterKey galleryKey() const;
    // The ids of `ids` (in their order) that pass every filter of `key`, and, when `countFacets`, next
    // to each facet value the number of photos it would leave with every other filter applied.
    FacetCounts galleryResults(
        const GalleryFilterKey &key, const QList<QString> &ids, bool countFacets) const;
    // `galleryResults` of the current filters over `statusIDs`, computed again only for another key.
    const FacetCounts &facets();
    // How many photos each status button stands for.
    int count(GalleryStatus status) const;
    // The ids of the current status in capture order; under review the engine's urgent doubts first.
    const QList<QString> &statusIDs();
    // The gallery list and its sections for the current filters (one pass over `facets().matches`).
    GallerySections gallerySections();
    // The gallery list alone: what the grid shows, in its order, and what selections, paging and
    // comparisons walk.
    QList<QString> galleryIDs();
    // Puts every gallery filter but the status back to its cleared value.
    void clearGalleryFilters();
    // Shows every photo of the moment's shooting sequences, whatever its status.
    void viewWeddingCandidates(WeddingMoment moment);
    // The topics of the open job's shooting type (the general type's without a job).
    QList<Topic> themes() const;
    // The `themes` that at least one photo of the project carries.
    QList<Topic> recognizedTopics() const;
    // Whether more photos are kept than the rules' cap allows.
    bool overCap() const;
    // How many times `facets` computed rather than reused its result.
    int galleryQueries = 0;

    // Questions about one photo.
    //
    // The photos to compare it with: its run or similar-frame group under those statuses, else its
    // comparison group of two or more, its run, its similar-frame group, or itself alone.
    QList<QString> comparisonPhotos(const QString &id) const;
    // The kept photos among `comparisonPhotos` it could take the place of, itself excepted.
    QList<QString> replacementOptions(const QString &id) const;
    // The side-by-side comparison that explains a readable photo's review, each call with a new id;
    // absent for any other photo.
    std::optional<PhotoComparison> reviewComparison(const QString &id, const QList<QString> &queue) const;
    // The first review cluster of two or more photos that lists the photo.
    std::optional<ReviewCluster> reviewGroup(const QString &containing) const;
    // The photo's comparison group.
    std::optional<PhotoGroup> group(const QString &id) const;
    // The name shown and the stem delivered, with the photographer's new stem when there is one.
    QString displayName(const Photo &photo) const;
    QString nameStem(const Photo &photo) const;
    // The photo's scan preview in the project's preview folder, whether or not the file exists; none
    // without a project or for a name that is not a plain file name.
    std::optional<QUrl> preview(const Photo &photo) const;

    // Describing photos. Both re-apply, summarise and save the job with every change signal held until
    // they return; neither records an undo step nor waits for an idle workspace.
    //
    // Sets the topics of the readable photos among `ids`: with `replace`, the shooting type's theme
    // topics give way to `topics`, otherwise `topics` are added.
    void tag(const QSet<QString> &ids, const QSet<Topic> &topics, bool replace);
    // Moves photos of a portrait job into the people group `to`, or a new one without it, out of the
    // group the gallery is filtered on.
    void assignPerson(const QSet<QString> &ids, std::optional<QUuid> to);

    // How many applied jobs rebuilt the relations (scenes, runs, groups, tags) rather than reusing them.
    int relationRebuilds = 0;

    // ---- Import and the scan queue ----
    // Prepares draft projects of the chosen locations in the background and publishes them as
    // `importPreview`; with a preset type (given, or the typed library page's) every new draft takes that
    // type, except in the looks flow. Does nothing while busy; failures go to `error`.
    void install(const QList<QUrl> &urls, bool splitParent, bool portraitLooks,
        std::optional<ShootingType> presetType = std::nullopt);
    // Stores the drafts of the published preview `preview` and opens the single project, or the library
    // after a split or several projects. `type` and a `count` above 0 apply to a single draft only.
    void confirmImport(
        const ImportPreview &preview, std::optional<ShootingType> type, std::optional<int> count);
    // Prepares the preview's locations again as one portrait client with several looks.
    void combineLooks(const ImportPreview &preview);
    // Imports what was dropped on a page: its local files and folders, in the drop's order.
    void importDropped(const QList<QUrl> &dropped);
    // The progress sink of long operations: sets `done`, `total` and `current`; ignored while idle.
    void report(int done, int total, const QString &current);
    // Scans the open project when it is unfinished.
    void start();
    // Scans the unfinished projects of the library page, in its order.
    void startQueue();
    // The scan queue over these projects, one after the other; finished ones are passed over. Returns at
    // once; the queue runs in main-thread steps, one per finished scan. Does nothing while busy.
    void run(const QList<QUuid> &ids);
    // The progress page's stop control: the queue ends before its next project and the running scan
    // stops at its next check, keeping what it scanned. Harmless without a scan.
    void stopScan();

    // ---- Delivery, metadata sync and rescreen ----
    // Each runs its work on a value copy of the open job in a background task and does nothing, not even
    // write the pending save, without a job or while busy. Quitting or destroying the controller cancels a
    // delivery or a refresh and waits for every run to end, applying what it returned.
    //
    // Delivers the open project into a dated folder inside `to`: its kept photos (and the review photos
    // with `includeReview`) or exactly `specificIDs`. The outcome goes to `result` and `lastAttempt`; a
    // complete delivery of the kept photos is recorded in the job while its decisions and rules are those
    // delivered; a partial one leaves `retryExport`; a failure goes to `error`.
    void exportTo(const QUrl &to, bool includeReview, const std::optional<QSet<QString>> &specificIDs,
        const OriginalFormat &format, bool copyExistingXMP, bool writeRatings, XMPLabelPreset labelPreset,
        int keepDefaultRating, bool verifyHashes);
    // The progress page's cancel-export control: the running delivery stops before its next file.
    // Harmless without one.
    void cancelExport();
    // Writes stars, rejections and colour labels as XMP beside the originals; the outcome is a notice in
    // `syncNotice`. Not cancellable. JPEGs it rewrote get their new size and date in the open job.
    void syncXMPInPlace(XMPLabelPreset labelPreset, int keepDefaultRating, bool markExcludedReject,
        bool includeReview, bool includeJPG);
    // Opens the rescreen sheet on the open finished project with its rules and type as the draft.
    void openRescreen();
    // Applies the sheet's trial result when it was made for the open job and the current draft: with a
    // technical refresh first when the draft needs one (the plan is then proposed anew), else at once.
    void applyRescreen(const RescreenPreview &preview);
    // Puts back the selection from before the last rescreen, keeping the photographer's later edits.
    void restorePreviousSelection();

    // Export scopes: the scope the gallery's filters give, the photos of a scope (readable ones of the
    // gallery, in its order, within `in` when given), and the short name of the filters.
    ExportScope currentExportScope() const;
    QList<Photo> exportPhotos(
        const ExportScope &scope, const std::optional<QSet<QString>> &in = std::nullopt) const;
    QString exportScopeName() const;

    // Plain stored state (not notified), written by the controller only.
    QList<ReviewCluster> reviewClusters;
    QHash<QString, ReviewTier> reviewTierByID;
    QList<DeskRoute> backRoutes; // oldest first
    QList<DeskRoute> forwardRoutes; // oldest first
    bool pauseRequested = false;
    std::function<void()> retryExport; // resumes a partial delivery; empty when there is none
    std::optional<QFuture<void>> exportTask; // the running delivery
    QList<CaptureScene> shootingScenes;
    QHash<QString, QString> sceneByPhoto;
    QHash<QString, QList<QString>> runByPhoto;
    QSet<QString> visualMatchIDs;
    QList<PhotoGroup> visualGroups;
    QHash<QString, PhotoGroup> visualGroupByID;
    QList<NeighborComparison::Pair> neighborLinks;
    std::map<Topic, int> projectTopicCounts;
    QList<WeddingSequenceCoverage> weddingSequences;
    QHash<QString, GalleryStatus> statusByID;
    QHash<QString, QList<Topic>> tagsByID;
    QHash<QString, PhotoGroup> groupByID;
    QList<QString> orderedPhotoIDs;
    QHash<QString, qsizetype> capturePlace; // each id's place in orderedPhotoIDs
    std::optional<QUrl> projectPreviewDirectory;
    std::map<GalleryStatus, int> statusCounts;
    std::map<GalleryStatus, QList<QString>> idsByStatus;
    FacetCounts cachedGallery;
    std::optional<GalleryFilterKey> lastGalleryFilter;
    mutable std::optional<QList<MomentCoverage>> cachedMoments;
    // Which photos confirm each moment: kept across applied jobs while what the tags are read from is the
    // same, so that the coverage after a review edit reads only the statuses again.
    mutable MomentMembersMemo momentMembers;
    mutable std::optional<QList<QString>> cachedShortfalls;
    mutable std::optional<QList<PhotoGroup>> cachedUnkeptPortraitGroups;
    QList<ReviewEditSnapshot> recentEdits; // the undo stack, oldest first
    std::optional<QFuture<WeddingJob>> scanTask; // the running scan or technical refresh
    // The newest job not yet known to be written, shared with the save that writes it so that an edit
    // copies the job once for saving.
    std::shared_ptr<const WeddingJob> pendingSave;
    quint64 saveGeneration = 0; // one more for every scheduled save, wrapping around
    std::shared_ptr<SaveQueue::Item> saveWorkItem; // the scheduled save, none when null
    QMetaObject::Connection terminateObserver;

signals:
    void jobChanged();
    void rulesChanged();
    void selectedTypeChanged();
    void routeChanged();
    void projectsChanged();
    void colorFilterChanged();
    void minimumRatingChanged();
    void frameDirectionChanged();
    void frameRatioChanged();
    void imageColorChanged();
    void fileFormatFilterChanged();
    void hideDeferredReviewsChanged();
    void reviewTierChanged();
    void issueFilterChanged();
    void lookFilterChanged();
    void personFilterChanged();
    void unassignedPeopleChanged();
    void importPreviewChanged();
    void runningProjectChanged();
    void scanningPreviewsChanged();
    void queuedCountChanged();
    void queuePositionChanged();
    void recursiveChanged();
    void busyChanged();
    void doneChanged();
    void totalChanged();
    void currentChanged();
    void errorChanged();
    void syncNoticeChanged();
    void resultChanged();
    void lastAttemptChanged();
    void editingRulesChanged();
    void photosChanged();
    void proposalsChanged();
    void filterChanged();
    void replacementNoticeChanged();
    void topicChanged();
    void coverageIDsChanged();
    void queryChanged();
    void coverageChanged();
    void galleryChanged();

private:
    using Signal = void (Desk::*)();

    // Holds back the change signals of the assignments made while it lives and emits them, in order,
    // when the outermost one ends.
    class Batch {
    public:
        explicit Batch(Desk &desk);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        Desk &m_desk;
    };

    template <class T, class V> void assign(T &member, V &&value, Signal signal)
    {
        member = std::forward<V>(value);
        announce(signal);
    }
    void announce(Signal signal);

    void activate(const DeskRoute &route);
    // Activates the route; a failure goes to `error` as its description and gives false.
    bool tryActivate(const DeskRoute &route);
    void moveInHistory(QList<DeskRoute> &from, QList<DeskRoute> &to);
    std::optional<QString> flush();
    void finishSave(quint64 generation, const std::exception_ptr &failure);
    void closeJob();
    // Every filter change is a change of the gallery's queries.
    void relayGalleryChanges();
    // Clears the topic, colour, star, frame, format, issue, look, people and search filters, in that
    // order: the gallery filters but the status, the review tier, deferred reviews and coverage.
    void clearNarrowingFilters();

    // The steps that end every accepted review edit (and, without an undo step, every tag and people
    // edit), applied to the edited copy.
    struct EditSteps {
        bool undoable = true;
        bool clearsDelivery = false;
        bool repropose = false;
    };
    void commitEdit(WeddingJob copy, EditSteps steps);
    // `photos` holds the id and its photo has no read error.
    bool isReadable(const QString &id) const;

    // Whether `load` applies the job exactly as given: it holds a plan or needs none, and its photos
    // already follow the rules' group-eye setting.
    bool appliesAsGiven(const WeddingJob &job) const;
    // Whether `load` proposes the job: it is finished, holds no plan and a proposal engine is there.
    bool needsProposal(const WeddingJob &job) const;
    // A photo whose status an applied job changed.
    struct StatusMove {
        QString id;
        GalleryStatus from;
        GalleryStatus to;
    };
    // Derives the statuses, their counts and the review clusters of the job just applied. With the job
    // applied before (`previous`) of the same project and relations, only what the new job changes of
    // their inputs is derived again, and the photos whose status changed are returned; none when every
    // status was derived afresh.
    std::optional<QList<StatusMove>> deriveStatuses(
        const std::optional<WeddingJob> &previous, bool sameProposals);
    // Keeps the gallery memos (the status lists and the facets) over an applied job that changed only
    // statuses of what they were made from (`moves` from `previous`, the review tiers having been
    // `tiersBefore`): a photo leaves the lists and facets of its old status and takes its place in those
    // of its new one; any other change drops the memos.
    void carryGalleryMemos(const WeddingJob &previous, const QList<StatusMove> &moves,
        const QHash<QString, ReviewTier> &tiersBefore);
    // Gallery queries, one photo at a time: what an entry reads besides the photo and its key's filters,
    // the photo's entry (none when a hard filter drops it), and the facet memo without `left`'s photos
    // and with `joined`'s.
    struct FacetContext;
    FacetContext facetContext(const GalleryFilterKey &key) const;
    std::optional<GalleryEntry> facetEntry(
        const GalleryFilterKey &key, const FacetContext &context, const QString &id) const;
    void moveInGallery(const QSet<QString> &left, const QList<QString> &joined);
    // Whether a photo is one of the engine's urgent doubts, which lead the review list.
    bool urgentReview(const QString &id) const;
    // What a status list is ordered by (the capture order; under review the urgent doubts first), and a
    // photo put in its place in such a list.
    std::pair<bool, qsizetype> listPlace(GalleryStatus status, const QString &id) const;
    void insertInPlace(QList<QString> &list, GalleryStatus status, const QString &id) const;
    // The place of each photo id's first record in the job's photos (a path the job lists twice is read
    // from its first record), kept for the photo list it was made from.
    const QHash<QString, qsizetype> &firstRecords(const QList<Photo> &photos);

    // Applying a job: the scene relations, the comparison groups, and the capture-span test they share.
    void rebuildSceneRelations(const WeddingJob &job);
    void rebuildPhotoRelations(const WeddingJob &job);
    void rebuildComparisonGroups(const WeddingJob &job);
    void resetProjectState(const QUuid &id);
    // Whether the photos don't all lie in the burst run of the first one (or it has none).
    bool spansMultipleCaptures(const QList<QString> &ids) const;

    // ---- Import and the scan queue ----
    struct QueueRun;
    // Leaves the draft; a failure goes to `error` as its description and gives false.
    bool tryLeaveDraft();
    void finishInstall(const QList<QUrl> &urls, bool splitParent, bool portraitLooks,
        const QList<ProjectSummary> &existing, const std::optional<ProjectIntake::Prepared> &prepared,
        bool canSplit, const std::exception_ptr &failure);
    void continueQueue(const std::shared_ptr<QueueRun> &queue);
    void startScan(const std::shared_ptr<QueueRun> &queue, int position, const WeddingJob &job);
    void finishScan(const std::shared_ptr<QueueRun> &queue, const std::optional<WeddingJob> &scanned,
        const std::exception_ptr &failure);
    void recordFailure(QueueRun &queue, const QUuid &id, const std::exception_ptr &failure);
    void endQueue(QueueRun &queue);
    // Cancels the running scan and waits until it has stored what it has; its result is dropped.
    void abandonScan();
    std::shared_ptr<QueueRun> m_queue; // the running queue, none when idle

    // ---- Delivery, metadata sync and rescreen ----
    struct DeliveryRun;
    struct SyncRun;
    struct RefreshRun;
    void deliver(const WeddingJob &job, const QUrl &to, const Delivery::ExportOptions &options,
        const std::optional<Delivery::Attempt> &retry);
    void finishDelivery(const std::shared_ptr<DeliveryRun> &run);
    void finishSync(const std::shared_ptr<SyncRun> &run);
    void refreshTechnical(const WeddingJob &job);
    void finishRefresh(const std::shared_ptr<RefreshRun> &run);
    void finishRescreen(WeddingJob job);
    // Cancels the delivery and the refresh, waits for them and the sync, and applies what they returned.
    void settleRuns();
    std::shared_ptr<DeliveryRun> m_delivery; // the run whose outcome is still to be applied
    std::shared_ptr<SyncRun> m_sync;
    std::shared_ptr<RefreshRun> m_refresh;

    QList<Photo> m_recordedPhotos;
    QHash<QString, qsizetype> m_firstRecords;
    // The groups that hold two formal group portraits or more, by place in the job's groups, for the
    // groups and photo map they were found in.
    struct PortraitGroups {
        QList<PhotoGroup> groups;
        PhotoMap photos;
        QList<qsizetype> places;
    };
    mutable std::optional<PortraitGroups> m_portraitGroups;

    DeskServices m_services;
    int m_batchDepth = 0;
    QList<Signal> m_heldSignals;

    std::optional<WeddingJob> m_job;
    Rules m_rules;
    ShootingType m_selectedType = ShootingType::general;
    DeskRoute m_route;
    QList<ProjectSummary> m_projects;
    std::optional<FinderColor> m_colorFilter;
    int m_minimumRating = 0;
    std::optional<FrameDirection> m_frameDirection;
    std::optional<FrameRatio> m_frameRatio;
    std::optional<PhotoColor> m_imageColor;
    std::optional<QString> m_fileFormatFilter;
    bool m_hideDeferredReviews = false;
    std::optional<ReviewTier> m_reviewTier;
    std::optional<TechnicalIssue> m_issueFilter;
    std::optional<QString> m_lookFilter;
    std::optional<QUuid> m_personFilter;
    bool m_unassignedPeople = false;
    std::optional<ImportPreview> m_importPreview;
    std::optional<QUuid> m_runningProject;
    QList<QUrl> m_scanningPreviews;
    int m_queuedCount = 0;
    int m_queuePosition = 0;
    bool m_recursive = true;
    std::optional<BusyWork> m_busy;
    int m_done = 0;
    int m_total = 0;
    QString m_current;
    std::optional<QString> m_error;
    std::optional<QString> m_syncNotice;
    std::optional<QUrl> m_result;
    std::optional<Delivery::Attempt> m_lastAttempt;
    bool m_editingRules = false;
    PhotoMap m_photos;
    ProposalMap m_proposals;
    GalleryStatus m_filter = GalleryStatus::keep;
    std::optional<QString> m_replacementNotice;
    std::optional<Topic> m_topic;
    std::optional<QSet<QString>> m_coverageIDs;
    QString m_query;
};
