#pragma once

#include "shell/FolderReveal.h"
#include "publish/PublishPipeline.h"

#include <QUrl>
#include <QWidget>

#include <optional>

class ActionButton;
class LinesLabel;
class ProgressBar;
class PublishStudioModel;
class QLabel;

// The bottom row of the publishing studio: what the run is doing or did, then "开始导出".
//
// While a run works: a 220-wide bar of done over total (a total below 1 counts as 1) and "done/total".
// After a run, while its closing line stands: the line in `coral` when the run has failures, else in
// `mint`; "打开输出" when it wrote a file (the run's project folder, opened in the file manager through
// `open`); the first failure in `coral` on one line. Otherwise "先选成片" or "预计 N 个文件". "开始导出" is
// the prominent button, enabled while the model `canStart`, and starts the run.
//
// Thread contract: main thread, as every widget.
class PublishStudioFooter : public QWidget {
    Q_OBJECT

public:
    static constexpr int barWidth = 220;

    PublishStudioFooter(PublishStudioModel &model, RevealItem open, QWidget *parent = nullptr);

    // The folder "打开输出" opens: two above the first written file (its target folder's parent, the run's
    // project folder), or, when that is gone, the nearest folder above it that still exists. None without
    // a written file.
    static std::optional<QUrl> outputFolder(const PublishSummary &summary);

    ProgressBar *bar() const { return m_bar; }
    QLabel *count() const { return m_count; }
    QLabel *message() const { return m_message; }
    ActionButton *openButton() const { return m_open; }
    LinesLabel *failure() const { return m_failure; }
    QLabel *hint() const { return m_hint; }
    ActionButton *startButton() const { return m_start; }

private:
    void refresh();

    PublishStudioModel &m_model;
    RevealItem m_openFolder;
    ProgressBar *m_bar;
    QLabel *m_count;
    QLabel *m_message;
    ActionButton *m_open;
    LinesLabel *m_failure;
    QLabel *m_hint;
    ActionButton *m_start;
};
