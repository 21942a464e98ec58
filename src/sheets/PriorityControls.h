#pragma once

#include "model/Face.h"

#include <QWidget>

#include <optional>

class Desk;
class MenuButton;
class QToolButton;
struct Photo;

// The priority-person controls of a comparison pane's footer, for the pane's photo and its focus face:
// nothing unless a job is open and the photo's comparison group holds two photos or more. Then, for a focus
// face that is one of the photo's faces, the borderless toggle "设为本组重点人物" or "取消此人重点"
// (help "仅对该拍摄组的 N 张照片择优"); and, when the group has priority people, the menu "本组重点 N 人" (or
// "重点人物待确认" while fewer of them are found in this photo) with "清除本组全部重点人物". Both are
// `Desk::updatePriority`; the controls keep nothing and are redrawn by `refresh`.
//
// Thread contract: main thread.
class PriorityControls : public QWidget {
    Q_OBJECT

public:
    explicit PriorityControls(Desk &desk, QWidget *parent = nullptr);

    // Shows the controls for the photo and its focus face (none without one); hides itself when neither
    // applies.
    void refresh(const Photo &photo, const std::optional<Face> &face);

    QToolButton *toggle() const { return m_toggle; }
    MenuButton *menu() const { return m_menu; }

private:
    Desk &m_desk;
    QString m_photoID;
    std::optional<qsizetype> m_faceIndex;
    QToolButton *m_toggle;
    MenuButton *m_menu;
};
