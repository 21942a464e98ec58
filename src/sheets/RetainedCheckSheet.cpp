/*
 * Runs one cancellable check of the requested frames on a pool thread and shows its outcome either
 * as a panel with a verdict or as one page per pair found. The first show starts the worker, whose
 * answers are queued to the main thread, where `setProcessed` and `finish` store them and call
 * `refresh`. `refresh` chooses between panel and page; from the first page on, paging goes through
 * `move` to `showPage`. The flag in `m_cancelled`, shared with the worker, asks it to stop and
 * also voids answers already waiting in the event queue.
 */
#include "sheets/RetainedCheckSheet.h"

#include "model/CancellationError.h"
#include "model/ScanPreview.h"
#include "pages/ProgressBar.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/PlainLabel.h"
#include "shell/Sheet.h"
#include "shell/SheetHeight.h"
#include "shell/SheetLook.h"
#include "shell/SheetWindow.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

constexpr int padding = 22;
constexpr int spacing = 16;

} // namespace

// The returned function captures nothing, so the copy the worker takes shares no state with the
// sheet.
RetainedCheckSheet::Check RetainedCheckSheet::similarityCheck()
{
    return [](const QList<RetainedSimilarity::Frame> &frames, const QString &folder,
               const std::function<void(int)> &progress, const std::function<bool()> &cancelled) {
        return RetainedSimilarity::run(frames, folder, progress, cancelled);
    };
}

// The parts are made without a parent; adding them to the layouts below gives them to the panel,
// and the panel to the sheet, which then deletes them. The pool is only borrowed.
RetainedCheckSheet::RetainedCheckSheet(Desk &desk, RetainedCheckRequest request, PairPage pairPage,
    Check check, QThreadPool *pool, QWidget *parent)
    : QDialog(parent)
    , m_desk(desk)
    , m_request(std::move(request))
    , m_pairPage(std::move(pairPage))
    , m_check(std::move(check))
    , m_pool(pool ? pool : QThreadPool::globalInstance())
    , m_panel(new QWidget)
    , m_title(plainLabel(
          sheetTitle(Sheet::retainedCheck), textFont(TextStyle::title3, QFont::Bold), Colors::ink()))
    , m_bar(new ProgressBar)
    , m_progress(
          plainLabel(QString(), monospacedDigitFont(textFont(TextStyle::body).pixelSize()), Colors::muted()))
    , m_summary(new LinesLabel(TextStyle::body, Colors::muted(), LinesLabel::allLines))
    , m_verdict(new LinesLabel(TextStyle::body, Colors::ink(), LinesLabel::allLines))
    , m_close(new ActionButton(QString()))
{
    setObjectName(sheetName(Sheet::retainedCheck));
    setWindowTitle(sheetTitle(Sheet::retainedCheck));
    paintAsSheet(*this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The sheet takes the size of what it shows: the panel, or a pair's page.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->addWidget(m_panel);

    // With 22 of padding on both sides, the texts have 520 - 44 = 476 to wrap in.
    m_panel->setFixedWidth(panelWidth);
    auto *stack = new QVBoxLayout(m_panel);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_progress->setObjectName(QStringLiteral("retained-progress"));
    m_summary->setObjectName(QStringLiteral("retained-summary"));
    m_verdict->setObjectName(QStringLiteral("retained-verdict"));
    m_close->setObjectName(QStringLiteral("retained-close"));
    stack->addWidget(m_title);
    stack->addWidget(m_summary);
    stack->addWidget(m_verdict);
    stack->addWidget(m_bar);
    stack->addWidget(m_progress);
    stack->addWidget(m_close, 0, Qt::AlignLeft);

    // The button closes the sheet, and so cancels a running check; Escape does the same (`reject`).
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    // `fitPage` reads `m_window`, which is not assigned until this line completes, but it returns
    // earlier while there is no page, and none exists yet.
    m_window = new SheetWindow(*this, [this] { fitPage(); });
    refresh();
}

// A pair's page has its full size wherever the window has room for it; over a smaller window it keeps a
// margin inside the window, as the other sheets do.
void RetainedCheckSheet::fitPage()
{
    if (!m_page)
        return;
    // Starts from the size the page asked for, not from the sheet's present size, so a window that
    // grows again gives the page its full size back. The page's minimum is applied last and wins:
    // over a very small window the sheet exceeds the margin rather than squeezing the page below
    // what it can show.
    QSize size = m_pageSize;
    if (const QWidget *window = m_window->window())
        size = size.boundedTo(window->size() - 2 * QSize(SheetHeight::margin, SheetHeight::margin));
    setFixedSize(size.expandedTo(m_page->minimumSizeHint()));
}

// The worker may still be running after this. It holds its own copies of the check, the frames and
// the flag, so it never reads the sheet's members.
RetainedCheckSheet::~RetainedCheckSheet()
{
    cancel();
}

void RetainedCheckSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window, and
    // start nothing. `m_cancelled` stays set after a cancel, so a sheet runs its check once, even
    // when it is hidden and shown again.
    if (!event->spontaneous() && !m_cancelled)
        start();
}

void RetainedCheckSheet::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Minimising the window is spontaneous too and leaves the check running.
    if (!event->spontaneous())
        cancel();
}

