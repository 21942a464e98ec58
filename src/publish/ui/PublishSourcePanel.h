#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class ActionButton;
class Desk;
class MainView;
class MenuButton;
class PublishDropZone;
class PublishSourceList;
class PublishStudioModel;
class QDropEvent;
class QStackedLayout;
class QToolButton;

// The left column of the publishing studio: the pictures of the coming run and every way of adding them.
// Its title row reads "素材", with "清空" while there are sources; below it the drop zone while the list
// is empty, else the list; last the action row: "选择文件夹" and "选择图片" (through the window's folder
// chooser, `MainView::folderPanel`) and the menu "从项目" with the open project's kept photos or all of
// them (disabled while no project is open).
//
// Both the drop zone and the list take drops of files: the model's `dragging` is set while a drag with
// files hovers over them, and a drop hands its local files, in order, to `add` (none when it carries
// none). The panel keeps no state of its own: it works on the studio's model and reads the open project
// from the window's `Desk`; nothing is disabled while a run works.
//
// Thread contract: main thread.
class PublishSourcePanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int columnWidth = 400;
    static constexpr int padding = 16;
    static constexpr int spacing = 10;
    static constexpr int actionSpacing = 8;
    static constexpr int projectMenuWidth = 118;

    PublishSourcePanel(PublishStudioModel &model, MainView &view, QWidget *parent = nullptr);

    // The folder chooser: several folders, "加入发布台"; what is chosen goes to `add`.
    void chooseFolder();
    // The picture chooser: several picture files, "加入发布台"; what is chosen goes to `add`.
    void choosePictures();
    // The open project's kept photos (false) or all its readable photos (true): those whose own file can
    // be published, with their face (else animal) boxes; then, while the project name is empty, the
    // project's title, else its folder's name. Nothing without an open project.
    void addCurrentProject(bool all);
    // A drop on the drop zone or the list: its local files in order go to `add`; always taken.
    void handleDrop(QDropEvent *event);

    PublishDropZone *dropZone() const { return m_dropZone; }
    PublishSourceList *list() const { return m_list; }
    QToolButton *clearButton() const { return m_clear; }
    ActionButton *chooseFolderButton() const { return m_chooseFolder; }
    ActionButton *choosePicturesButton() const { return m_choosePictures; }
    MenuButton *projectMenu() const { return m_project; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSources();
    void followProject();

    PublishStudioModel &m_model;
    MainView &m_view;
    Desk &m_desk;
    QToolButton *m_clear;
    QStackedLayout *m_body;
    PublishDropZone *m_dropZone;
    PublishSourceList *m_list;
    ActionButton *m_chooseFolder;
    ActionButton *m_choosePictures;
    MenuButton *m_project;
};
