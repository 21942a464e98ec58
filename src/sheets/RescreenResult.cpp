/*
 * Turns the state of the trial run into one of three views: the counts, a spinner, or a hint that
 * the draft is unusable. The view is derived afresh from the task by shown and stored nowhere, so
 * refresh may run at any time and any number of times. Signals from the controller and from the
 * task both lead to refresh, which fills the labels from the preview and then switches the blocks.
 * The sums in roomyHeight repeat the constructor's layout by hand and have to follow its changes.
 */
#include "sheets/RescreenResult.h"

#include "sheets/RescreenPreviewTask.h"
#include "sheets/Spinner.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double cornerRadius = 9;
constexpr int padding = 13;
constexpr int spacing = 7;
constexpr int spinnerSide = 14;

} // namespace

RescreenResult::RescreenResult(Desk &desk, const RescreenPreviewTask &task, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
    , m_task(task)
    , m_counts(new QWidget)
    , m_kept(plainLabel(QString(), textFont(TextStyle::headline), Colors::mint()))
    , m_pending(plainLabel(QString(), textFont(TextStyle::body), Colors::gold()))
    , m_moves(new LinesLabel(TextStyle::caption, Colors::muted(), LinesLabel::allLines))
    , m_shortfalls(new LinesLabel(TextStyle::caption, Colors::gold(), LinesLabel::allLines))
    , m_notice(new LinesLabel(TextStyle::caption, Colors::gold(), LinesLabel::allLines))
    , m_computing(new QWidget)
    , m_invalid(new LinesLabel(TextStyle::caption, Colors::gold(), LinesLabel::allLines))
{
    setObjectName(QStringLiteral("rescreen-result"));
    m_kept->setObjectName(QStringLiteral("rescreen-kept"));
    m_pending->setObjectName(QStringLiteral("rescreen-pending"));
    m_moves->setObjectName(QStringLiteral("rescreen-moves"));
    m_shortfalls->setObjectName(QStringLiteral("rescreen-shortfalls"));
    m_notice->setObjectName(QStringLiteral("rescreen-notice"));
    m_computing->setObjectName(QStringLiteral("rescreen-computing"));
    m_invalid->setObjectName(QStringLiteral("rescreen-invalid"));
    m_invalid->setText(QStringLiteral("张数设置有效后可预览。"));

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->addWidget(
        plainLabel(QStringLiteral("重筛预览"), textFont(TextStyle::callout, QFont::Bold), Colors::ink()));

    auto *counts = new QVBoxLayout(m_counts);
    counts->setContentsMargins(0, 0, 0, 0);
    counts->setSpacing(spacing);
    auto *row = new QHBoxLayout;
    row->addWidget(m_kept);
    row->addStretch(1);
    row->addWidget(m_pending);
    counts->addLayout(row);
    counts->addWidget(m_moves);
    counts->addWidget(m_shortfalls);
    counts->addWidget(m_notice);
    stack->addWidget(m_counts);

    auto *computing = new QHBoxLayout(m_computing);
    computing->setContentsMargins(0, 0, 0, 0);
    computing->setSpacing(6);
    computing->addWidget(new Spinner(spinnerSide));
    computing->addWidget(
        plainLabel(QStringLiteral("正在重算…"), textFont(TextStyle::caption), Colors::ink()));
    computing->addStretch(1);
    stack->addWidget(m_computing);
    stack->addWidget(m_invalid);

    // The count to the left of the arrow comes from the controller, not from the preview, so a job
    // change alone has to redraw it.
    for (auto changed : { &Desk::rulesChanged, &Desk::selectedTypeChanged, &Desk::jobChanged })
        connect(&desk, changed, this, &RescreenResult::refresh);
    connect(&task, &RescreenPreviewTask::previewChanged, this, &RescreenResult::refresh);
    // Comes last: the blocks get their parent when they enter the layout, and showing a block
    // without a parent would open it as a window of its own.
    refresh();
}

RescreenResult::Shown RescreenResult::shown() const
{
    if (m_task.current())
        return Shown::counts;
    return m_task.draftValid() ? Shown::computing : Shown::invalid;
}

void RescreenResult::refresh()
{
    const Shown now = shown();
    if (now == Shown::counts) {
        const RescreenPreview &preview = *m_task.preview();
        // With 300 photos kept now and 280 kept by the preview this reads "保留 300 → 280 张".
        m_kept->setText(
            QStringLiteral("保留 %1 → %2 张").arg(m_desk.count(GalleryStatus::keep)).arg(preview.kept));
        m_pending->setText(QStringLiteral("待复核 %1 张").arg(preview.pending));
        m_moves->setText(QStringLiteral("移出保留 %1 张 · 新增保留 %2 张 · 人工确认保留 %3 张")
                             .arg(preview.removedFromKeeps)
                             .arg(preview.addedToKeeps)
                             .arg(preview.confirmedKeeps));
        m_shortfalls->setText(preview.topicShortfalls.join(QStringLiteral(" · ")));
        // A hidden label takes neither a line nor spacing in the layout; an empty visible one
        // would leave a gap.
        m_shortfalls->setVisible(!preview.topicShortfalls.isEmpty());
        const std::optional<QString> notice = preview.notice();
        m_notice->setText(notice.value_or(QString()));
        m_notice->setVisible(notice.has_value());
    }
    // The view has one value, so exactly one block is switched on. Labels in a hidden counts block
    // keep their old text until the next current preview overwrites it.
    m_counts->setVisible(now == Shown::counts);
    m_computing->setVisible(now == Shown::computing);
    m_invalid->setVisible(now == Shown::invalid);
}

// Adds margins, heading, count row and three caption lines. With line heights of 17 for the
// heading, 18 for the taller count font and 15 for captions: 2 × 13 + 17 + 7 + 18 + 3 × (7 + 15) =
// 134. Each line height is rounded up first, so that fractions can't make the sum too small.
int RescreenResult::roomyHeight() const
{
    const auto line = [](const QFont &font) { return int(std::ceil(QFontMetricsF(font).height())); };
    const int countRow = std::max(line(textFont(TextStyle::headline)), line(textFont(TextStyle::body)));
    return 2 * padding + line(textFont(TextStyle::callout, QFont::Bold)) + spacing + countRow
        + 3 * (spacing + line(textFont(TextStyle::caption)));
}

void RescreenResult::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedCard(painter, rect(), cornerRadius, Colors::canvas(), QPen(Colors::edgeColor(), 1));
}