void RetainedCheckSheet::start()
{
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    m_cancelled = cancelled;
    const QPointer<RetainedCheckSheet> back(this);
    // Each answer hops to the main thread, queued on the application, which outlives the sheet; the
    // pointer is read there only, and nothing lands once the check is cancelled.
    const auto answer = [back, cancelled](auto apply) {
        // The flag is tested again at delivery, because an answer posted before the cancel can
        // still be waiting when the cancel comes.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [back, cancelled, apply = std::move(apply)]() mutable {
                if (back && !cancelled->load())
                    apply(*back);
            },
            Qt::QueuedConnection);
    };
    // The captures are evaluated here, on the main thread: the preview folder is looked up and the
    // frames are copied before the worker begins, so it needs nothing from the sheet later.
    m_pool->start([check = m_check, frames = m_request.frames,
                      folder = ScanPreview::folder(m_request.projectID), cancelled, answer] {
        // Testing the flag here only spares the event queue; the test at delivery is the one that
        // decides.
        const auto progress = [cancelled, answer](int processed) {
            if (!cancelled->load())
                answer([processed](RetainedCheckSheet &sheet) { sheet.setProcessed(processed); });
        };
        std::optional<RetainedSimilarity::Report> report;
        // No exception may leave a pool task, so all are caught. The handler returns, which means
        // `report` holds a value wherever the code below takes it.
        try {
            report = check(frames, folder, progress, [cancelled] { return cancelled->load(); });
        } catch (...) {
            // A cancelled check has nothing to say; a failed one leaves the progress showing.
            return;
        }
        answer([report = std::move(*report)](
                   RetainedCheckSheet &sheet) mutable { sheet.finish(std::move(report)); });
    });
}

// Does nothing before the start, and repeating it changes nothing, so hiding and then destroying
// the sheet may both call it.
void RetainedCheckSheet::cancel()
{
    if (m_cancelled)
        m_cancelled->store(true);
}

void RetainedCheckSheet::setProcessed(int processed)
{
    m_processed = processed;
    refresh();
}

void RetainedCheckSheet::finish(RetainedSimilarity::Report report)
{
    // A report for a project that is no longer the open one is dropped.
    const std::optional<WeddingJob> &job = m_desk.job();
    if (!job || job->id != m_request.projectID)
        return;
    // The index is reset before `refresh`, which opens the pair at `m_index` straight away.
    m_report = std::move(report);
    m_index = 0;
    refresh();
}

void RetainedCheckSheet::move(int step)
{
    if (!m_report)
        return;
    // Of 3 pairs, a step of +1 from index 2 gives 3 and a step of -1 from index 0 gives -1; both
    // are refused and the page stays as it is.
    const qsizetype next = qsizetype(m_index) + step;
    if (next < 0 || next >= m_report->pairs.size())
        return;
    m_index = int(next);
    showPage();
}

void RetainedCheckSheet::refresh()
{
    // A report without pairs fails this test (0 < 0) and falls through to the panel with its
    // verdict.
    if (m_report && m_index < m_report->pairs.size()) {
        showPage();
        return;
    }
    const qsizetype frames = m_request.frames.size();
    const bool done = m_report.has_value();
    m_summary->setVisible(done);
    m_verdict->setVisible(done);
    m_bar->setVisible(!done);
    m_progress->setVisible(!done);
    if (done) {
        m_summary->setText(m_report->summary());
        m_verdict->setText(m_report->checked < 2
                ? QStringLiteral("可比较的照片不足两张。")
                : QStringLiteral("在已检查的照片中未找到符合条件的相似照片对。"));
    } else {
        // A range of 0 to 0 would turn the bar into a busy indicator, so a request without frames
        // gets 0 to 1. The value is capped because QProgressBar ignores one beyond its maximum:
        // with 12 frames, a count of 13 fills the bar.
        m_bar->setRange(0, int(std::max<qsizetype>(frames, 1)));
        m_bar->setValue(std::min<qsizetype>(m_processed, m_bar->maximum()));
        m_progress->setText(QStringLiteral("正在检查本地预览 · %1 / %2 张").arg(m_processed).arg(frames));
    }
    m_close->setText(done ? QStringLiteral("关闭") : QStringLiteral("取消检查"));
}

// Needs a kept report with `m_index` inside its pairs; `refresh` and `move` both ensure this
// before calling.
void RetainedCheckSheet::showPage()
{
    const RetainedSimilarity::Pair &pair = m_report->pairs.at(m_index);
    PhotoComparison comparison(pair.left);
    comparison.append({ pair.right });

    // The page keeps both callbacks, so they go through a guarded pointer and do nothing once the
    // sheet is gone.
    const QPointer<RetainedCheckSheet> self(this);
    RetainedPairNavigation navigation { m_index, int(m_report->pairs.size()), m_report->summary(),
        [self](int step) {
            if (self)
                self->move(step);
        } };
    QWidget *page = m_pairPage(m_desk, comparison, std::move(navigation), [self] {
        if (self)
            self->reject();
    });
    // The page that asked for the step is in the middle of handling it: it goes once that is over.
    if (m_page) {
        // Deletion waits for the event loop; hiding the old page now keeps it from taking room in
        // the layout beside the new one.
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    // Read before the layout takes the page over and resizes it.
    m_pageSize = page->size();
    m_panel->hide();
    // Under the panel's constraint the layout would keep setting the sheet to its own size hint,
    // overriding the size `fitPage` sets.
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    layout()->addWidget(page);
    page->show();
    page->setFocus();
    fitPage();
}
