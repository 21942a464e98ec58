/*
 * Lets the user edit the rules and type beside a live preview, then apply it, go back to the
 * result before the last rescreen, or leave. The picker and the form are built on the controller,
 * whose draft the preview task follows; refresh sets the buttons and the hint from both. Showing
 * the sheet starts the task and hiding it stops it. Separately, fitToWindow sets the sheet's
 * height when the layout asks or the window helper calls, and takes missing room from the
 * scrolling rules area.
 */
#include "sheets/RescreenSheet.h"

#include "library/ProjectLibrary.h"
#include "pages/RuleForm.h"
#include "pages/ShootingTypePicker.h"
#include "sheets/RescreenResult.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/ModalSheet.h"
#include "shell/PlainLabel.h"
#include "shell/Scrolling.h"
#include "shell/Sheet.h"
#include "shell/SheetLook.h"
#include "shell/SheetWindow.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"
#include "shell/WorkAreaAlerts.h"
#include "workspace/Desk.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int padding = 24;
constexpr int spacing = 14;
constexpr int formPadding = 3; // above and below the rules form in its scrolling area
constexpr int symbolSide = 13;
// The rules form keeps at least this much height on a low window, and the sheet this much of the window
// free above and below it.
constexpr int leastRulesHeight = 160;
constexpr int windowMargin = 24;

bool hasBackup(const std::optional<WeddingJob> &job)
{
    if (!job)
        return false;
    try {
        return ProjectLibrary::hasRescreenBackup(job->id);
    } catch (...) {
        // A data root that can't be reached holds no backup to restore from.
        return false;
    }
}

} // namespace

// The task has to be constructed before m_result, whose constructor already asks it what to show.
// The window helper's callback reads m_rulesArea, which is null until the body creates it.
RescreenSheet::RescreenSheet(Desk &desk, QThreadPool *pool, QWidget *parent)
    : QDialog(parent)
    , m_desk(desk)
    , m_task(desk, pool)
    , m_form(new RuleForm(desk, true, true))
    , m_rulesArea(nullptr)
    , m_result(new RescreenResult(desk, m_task))
    , m_refreshHint(new QWidget)
    , m_restore(new ActionButton(QStringLiteral("恢复重筛前结果")))
    , m_cancel(new ActionButton(QStringLiteral("取消")))
    , m_apply(new ActionButton(QStringLiteral("应用重新筛选"), true))
    , m_window(new SheetWindow(*this, [this] { fitToWindow(); }))
{
    setObjectName(sheetName(Sheet::rescreen));
    setWindowTitle(QStringLiteral("重新筛选"));
    paintAsSheet(*this);
    setFixedWidth(sheetWidth);
    m_restore->setObjectName(QStringLiteral("rescreen-restore"));
    m_cancel->setObjectName(QStringLiteral("rescreen-cancel"));
    m_apply->setObjectName(QStringLiteral("rescreen-apply"));
    m_refreshHint->setObjectName(QStringLiteral("rescreen-refresh-hint"));

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);

    auto *header = new QVBoxLayout;
    header->setSpacing(3);
    header->addWidget(
        plainLabel(QStringLiteral("重新筛选"), textFont(TextStyle::title2, QFont::Bold), Colors::ink()));
    auto *subtitle = new LinesLabel(TextStyle::callout, Colors::muted(), LinesLabel::allLines);
    subtitle->setText(
        QStringLiteral("改张数或筛选条件后，使用本单已有的分析结果重算。已确认的去留、评级和重命名会保留。"));
    header->addWidget(subtitle);
    stack->addLayout(header);

    stack->addWidget(new ShootingTypePicker(desk));

    auto *formBox = new QWidget;
    auto *formLayout = new QVBoxLayout(formBox);
    formLayout->setContentsMargins(0, formPadding, 0, formPadding);
    formLayout->addWidget(m_form);
    m_rulesArea = verticalScroller(formBox);
    m_rulesArea->setObjectName(QStringLiteral("rescreen-rules"));
    // With the bar there at all times, the form's width doesn't depend on whether it scrolls;
    // fitToWindow subtracts the bar's width on that ground.
    m_rulesArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stack->addWidget(m_rulesArea);

    stack->addWidget(m_result);

    auto *hint = new QHBoxLayout(m_refreshHint);
    hint->setContentsMargins(0, 0, 0, 0);
    hint->setSpacing(6);
    auto *symbol = new QLabel;
    symbol->setPixmap(Symbols::icon(QStringLiteral("viewfinder"), Colors::gold(), symbolSide)
                          .pixmap(symbolSide, symbolSide));
    hint->addWidget(symbol, 0, Qt::AlignTop);
    auto *hintText = new LinesLabel(TextStyle::caption, Colors::gold(), LinesLabel::allLines);
    hintText->setText(QStringLiteral("应用时会为旧项目补查照片主题和技术问题，预估张数可能变化。"));
    hint->addWidget(hintText, 1);
    stack->addWidget(m_refreshHint);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_restore, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel, 0, Qt::AlignVCenter);
    buttons->addWidget(m_apply, 0, Qt::AlignVCenter);
    stack->addLayout(buttons);

    connect(m_restore, &QAbstractButton::clicked, this, &RescreenSheet::confirmRestore);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QAbstractButton::clicked, this, [this] {
        // Asked again at the click: the button is only as fresh as the last refresh, while these
        // calls look at the controller's draft now.
        if (!m_task.current() || !m_task.draftValid())
            return;
        // Applying ends the editing, which restarts the preview task before the sheet goes: the
        // controller gets a copy of its own.
        const RescreenPreview preview = *m_task.preview();
        m_desk.applyRescreen(preview);
    });
    for (auto changed : { &Desk::rulesChanged, &Desk::selectedTypeChanged, &Desk::jobChanged })
        connect(&desk, changed, this, &RescreenSheet::refresh);
    connect(&m_task, &RescreenPreviewTask::previewChanged, this, &RescreenSheet::refresh);
    refresh();
}

