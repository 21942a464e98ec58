#pragma once

#include "grouping/PhotoComparison.h"
#include "grouping/RetainedSimilarity.h"
#include "sheets/RetainedPairNavigation.h"
#include "shell/Presentations.h"

#include <QDialog>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ActionButton;
class Desk;
class LinesLabel;
class QLabel;
class QProgressBar;
class QThreadPool;
class SheetWindow;

// "检查已留相似画面": checks the kept frames of a request for near-identical pairs, then pages through the
// pairs it found, each in a comparison of its own.
//
// The check starts when the sheet first shows: `check` (the similar-frame check) runs on a worker of
// `pool` over copies of the frames and the project's preview folder. Its progress and its report come back
// to the main thread; the report is kept only while the project it was made for is the open one. Closing
// the sheet (or hiding it) cancels the check and drops whatever it still reports, without waiting for it.
// A check that fails leaves the progress showing.
//
// Until a report is kept: the title, a progress bar over the frames, "正在检查本地预览 · n / N 张" and
// "取消检查". A report without pairs: its summary, then why nothing is shown, and "关闭". A report with
// pairs: one page per pair, made by `pairPage` afresh for each (so that each starts as a new comparison):
// the pair's earlier frame as the reference, the later as the candidate, with a `RetainedPairNavigation`
// that pages without wrapping. The page's `close` closes this sheet. The sheet takes the page's size (as
// it stands when made), kept within the window it stands over.
//
// Escape presses the panel's button; on a pair page it reaches the page's own handling first.
//
// Thread contract: main thread; `check` runs on `pool`'s threads.
class RetainedCheckSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int panelWidth = 520;

    using Check = std::function<RetainedSimilarity::Report(const QList<RetainedSimilarity::Frame> &frames,
        const QString &previewFolder, const std::function<void(int processed)> &progress,
        const std::function<bool()> &cancelled)>;
    // Makes the page of one pair: the comparison sheet of the pair with its paging.
    using PairPage = std::function<QWidget *(Desk &desk, const PhotoComparison &comparison,
        RetainedPairNavigation navigation, std::function<void()> close)>;

    // The program's check: `RetainedSimilarity::run`.
    static Check similarityCheck();

    // `pool` defaults to the application's global pool.
    RetainedCheckSheet(Desk &desk, RetainedCheckRequest request, PairPage pairPage,
        Check check = similarityCheck(), QThreadPool *pool = nullptr, QWidget *parent = nullptr);
    ~RetainedCheckSheet() override;

    const RetainedCheckRequest &request() const { return m_request; }
    int processed() const { return m_processed; }
    const std::optional<RetainedSimilarity::Report> &report() const { return m_report; }
    // The pair shown, 0-based.
    int index() const { return m_index; }

    // Shows the pair `step` places away; nothing past the first or the last.
    void move(int step);

    // The parts, for tests.
    QLabel *titleLabel() const { return m_title; }
    QProgressBar *progressBar() const { return m_bar; }
    QLabel *progressLabel() const { return m_progress; }
    LinesLabel *summaryLabel() const { return m_summary; }
    LinesLabel *verdictLabel() const { return m_verdict; }
    ActionButton *closeButton() const { return m_close; }
    // The pair page shown, null on the panel.
    QWidget *page() const { return m_page; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void start();
    void cancel();
    void setProcessed(int processed);
    void finish(RetainedSimilarity::Report report);
    void refresh();
    void showPage();
    void fitPage();

    Desk &m_desk;
    const RetainedCheckRequest m_request;
    PairPage m_pairPage;
    Check m_check;
    QThreadPool *m_pool;
    // The running check's cancel flag, shared with its worker; none before the start.
    std::shared_ptr<std::atomic_bool> m_cancelled;
    int m_processed = 0;
    std::optional<RetainedSimilarity::Report> m_report;
    int m_index = 0;

    QWidget *m_panel;
    QLabel *m_title;
    QProgressBar *m_bar;
    QLabel *m_progress;
    LinesLabel *m_summary;
    LinesLabel *m_verdict;
    ActionButton *m_close;
    QPointer<QWidget> m_page;
    QSize m_pageSize; // the size the page asks for
    SheetWindow *m_window;
};
