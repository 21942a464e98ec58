#pragma once

#include "workspace/DeskServices.h"

#include <QMainWindow>

class FolderOpenDelegate;
class MainView;

// The one window, "workbench": titled "Sorvani", showing `MainView`, opening at 1200 × 820 or at the
// geometry it had when it last closed (kept under "workbench/geometry" in the user's settings), never
// smaller than its content's minimum. It has no menu bar; Ctrl+Q closes it, and closing it ends the
// program.
//
// Thread contract: main thread.
class Workbench : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int defaultWidth = 1200;
    static constexpr int defaultHeight = 820;

    explicit Workbench(FolderOpenDelegate &folders, DeskServices services = DeskServices::standard());

    MainView &mainView() const { return *m_view; }

    // Brings the window to the front, as when a later launch handed over its folders.
    void raiseToFront();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MainView *m_view;
};
