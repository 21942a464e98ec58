/*
 * Stores the window's presentation state and announces changes. `assign` compares and stores, and
 * the signal follows, so a slot that calls the getter finds the new value and one that sets the
 * same value again causes no further signal. The two guide flags have no member: they are read
 * from and written to the user settings file on each call, so they outlast the window, while the
 * other values start from the header's defaults.
 */
#include "shell/MainView.h"

#include "model/UserSettings.h"

#include <QSettings>

// Plain setters of the presentation state: each stores the value and announces a real change.

bool MainView::storedFlag(const QString &key) const
{
    // The INI format keeps a flag as text, which `toBool` turns back into a truth value.
    return QSettings(userSettingsFile(), QSettings::IniFormat).value(key, false).toBool();
}

void MainView::storeFlag(const QString &key, bool value)
{
    // The temporary object passes its pending change on to the file when it is destroyed, so no
    // `sync` call is needed.
    QSettings(userSettingsFile(), QSettings::IniFormat).setValue(key, value);
}

void MainView::setDropping(bool value)
{
    if (assign(m_dropping, value))
        emit droppingChanged();
}

void MainView::setZoomPhoto(const std::optional<Photo> &value)
{
    // Optionals compare by content: closing a closed sheet is silent, and moving from one photo
    // straight to a different one emits once.
    if (assign(m_zoomPhoto, value))
        emit zoomPhotoChanged();
}

void MainView::setGuidePage(const std::optional<FirstGuidePage> &value)
{
    if (assign(m_guidePage, value))
        emit guidePageChanged();
}

void MainView::setShowShortcutList(bool value)
{
    if (assign(m_showShortcutList, value))
        emit showShortcutListChanged();
}

void MainView::setShowSidebar(bool value)
{
    if (assign(m_showSidebar, value))
        emit showSidebarChanged();
}

void MainView::setImportType(const std::optional<ShootingType> &value)
{
    if (assign(m_importType, value))
        emit importTypeChanged();
}

void MainView::setImportCount(const QString &value)
{
    if (assign(m_importCount, value))
        emit importCountChanged();
}

void MainView::setGalleryScrollTarget(const std::optional<QString> &value)
{
    // Asking for the same id twice emits once. The grid's return to none is what allows the next
    // request for that photo to be announced.
    if (assign(m_galleryScrollTarget, value))
        emit galleryScrollTargetChanged();
}

bool MainView::sawHomeGuide() const
{
    return storedFlag(QStringLiteral("sorvaniSawHomeGuide"));
}

void MainView::setSawHomeGuide(bool value)
{
    // An absent flag reads as false, so setting false at that point writes no entry and emits
    // nothing.
    if (value == sawHomeGuide())
        return;
    storeFlag(QStringLiteral("sorvaniSawHomeGuide"), value);
    emit sawHomeGuideChanged();
}

bool MainView::sawProjectGuide() const
{
    return storedFlag(QStringLiteral("sorvaniSawProjectGuide"));
}

void MainView::setSawProjectGuide(bool value)
{
    // The key is separate from the home guide's, so finishing one guide leaves the other due.
    if (value == sawProjectGuide())
        return;
    storeFlag(QStringLiteral("sorvaniSawProjectGuide"), value);
    emit sawProjectGuideChanged();
}

void MainView::setSearchFocused(bool value)
{
    if (assign(m_searchFocused, value))
        emit searchFocusedChanged();
}

void MainView::setComparison(const std::optional<PhotoComparison> &value)
{
    // Takes both outcomes of `openComparison`: a model opens the sheet or replaces the one shown,
    // none closes it.
    if (assign(m_comparison, value))
        emit comparisonChanged();
}

void MainView::setRetainedCheck(const std::optional<RetainedCheckRequest> &value)
{
    if (assign(m_retainedCheck, value))
        emit retainedCheckChanged();
}

void MainView::setTopicEdit(const std::optional<TagSession> &value)
{
    if (assign(m_topicEdit, value))
        emit topicEditChanged();
}

void MainView::setFillRequest(const std::optional<FillRequest> &value)
{
    if (assign(m_fillRequest, value))
        emit fillRequestChanged();
}

void MainView::setShowingChanges(bool value)
{
    if (assign(m_showingChanges, value))
        emit showingChangesChanged();
}

void MainView::setShowingTimeline(bool value)
{
    if (assign(m_showingTimeline, value))
        emit showingTimelineChanged();
}

void MainView::setRenamingPhoto(const std::optional<Photo> &value)
{
    if (assign(m_renamingPhoto, value))
        emit renamingPhotoChanged();
}

void MainView::setThumbnailWidth(double value)
{
    // Compared exactly, so going from 230 to 230.1 is a change and is announced. The value is
    // stored as given, without limits.
    if (assign(m_thumbnailWidth, value))
        emit thumbnailWidthChanged();
}

void MainView::setBurstThumbnailWidth(double value)
{
    if (assign(m_burstThumbnailWidth, value))
        emit burstThumbnailWidthChanged();
}

void MainView::setSelectionAnchor(const std::optional<QString> &value)
{
    // Not tied to `marked`: `change` can unmark the anchor's photo and leave the anchor set.
    if (assign(m_selectionAnchor, value))
        emit selectionAnchorChanged();
}

void MainView::setSelectionCursor(const std::optional<QString> &value)
{
    if (assign(m_selectionCursor, value))
        emit selectionCursorChanged();
}

void MainView::setMarked(const QSet<QString> &value)
{
    // Sets compare without regard to order, so the same ids gathered in another order are no
    // change.
    if (assign(m_marked, value))
        emit markedChanged();
}

void MainView::setQuickInspectPhoto(const std::optional<Photo> &value)
{
    if (assign(m_quickInspectPhoto, value))
        emit quickInspectPhotoChanged();
}

void MainView::setBatchNotice(const std::optional<QString> &value)
{
    if (assign(m_batchNotice, value))
        emit batchNoticeChanged();
}

void MainView::setExportRequest(const std::optional<DeliveryExportRequest> &value)
{
    if (assign(m_exportRequest, value))
        emit exportRequestChanged();
}

void MainView::setShowingSyncXMP(bool value)
{
    if (assign(m_showingSyncXMP, value))
        emit showingSyncXMPChanged();
}

void MainView::setProjectPendingDelete(const std::optional<ProjectSummary> &value)
{
    if (assign(m_projectPendingDelete, value))
        emit projectPendingDeleteChanged();
}

void MainView::setShowingFeedback(bool value)
{
    if (assign(m_showingFeedback, value))
        emit showingFeedbackChanged();
}

void MainView::setAvailableUpdate(const std::optional<AppUpdateInfo> &value)
{
    // Storing a version does not itself open the update sheet, which has its own flag.
    if (assign(m_availableUpdate, value))
        emit availableUpdateChanged();
}

void MainView::setShowingUpdateSheet(bool value)
{
    if (assign(m_showingUpdateSheet, value))
        emit showingUpdateSheetChanged();
}
