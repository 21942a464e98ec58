#pragma once

#include "shell/Presentations.h"

#include <QWidget>

#include <functional>

// The first-run guide laid over the whole work area: a dimmed backdrop that takes every click, and a card
// with the page's points, a summary of the most used shortcuts, "不再自动弹出引导" (runs `endAll`) and
// "开始使用" (runs `finish`; also the Return key). It only calls its actions; its owner closes it. The
// page's title is its accessible name.
//
// It covers its parent and follows the parent's size.
//
// Thread contract: main thread.
class FirstGuideOverlay : public QWidget {
    Q_OBJECT

public:
    FirstGuideOverlay(
        FirstGuidePage page, std::function<void()> endAll, std::function<void()> finish, QWidget *parent);

    FirstGuidePage page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FirstGuidePage m_page;
};
