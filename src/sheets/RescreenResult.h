#pragma once

#include <QWidget>

class Desk;
class LinesLabel;
class QLabel;
class RescreenPreviewTask;

// The rescreen sheet's result panel: "重筛预览" on the canvas colour in a rounded, outlined panel, then what
// the trial run says. For a current preview: "保留 N → K 张" (now kept, then kept by the preview) with
// "待复核 P 张" at the trailing edge, the moves in and out of the keeps and the confirmed keeps, the topic
// shortfalls and the kept-count notice when there are any. Otherwise, for a usable draft, a spinner with
// "正在重算…"; for an unusable one "张数设置有效后可预览。".
//
// Follows the task's preview and the controller's draft and job.
//
// Thread contract: main thread.
class RescreenResult : public QWidget {
    Q_OBJECT

public:
    RescreenResult(Desk &desk, const RescreenPreviewTask &task, QWidget *parent = nullptr);

    // What the panel shows.
    enum class Shown { counts, computing, invalid };
    Shown shown() const;

    // Shows what the task and the controller hold now.
    void refresh();

    // The panel's height with counts and one line each of moves, shortfalls and notice: the room the
    // sheet keeps for it, so that the rules above do not move while the panel changes.
    int roomyHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Desk &m_desk;
    const RescreenPreviewTask &m_task;
    QWidget *m_counts;
    QLabel *m_kept;
    QLabel *m_pending;
    LinesLabel *m_moves;
    LinesLabel *m_shortfalls;
    LinesLabel *m_notice;
    QWidget *m_computing;
    LinesLabel *m_invalid;
};
