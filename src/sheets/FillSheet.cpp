/*
 * Gathers the excluded alternates that could fill a shortfall and lets the user tick some and keep
 * them. Showing the sheet loads the candidates into the model; from then on each change of the
 * ticks comes back as `pickedChanged`, and `refresh` derives the texts and the confirm button from
 * the model. Nothing reaches the desk until `confirm` passes the ticked paths on as one `choices`
 * call.
 */
#include "sheets/FillSheet.h"

#include "gallery/CardLook.h"
#include "model/EnumText.h"
#include "model/GalleryStatus.h"
#include "pages/RuleParts.h"
#include "selection/FillCandidates.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/Sheet.h"
#include "shell/SheetLook.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

// Two proposal maps may be in play. `proposals` only feeds the choice and order made by
// `fillCandidates`, while the state and the reason of each row come from `current`, so the list
// agrees with what the workspace shows.
QList<FillCandidate> fillSheetCandidates(Desk &desk, const FillRequest &request)
{
    const std::optional<WeddingJob> &job = desk.job();
    if (!job)
        return {};
    const Desk::ProposalMap &current = desk.proposals();
    // One scored entry is enough to use the workspace's map; the proposer runs only when none has
    // a score.
    const bool scored = std::any_of(current.cbegin(), current.cend(),
        [](const auto &entry) { return entry.second.fillScore.has_value(); });
    const Desk::ProposalMap proposals = scored ? current : desk.proposer()(*job);

    QList<FillCandidate> candidates;
    for (const Photo &photo : fillCandidates(*job, request.moment, proposals)) {
        const auto proposal = current.find(photo.path);
        // A photo without a workspace proposal is skipped, even if a fresh run proposed it. The
        // test for `end()` has to stand before the iterator is read.
        if (desk.statusByID.value(photo.path) != GalleryStatus::exclude || proposal == current.end()
            || proposal->second.state != ProposalState::alternate)
            continue;
        // A photo with an error gets no thumbnail source, but stays in the list.
        candidates.append({ photo, proposal->second.reason,
            photo.error ? std::nullopt
                        : std::optional(cardPreviewSource(*job, photo, desk.preview(photo))) });
    }
    return candidates;
}

// A request without a moment and with a count of 3 gives "交付目标 · 缺 3 张".
QString fillSheetTitle(const FillRequest &request)
{
    return (request.moment ? rawValue(*request.moment) : QStringLiteral("交付目标"))
        + QStringLiteral(" · 缺 %1 张").arg(request.count);
}

namespace {

constexpr int padding = 20;
constexpr int spacing = 12;

} // namespace

FillSheet::FillSheet(Desk &desk, const FillRequest &request, PreviewCache &cache, QWidget *parent)
    : QDialog(parent)
    , m_desk(desk)
    , m_request(request)
    , m_model(this)
    , m_list(new FillCandidateList(m_model, cache))
    , m_title(ruleLabel(fillSheetTitle(request), TextStyle::title2, Colors::ink()))
    , m_counts(ruleLabel(QString(), TextStyle::callout, Colors::muted()))
    , m_preselect(new ActionButton(QString()))
    , m_cancel(new ActionButton(QStringLiteral("取消")))
    , m_confirm(new ActionButton(QString(), true))
{
    setObjectName(sheetName(Sheet::fill));
    setWindowTitle(sheetTitle(Sheet::fill));
    paintAsSheet(*this);
    setFixedSize(sheetSize);
    m_title->setFont(textFont(TextStyle::title2, QFont::Bold));
    m_title->setObjectName(QStringLiteral("fill-title"));
    m_counts->setObjectName(QStringLiteral("fill-counts"));
    m_preselect->setObjectName(QStringLiteral("fill-preselect"));
    m_cancel->setObjectName(QStringLiteral("fill-cancel"));
    m_confirm->setObjectName(QStringLiteral("fill-confirm"));

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->addWidget(m_title);
    QHBoxLayout *counts = ruleRow(10);
    counts->addWidget(m_counts);
    counts->addStretch(1);
    counts->addWidget(m_preselect);
    stack->addLayout(counts);
    stack->addWidget(m_list, 1);
    QHBoxLayout *buttons = ruleRow(10);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    stack->addLayout(buttons);

    // Reads the request's count at the click; `pickFirst` itself copes with fewer candidates.
    connect(m_preselect, &QAbstractButton::clicked, this, [this] { m_model.pickFirst(m_request.count); });
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QAbstractButton::clicked, this, &FillSheet::confirm);
    connect(&m_model, &FillCandidateModel::pickedChanged, this, &FillSheet::refresh);
    // Gives the labels their first texts and disables confirming, as the model is still empty
    // until the sheet is shown.
    refresh();
}

void FillSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns. Loading then would clear the user's ticks, so only a show made by the program loads
    // the candidates.
    if (!event->spontaneous() && m_desk.job())
        m_model.setCandidates(fillSheetCandidates(m_desk, m_request));
}

void FillSheet::refresh()
{
    const int candidates = int(m_model.candidates().size());
    const int picked = int(m_model.picked().size());
    m_counts->setText(QStringLiteral("合格备选 %1 张 · 已勾选 %2 张").arg(candidates).arg(picked));
    // Promises no more than can be ticked: a request for 5 with 3 candidates offers 3, and a
    // negative count reads as 0.
    m_preselect->setText(
        QStringLiteral("勾选排名靠前的 %1 张").arg(std::max(0, std::min(m_request.count, candidates))));
    m_confirm->setText(QStringLiteral("确认补入 %1 张").arg(picked));
    // With a request for 3, ticking 1 to 3 photos enables the button and a fourth disables it
    // again.
    m_confirm->setEnabled(picked >= 1 && picked <= m_request.count);
}

void FillSheet::confirm()
{
    // Holds the same limits as the button's enabled state, so the edit does not depend on how this
    // was called.
    if (m_model.picked().isEmpty() || m_model.picked().size() > m_request.count)
        return;
    m_desk.choices(m_model.picked(), ManualChoice::keep);
    accept();
}
