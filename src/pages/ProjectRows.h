#pragma once

#include "library/ProjectSummary.h"
#include "shell/RowTable.h"

#include <QUrl>
#include <QUuid>

class ProjectRowModel;

// A list of project rows (`ProjectRowModel` drawn by `ProjectRowDelegate`): no header, no grid, as tall
// as its rows, so that the page around it scrolls. Clicking a row's open or remove button, Return
// (open), Delete (remove) and the context menu (right click or the menu key) ask for the row's actions;
// the buttons and the menu's open and remove items are disabled while work runs, revealing the folder
// never is. The list performs nothing itself: its owner acts on the signals.
//
// A new list keeps the current project (by id) current.
//
// Thread contract: main thread.
class ProjectRows : public RowTable {
    Q_OBJECT

public:
    explicit ProjectRows(QWidget *parent = nullptr);

    ProjectRowModel &rows() const { return *m_model; }
    void setProjects(
        const QList<ProjectSummary> &projects, const std::optional<QUuid> &runningProject, bool busy);

    // The menu of a row, as the context menu shows it; the caller owns it.
    QMenu *menuFor(int row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void openRequested(const QUuid &id);
    void removeRequested(const ProjectSummary &summary);
    void revealRequested(const QUrl &folder);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void open(int row);
    void remove(int row);
    void fitRows();

    ProjectRowModel *m_model;
};
