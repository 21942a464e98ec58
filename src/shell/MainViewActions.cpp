/*
 * Carries out judging and opening photos: the desk and `ReviewActions` supply the results, and the
 * view's setters store and announce them.
 */
#include "shell/MainView.h"

#include "model/PhotoStatus.h"
#include "shell/ReviewActions.h"
#include "workspace/Desk.h"

// The review actions shared by every place that judges or opens photos.

void MainView::setNoticeTimer(NoticeTimer timer)
{
    m_noticeTimer = std::move(timer);
}

void MainView::flashBatchNotice(const QString &text)
{
    setBatchNotice(text);
    // Timers are not cancelled, so each checks its own text. With "A" flashed at 0 s and "B" at 1
    // s, the timer of "A" leaves "B" alone at 2.4 s, and "B" goes at 3.4 s.
    m_noticeTimer(batchNoticeDelay, [this, text] {
        if (m_batchNotice == text)
            setBatchNotice(std::nullopt);
    });
}

void MainView::change(const QSet<QString> &ids, ManualChoice choice)
{
    m_desk->choices(ids, choice);
    if (ids.size() > 1)
        flashBatchNotice(ReviewActions::batchNotice(choice, ids.size()));
    // When none of the ids was marked, the set stays equal and no signal follows.
    setMarked(m_marked - ids);
}

void MainView::openComparison(const std::optional<QString> &context)
{
    setComparison(ReviewActions::comparison(
        context, m_desk->galleryIDs(), m_marked, m_selectionAnchor, m_desk->photos()));
}

std::optional<QString> MainView::previewSelection() const
{
    return ReviewActions::previewPhoto(m_desk->galleryIDs(), m_marked, m_selectionAnchor, m_desk->photos());
}

void MainView::editTags(const QSet<QString> &ids)
{
    TagSession session;
    session.ids = ids;
    if (ids.size() == 1) {
        for (const Topic topic : m_desk->tagsByID.value(*ids.begin()))
            session.initial.insert(topic);
    }
    session.available = m_desk->themes();
    setTopicEdit(session);
}

int MainView::commonMarkedRating() const
{
    const std::optional<WeddingJob> &job = m_desk->job();
    std::optional<int> shared;
    // Ratings 3 and 3 give 3; 3 and 5 stop at the second photo with 0. A shared rating of 0 looks
    // the same as a mismatch.
    for (const QString &id : m_marked) {
        const int stars = job ? rating(*job, id) : 0;
        if (shared && *shared != stars)
            return 0;
        shared = stars;
    }
    return shared.value_or(0);
}
