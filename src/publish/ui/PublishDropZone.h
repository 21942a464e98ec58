#pragma once

#include <QWidget>

class ActionButton;
class PublishStudioModel;

// What the studio's source panel shows while it has no source: a dashed card inviting a drop of
// finished pictures ("拖入成片文件夹", "JPG / HEIC / PNG / TIFF") with the button "或选择文件夹"
// (`chooseFolderButton`). While files are dragged over the studio's drop areas (`dragging`) its fill and
// border turn gold. It paints only; the panel takes the drops.
//
// Thread contract: main thread; follows the model's `dragging`.
class PublishDropZone : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 10;

    explicit PublishDropZone(PublishStudioModel &model, QWidget *parent = nullptr);

    ActionButton *chooseFolderButton() const { return m_chooseFolder; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PublishStudioModel &m_model;
    ActionButton *m_chooseFolder;
};
