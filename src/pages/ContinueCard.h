#pragma once

#include "library/ProjectSummary.h"
#include "shell/RevealItem.h"

#include <QWidget>

class Capsule;
class LinesLabel;
class MainView;
class QAbstractButton;
class QMenu;

// The start page's card of the latest project: one click opens it again, a second button asks to remove
// it (the originals stay), and its menu offers both and showing the source folder. While the workspace
// is busy, opening and removing are disabled; showing the folder is not.
//
// Thread contract: main thread, as every widget.
class ContinueCard : public QWidget {
    Q_OBJECT

public:
    // `reveal` shows the project's source folder in the file manager.
    ContinueCard(MainView &view, RevealItem reveal, QWidget *parent = nullptr);

    const ProjectSummary &project() const { return m_project; }
    void setProject(const ProjectSummary &project);

    QAbstractButton *openButton() const { return m_open; }
    QAbstractButton *removeButton() const { return m_remove; }
    // The card's menu, made anew with the current state: "打开项目", "在文件管理器中显示原片文件夹",
    // a separator and "移除项目…".
    QMenu *makeMenu();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void open();
    void askRemoval();
    void followBusy();

    MainView &m_view;
    RevealItem m_reveal;
    ProjectSummary m_project;
    QAbstractButton *m_open;
    QAbstractButton *m_remove;
    LinesLabel *m_name;
    Capsule *m_chip;
};
