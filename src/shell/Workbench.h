#pragma once

#include "workspace/DeskServices.h"

#include <QMainWindow>

class FolderOpenDelegate;
class MainView;

// The one window, "workbench": titled "Sorvani", showing `MainView`, opening at the geometry it had
// when it last closed (kept under "workbench/geometry" in the user's settings), else at 1200 × 820 centred
// on its screen, never smaller than its content's minimum. Its whole frame, title bar included, opens
// inside the screen's available area where that holds the minimum (`WindowFrame`): a default or
// remembered size too large for it is shrunk and centred. The window system tells the frame only once the
// window is shown, so the first frame is corrected then. It has no menu bar; Ctrl+Q closes it, and
// closing it ends the program.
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
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sets the frame for the screen's available area and the frame margins known now.
    void fitScreen();

    MainView *m_view;
    bool m_remembered = false;
    // Until the window is first exposed, when its frame is known.
    bool m_firstFrame = true;
};
