#pragma once

#include "pages/ProgressWork.h"

#include <QWidget>

class ActionButton;
class Desk;
class LinesLabel;
class QLabel;
class ProgressBar;

// The compact panel of a long operation on the home and library pages: the busy text (and the folder
// being scanned), the queue position from two queued projects on, the stop button of a scan or a
// refresh, the progress bar and the current line. It follows `Desk` while it exists; its pages show it
// only while `Desk.busy` is present.
//
// Thread contract: main thread.
class QueueProgress : public QWidget {
    Q_OBJECT

public:
    explicit QueueProgress(Desk &desk, QWidget *parent = nullptr);

    // The title line, the queue position ("项目 N/M", empty when hidden), the current line.
    QString titleText() const;
    QString queueText() const;
    QString currentText() const;
    ActionButton *button() const { return m_button; }
    ProgressBar *bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    Desk &m_desk;
    LinesLabel *m_title;
    QLabel *m_queue;
    ActionButton *m_button;
    ProgressBar *m_bar;
    LinesLabel *m_current;
};

// Calls the action of a progress button on `Desk`.
void performProgressAction(Desk &desk, ProgressAction action);
