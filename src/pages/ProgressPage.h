#pragma once

#include "workspace/BusyWork.h"

#include <QWidget>

#include <optional>

class ActionButton;
class Desk;
class LinesLabel;
class MainView;
class PreviewCache;
class QLabel;
class ProgressBar;
class ScanPreviewGrid;

// The work area of a project while a long operation runs: its title large, the progress (a busy bar
// until there is a total, then a gold bar and "done / total <unit>"), the current line, the stop or
// cancel button of the operation and, during a scan, the previews generated so far. It shows the running
// operation's text as its title and follows `Desk`; the route switch replaces it when the operation ends.
//
// Thread contract: main thread.
class ProgressPage : public QWidget {
    Q_OBJECT

public:
    ProgressPage(Desk &desk, PreviewCache &previewCache);

    // The operation the page shows; the running one, set again on every change of it.
    void setWork(const std::optional<BusyWork> &work);

    QLabel *title() const { return m_title; }
    ProgressBar *bar() const { return m_bar; }
    QLabel *count() const { return m_count; }
    LinesLabel *current() const { return m_current; }
    ActionButton *button() const { return m_button; }
    QLabel *previewsHeader() const { return m_previewsHeader; }
    ScanPreviewGrid *previews() const { return m_previews; }

private:
    void refresh();

    Desk &m_desk;
    std::optional<BusyWork> m_work;
    QLabel *m_title;
    ProgressBar *m_bar;
    QLabel *m_count;
    LinesLabel *m_current;
    ActionButton *m_button;
    QLabel *m_previewsHeader;
    ScanPreviewGrid *m_previews;
};
