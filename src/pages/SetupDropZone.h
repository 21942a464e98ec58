#pragma once

#include "shell/RevealItem.h"

#include <QWidget>

class Desk;
class MainView;
class ActionButton;
class LinesLabel;
class QLabel;

// The setup page's drop zone: where further photos or folders are dropped for a new import. Without a
// project it invites a drop ("拖入照片或文件夹"); with one it names the project's folder, shows its full
// path and offers to show it in the file manager (`reveal`). It takes drops as every file drop target does
// (`FileDrop`); while files are dragged over it (`MainView.dropping`) its fill and dashed border turn gold.
//
// Thread contract: main thread; follows the open job and `MainView.dropping`.
class SetupDropZone : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumHeight = 240;

    SetupDropZone(MainView &view, RevealItem reveal, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void showJob();

    MainView &m_view;
    Desk &m_desk;
    QLabel *m_symbol;
    LinesLabel *m_title;
    LinesLabel *m_detail;
    ActionButton *m_reveal;
};
