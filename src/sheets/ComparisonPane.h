#pragma once

#include "sheets/ComparisonFaces.h"
#include "shell/RoundedCard.h"

#include <QString>

class ComparisonState;
class MenuButton;
class PriorityControls;
class QLabel;
class QVBoxLayout;
struct Photo;

// One side of the comparison: the zoomable view of one photo (set by the sheet) and, below it, the menu
// of the photo's people, on a `canvas` card whose 1-pixel border is `gold` while the pane has the
// keyboard's focus and `edgeColor` otherwise. A press anywhere in the pane focuses it, and the press still
// goes on to the view (a drag starts as ever). Its accessible name is its title, followed by "，键盘焦点"
// while focused.
//
// The face menu lists the photo's people left to right ("从左第 1 人 · 可见睁眼"); choosing one in the
// reference pane anchors both panes on that person, in the candidate pane it sets the candidate's own
// match (anchoring on it first when nothing is anchored). A photo without faces shows
// "未识别到可对照的人脸" when a person is anchored or the photo's group has priority people, else
// nothing. Beside them stand the priority-person controls of the photo and its focus face
// (`PriorityControls`).
//
// Thread contract: main thread.
class ComparisonPane : public RoundedPanel {
    Q_OBJECT

public:
    ComparisonPane(ComparisonState &state, const QString &title, QWidget *parent = nullptr);

    // Puts the photo's view above the footer, replacing the one before (which is deleted).
    void setView(QWidget *view);
    QWidget *view() const { return m_view; }

    // Shows the photo's people and whether the pane has the keyboard's focus.
    void refresh(const Photo &photo, bool focused);

    const QString &title() const { return m_title; }
    const QString &photoID() const { return m_photoID; }
    const ComparisonFaces::Pane &faces() const { return m_faces; }
    bool focused() const { return m_focused; }
    MenuButton *faceMenu() const { return m_faceMenu; }
    QLabel *noFaces() const { return m_noFaces; }
    PriorityControls *priority() const { return m_priority; }

signals:
    // A press in the pane, before the view sees it.
    void pressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);
    void choose(qsizetype index);

    ComparisonState &m_state;
    QString m_title;
    QString m_photoID;
    ComparisonFaces::Pane m_faces;
    bool m_focused = false;
    QVBoxLayout *m_stack;
    QWidget *m_view = nullptr;
    QWidget *m_footer;
    MenuButton *m_faceMenu;
    QLabel *m_noFaces;
    PriorityControls *m_priority;
};
