/*
 * Covers the workspace controller's start and end, its change signals and its plain setters. The
 * setters go through assign(), which stores the value and hands its signal to announce(); that
 * emits at once or, while a Batch lives, holds the signal until the outermost Batch ends. Quitting
 * and destruction run the same three steps in the same order, with the save last.
 */
#include "workspace/Desk.h"

#include <QCoreApplication>

Desk::Desk(DeskServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    relayGalleryChanges();
    refreshProjects();
    // Flushed at once: a call queued now would never run once the event loop has ended. A running
    // delivery, refresh or scan is stopped first and awaited, and so is a sync, so that nothing is still
    // writing when the program ends.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        // With `this` as context the connection ends with the controller, so the handler cannot
        // run on a destroyed one.
        terminateObserver = connect(
            application, &QCoreApplication::aboutToQuit, this,
            [this] {
                // Settling applies what the ended runs returned, which can leave a changed job to
                // save, so the flush has to come last.
                settleRuns();
                abandonScan();
                flushPendingSave();
            },
            Qt::DirectConnection);
    }
}

Desk::~Desk()
{
    // Nobody is left to show a failure; the job is written if the library lets it.
    const QSignalBlocker silence(this);
    // Runs whether or not aboutToQuit came first; a controller destroyed while the application
    // goes on has only this pass.
    settleRuns();
    abandonScan();
    flushPendingSave();
}

Desk::Batch::Batch(Desk &desk)
    : m_desk(desk)
{
    ++m_desk.m_batchDepth;
}

Desk::Batch::~Batch()
{
    // Batches nest by count: with two open, the inner end brings the depth to 1 and emits nothing,
    // the outer one brings it to 0 and emits everything held.
    if (--m_desk.m_batchDepth > 0)
        return;
    // The list is taken out before emitting, so a slot that opens a Batch of its own starts with
    // an empty list and cannot emit these signals again.
    const QList<Signal> held = std::exchange(m_desk.m_heldSignals, {});
    for (Signal signal : held)
        (m_desk.*signal)();
}

// Held signals are not merged: a property assigned twice within a batch is announced twice at its
// end.
void Desk::announce(Signal signal)
{
    if (m_batchDepth > 0)
        m_heldSignals.append(signal);
    else
        (this->*signal)();
}

void Desk::setRules(const Rules &rules)
{
    assign(m_rules, rules, &Desk::rulesChanged);
}
void Desk::setSelectedType(ShootingType type)
{
    assign(m_selectedType, type, &Desk::selectedTypeChanged);
}
void Desk::setRecursive(bool recursive)
{
    assign(m_recursive, recursive, &Desk::recursiveChanged);
}
void Desk::setColorFilter(std::optional<FinderColor> color)
{
    assign(m_colorFilter, color, &Desk::colorFilterChanged);
}
// Stores the number as given, without a range check.
void Desk::setMinimumRating(int stars)
{
    assign(m_minimumRating, stars, &Desk::minimumRatingChanged);
}
void Desk::setFrameDirection(std::optional<FrameDirection> direction)
{
    assign(m_frameDirection, direction, &Desk::frameDirectionChanged);
}
void Desk::setFrameRatio(std::optional<FrameRatio> ratio)
{
    assign(m_frameRatio, ratio, &Desk::frameRatioChanged);
}
void Desk::setImageColor(std::optional<PhotoColor> color)
{
    assign(m_imageColor, color, &Desk::imageColorChanged);
}
void Desk::setFileFormatFilter(const std::optional<QString> &format)
{
    assign(m_fileFormatFilter, format, &Desk::fileFormatFilterChanged);
}
void Desk::setHideDeferredReviews(bool hide)
{
    assign(m_hideDeferredReviews, hide, &Desk::hideDeferredReviewsChanged);
}
void Desk::setReviewTier(std::optional<ReviewTier> tier)
{
    assign(m_reviewTier, tier, &Desk::reviewTierChanged);
}
void Desk::setIssueFilter(std::optional<TechnicalIssue> issue)
{
    assign(m_issueFilter, issue, &Desk::issueFilterChanged);
}
void Desk::setLookFilter(const std::optional<QString> &look)
{
    assign(m_lookFilter, look, &Desk::lookFilterChanged);
}
void Desk::setPersonFilter(std::optional<QUuid> person)
{
    assign(m_personFilter, person, &Desk::personFilterChanged);
}
void Desk::setUnassignedPeople(bool unassigned)
{
    assign(m_unassignedPeople, unassigned, &Desk::unassignedPeopleChanged);
}
void Desk::setFilter(GalleryStatus status)
{
    assign(m_filter, status, &Desk::filterChanged);
}
void Desk::setTopic(std::optional<Topic> topic)
{
    assign(m_topic, topic, &Desk::topicChanged);
}
void Desk::setCoverageIDs(const std::optional<QSet<QString>> &ids)
{
    assign(m_coverageIDs, ids, &Desk::coverageIDsChanged);
}
void Desk::setQuery(const QString &query)
{
    assign(m_query, query, &Desk::queryChanged);
}
void Desk::setError(const std::optional<QString> &error)
{
    assign(m_error, error, &Desk::errorChanged);
}
void Desk::setEditingRules(bool editing)
{
    assign(m_editingRules, editing, &Desk::editingRulesChanged);
}
// Emits even when there was no preview. WorkAreaSheets listens to this signal to reset the
// confirmation's type and count and to reconsider a guide put aside.
void Desk::clearImportPreview()
{
    assign(m_importPreview, std::nullopt, &Desk::importPreviewChanged);
}
void Desk::clearSyncNotice()
{
    assign(m_syncNotice, std::nullopt, &Desk::syncNoticeChanged);
}

bool Desk::scanFinished() const
{
    // The emptiness test has to come first, as reading through an empty optional is undefined
    // behaviour.
    return m_job && m_job->finished;
}
