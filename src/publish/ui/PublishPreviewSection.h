#pragma once

#include "publish/PublishTarget.h"

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QWidget>

class Capsule;
class MiddleElidedLabel;
class PublishStudioModel;
class QHBoxLayout;
class QLabel;
class Spinner;

// A chip of the preview's header: a target's ratio ("3:4") on a capsule, gold for the target the preview
// shows. Its accessible name is the target's title.
class RatioChip : public QAbstractButton {
    Q_OBJECT

public:
    explicit RatioChip(PublishTarget target, QWidget *parent = nullptr);

    PublishTarget target() const { return m_target; }
    bool active() const { return m_active; }
    void setActive(bool active);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PublishTarget m_target;
    bool m_active = false;
};

// The box the preview stands in: black at 0.65 inside a hairline, 196 high; the picture fitted 8 inside
// it, or a busy indicator while there is none. Nothing is drawn over the picture.
class PreviewBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int boxHeight = 196;
    static constexpr int inset = 8;

    explicit PreviewBox(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }
    // Where the picture is drawn in the box: fitted inside the inset, centred, its ratio kept.
    static QRectF pictureRect(const QSize &picture, const QRectF &box);
    Spinner *spinner() const { return m_spinner; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_image;
    Spinner *m_spinner;
};

// "效果预览": how the active source comes out for the active target under the settings. Shown only while
// the model has both; the header holds the face badge "已启用人脸防切头" (face boxes under the fill
// layout) and, with two or more chosen targets, one ratio chip per chosen target, the active one lit; a
// click on a chip sets the model's `previewTarget`. Under the box the source's file name (cut in the
// middle) and the target line ("小红书 · 竖版 · 1242×1656"). It follows the model; it stores nothing.
//
// Thread contract: main thread, as every widget.
class PublishPreviewSection : public QWidget {
    Q_OBJECT

public:
    explicit PublishPreviewSection(PublishStudioModel &model, QWidget *parent = nullptr);

    Capsule *faceBadge() const { return m_badge; }
    const QList<RatioChip *> &chips() const { return m_chips; }
    PreviewBox *box() const { return m_box; }
    MiddleElidedLabel *fileName() const { return m_fileName; }
    QLabel *targetLine() const { return m_targetLine; }

private:
    void refresh();

    PublishStudioModel &m_model;
    Capsule *m_badge;
    QHBoxLayout *m_chipRow;
    QList<RatioChip *> m_chips;
    PreviewBox *m_box;
    MiddleElidedLabel *m_fileName;
    QLabel *m_targetLine;
};
