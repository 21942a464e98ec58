/*
 * Shows the decisions open for a photo under review and carries them out through `ComparisonState`
 * and `Desk`. `refresh` reads both afresh and sets every text, visibility and enabled state that
 * can change. It is connected to `Desk`'s signals only, through `m_update`, so a change in the
 * state alone needs a call of the public `refresh`. The walk button's text and its action both
 * rely on `nextPhoto`, which keeps them in step.
 */
#include "sheets/ReviewBlock.h"

#include "model/ManualChoice.h"
#include "sheets/ComparisonState.h"
#include "sheets/RetainedPairControls.h"
#include "sheets/ReviewWalk.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/PlainLabel.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

ActionButton *button(const QString &text, const QString &objectName, const QString &help = {})
{
    auto *made = new ActionButton(text);
    made->setObjectName(objectName);
    if (!help.isEmpty())
        made->setToolTip(help);
    return made;
}

} // namespace

// `state` is held by reference and must outlive the block. The counter and the walk button start
// without text; the `refresh` at the end fills them in.
ReviewBlock::ReviewBlock(ComparisonState &state, std::function<void()> close, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_close(std::move(close))
    , m_update(this, [this] { refresh(); })
    , m_reason(new LinesLabel(TextStyle::callout, Colors::gold(), 2))
    , m_previous(button(QStringLiteral("上一候选"), QStringLiteral("review-previous")))
    , m_counter(
          plainLabel(QString(), monospacedDigitFont(textFont(TextStyle::body).pixelSize()), Colors::muted()))
    , m_next(button(QStringLiteral("下一候选"), QStringLiteral("review-next")))
    , m_keepLeft(button(QStringLiteral("保留左图"), QStringLiteral("review-keep-left"),
          QStringLiteral("保留待判断照片（P）")))
    , m_excludeLeft(button(QStringLiteral("排除左图"), QStringLiteral("review-exclude-left"),
          QStringLiteral("排除待判断照片（X）")))
    , m_keepRight(button(QStringLiteral("保留右图"), QStringLiteral("review-keep-right")))
    , m_swap(button(QStringLiteral("交换保留"), QStringLiteral("review-swap")))
    , m_undo(button(QStringLiteral("撤销"), QStringLiteral("review-undo")))
    , m_walk(button(QString(), QStringLiteral("review-walk")))
{
    m_reason->setObjectName(QStringLiteral("review-reason"));
    m_counter->setObjectName(QStringLiteral("review-counter"));
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(9);
    stack->addWidget(m_reason);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *item : { static_cast<QWidget *>(m_previous), static_cast<QWidget *>(m_counter),
             static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_keepLeft),
             static_cast<QWidget *>(m_excludeLeft), static_cast<QWidget *>(m_keepRight),
             static_cast<QWidget *>(m_swap), static_cast<QWidget *>(m_undo), static_cast<QWidget *>(m_walk) })
        row->addWidget(item, 0, Qt::AlignVCenter);
    row->addStretch(1);
    stack->addLayout(row);

    Desk &desk = state.desk();
    connect(m_previous, &QAbstractButton::clicked, this, [this] { m_state.move(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_state.move(+1); });
    // Makes the click handler for a decision on the left photo (`reference` true) or the right
    // one. The photo is looked up at the click, not here, because stepping and walking on change
    // which photos are shown. Without a candidate, a decision on the right photo does nothing.
    // Capturing `desk` by reference binds to the `Desk` itself, so the handler stays valid after
    // the constructor returns.
    const auto choose = [this, &desk](bool reference, ManualChoice choice) {
        return [this, &desk, reference, choice] {
            const std::optional<QString> photo
                = reference ? std::optional(m_state.comparison().reference) : m_state.candidate();
            if (photo)
                desk.choices({ *photo }, choice);
        };
    };
    connect(m_keepLeft, &QAbstractButton::clicked, this, choose(true, ManualChoice::keep));
    connect(m_excludeLeft, &QAbstractButton::clicked, this, choose(true, ManualChoice::exclude));
    connect(m_keepRight, &QAbstractButton::clicked, this, choose(false, ManualChoice::keep));
    connect(m_swap, &QAbstractButton::clicked, this, [this] { m_state.replace(); });
    connect(m_undo, &QAbstractButton::clicked, &desk, &Desk::undoReviewEdit);
    // The click takes the same path as Return in the sheet.
    connect(m_walk, &QAbstractButton::clicked, this, &ReviewBlock::pressDefault);
    for (auto changed : { &Desk::busyChanged, &Desk::jobChanged })
        connect(&desk, changed, this, [this] { m_update.request(); });
    refresh();
}

// The queue is the one the comparison carries, while statuses and photos are read from `Desk` at
// each call, so a photo decided in the meantime is passed over. A comparison without a review has
// no next photo.
std::optional<QString> ReviewBlock::nextPhoto() const
{
    const PhotoComparison &comparison = m_state.comparison();
    if (!comparison.review)
        return std::nullopt;
    const Desk &desk = m_state.desk();
    return ReviewWalk::next(comparison.review->queue, comparison.reference, desk.statusByID, desk.photos());
}

void ReviewBlock::refresh()
{
    const PhotoComparison &comparison = m_state.comparison();
    const Desk &desk = m_state.desk();
    const auto proposal = desk.proposals().find(comparison.reference);
    m_reason->setText(
        proposal != desk.proposals().end() ? proposal->second.reason : QStringLiteral("由摄影师送复核"));

    const qsizetype count = comparison.candidates.size();
    const bool stepping = count >= 2;
    m_previous->setVisible(stepping);
    m_counter->setVisible(stepping);
    m_next->setVisible(stepping);
    // For 3 candidates at position 0 the counter reads "1/3" and only "下一候选" is on; at position 2,
    // 2 + 1 is not below 3 and only "上一候选" is on.
    m_previous->setEnabled(m_state.position() > 0);
    m_next->setEnabled(m_state.position() + 1 < count);
    m_counter->setText(QStringLiteral("%1/%2").arg(m_state.position() + 1).arg(count));

    const std::optional<QString> candidate = m_state.candidate();
    // The candidate is tested first, since an empty optional must not be dereferenced.
    m_keepRight->setVisible(candidate && !m_state.kept(*candidate));
    m_swap->setVisible(m_state.canReplace());
    m_undo->setEnabled(canUndoReviewEdit(desk));
    // Tells only whether the queue has a next photo. Whether that photo can be compared is found
    // out at the press, which closes the sheet if it cannot.
    m_walk->setText(nextPhoto() ? QStringLiteral("下一待复核") : QStringLiteral("结束复核"));
}

void ReviewBlock::pressDefault()
{
    const PhotoComparison &comparison = m_state.comparison();
    const std::optional<QString> next = nextPhoto();
    std::optional<PhotoComparison> following;
    // The same queue is handed on, so the walk continues through it from the next photo instead of
    // starting a new one.
    if (next && comparison.review)
        following = m_state.desk().reviewComparison(*next, comparison.review->queue);
    // `comparison` refers into the state, which `showReview` may change, so everything needed from
    // it has been read by now. Closing also comes last: nothing of the block is used after
    // `m_close`, which may be empty.
    if (following)
        m_state.showReview(std::move(*following));
    else if (m_close)
        m_close();
}
