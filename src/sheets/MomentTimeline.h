#pragma once

#include "grouping/CaptureScenes.h"
#include "model/Photo.h"
#include "shell/TurnUpdate.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

class ActionButton;
class Desk;
class Menu;
class TimelineList;

// The proposed starts of wedding-moment segments: in each capture scene, in order, the first photo with a
// capture time of each camera, looked up in `photos` (ids it lacks are skipped); the scenes in their order.
QList<Photo> timelineStarts(const QList<CaptureScene> &scenes, const QHash<QString, Photo> &photos);

// "婚礼环节时间轴": the marked moment starts of the open job ("<moment> · <id>", each with "移除", which does
// nothing once the photo is gone), following every change of the marks (on the next turn of the event loop);
// then the proposed starts (computed each time the sheet shows, from every capture scene of the job, a
// single photo's included), each "HH:mm:ss" of its capture time, "<camera> · <file name>" and the menu
// "标记起点" of the thirteen moments, which marks that photo. Both
// sections are one painted list (`TimelineList`), so that thousands of starts open at once. "完成" and
// Escape close it, and so do Return and Enter but on a mark or start the list's cursor is on, where they
// act as the row's button. 680 × 480.
//
// Thread contract: main thread.
class MomentTimeline : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize sheetSize { 680, 480 };

    explicit MomentTimeline(Desk &desk, QWidget *parent = nullptr);

    const QList<Photo> &starts() const { return m_starts; }
    TimelineList *list() const { return m_list; }
    ActionButton *doneButton() const { return m_done; }

    // The moments' menu of a start's photo, as "标记起点" opens it; the sheet owns it until it closes.
    Menu *markMenu(const QString &id);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refreshAnchors();
    void refreshStarts();
    void removeAnchor(const QString &id);

    Desk &m_desk;
    QList<Photo> m_starts;
    // The marks' rows are rebuilt on the turn after a change: a row's own "移除" changes them.
    TurnUpdate m_anchorsUpdate;
    TimelineList *m_list;
    ActionButton *m_done;
};