void RescreenSheet::refresh()
{
    m_restore->setVisible(hasBackup(m_desk.job()));
    // After an edit the button stays off through the pause and the computation, until a matching
    // preview arrives.
    m_apply->setEnabled(m_task.current() && m_task.draftValid());
    m_refreshHint->setVisible(m_desk.canRefreshTechnical());
}

// Doesn't block: open returns at once, and the restore button's signal does the work later.
void RescreenSheet::confirmRestore()
{
    QMessageBox *box = WorkAreaAlerts::messageBox(QStringLiteral("rescreen-restore-confirm"),
        QStringLiteral("恢复到上次重筛前？手动去留、星级和标记会保留。"));
    QPushButton *restore = box->addButton(QStringLiteral("恢复重筛前结果"), QMessageBox::AcceptRole);
    QPushButton *cancel = box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    // Return and Escape both lead to cancel, so restoring takes a deliberate choice.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Reparenting replaces the window flags, so the box's own are passed along; Qt::Dialog keeps
    // it a window instead of a widget inside the sheet.
    box->setParent(this, box->windowFlags() | Qt::Dialog);
    makeModalSheet(*box);
    connect(restore, &QPushButton::clicked, &m_desk, [desk = &m_desk] { desk->restorePreviousSelection(); });
    box->open();
}

// Closing the sheet in any way but through the controller ends the editing; the frame then puts the job's
// own rules and type back.
void RescreenSheet::reject()
{
    // Hiding comes first: hideEvent stops the task, so the rules put back afterwards start no new
    // preview.
    QDialog::reject();
    // Skipped when the controller has already ended the editing.
    if (m_desk.editingRules())
        m_desk.setEditingRules(false);
}

// The window it stands over was looked up and the sheet fitted to it just before (`SheetWindow`).
void RescreenSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_task.start();
}

void RescreenSheet::hideEvent(QHideEvent *event)
{
    m_task.stop();
    QDialog::hideEvent(event);
}

// The sheet's height follows its content (the result panel's lines come and go) and the window's.
bool RescreenSheet::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    // Lines that appear or vanish lead to this request. Setting a height can cause another, but
    // fitToWindow leaves sizes that already match alone, so the exchange settles.
    if (event->type() == QEvent::LayoutRequest)
        fitToWindow();
    return handled;
}

// Measures the sheet with the rules at their preferred height, then shrinks them by what the
// window lacks. Say the rules take 420, the sheet 760, the panel 60 now and 134 at its roomiest,
// in a window 720 high: the excess is 760 − 60 + 134 − (720 − 48) = 162, so the rules get 258 and
// the sheet 598. Should the panel grow to 134, the sheet reaches 672, just what the margins allow.
void RescreenSheet::fitToWindow()
{
    QLayout *stack = layout();
    const int contentWidth = sheetWidth - 2 * padding;
    const int formWidth = contentWidth - m_rulesArea->verticalScrollBar()->sizeHint().width();
    const int formHeight
        = (m_form->hasHeightForWidth() ? m_form->heightForWidth(formWidth) : m_form->sizeHint().height())
        + 2 * formPadding;
    int rules = std::min(rulesMaxHeight, formHeight);
    // Sets the rules' height before measuring, because the total includes it. The height is
    // captured by reference, so the second call measures the reduced value.
    const auto sheetHeight = [&] {
        if (m_rulesArea->minimumHeight() != rules || m_rulesArea->maximumHeight() != rules)
            m_rulesArea->setFixedHeight(rules);
        return stack->hasHeightForWidth() ? stack->totalHeightForWidth(sheetWidth)
                                          : stack->totalSizeHint().height();
    };
    int height = sheetHeight();
    if (const QWidget *window = m_window->window()) {
        // Room for the result panel at its roomiest, so that the rules keep their height while it changes.
        const int panel = m_result->hasHeightForWidth() ? m_result->heightForWidth(contentWidth)
                                                        : m_result->sizeHint().height();
        const int excess = height - panel + std::max(panel, m_result->roomyHeight())
            - (window->height() - 2 * windowMargin);
        if (excess > 0) {
            // The floor wins on a low window: 420 with an excess of 300 gives 160, not 120, and
            // the sheet eats into the margins. Each call starts again from the preferred height,
            // so a taller window gives the room back.
            rules = std::max(leastRulesHeight, rules - excess);
            height = sheetHeight();
        }
    }
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}
