#pragma once

#include "gallery/BurstPick.h"
#include "shell/ActionButton.h"
#include "shell/Menu.h"

#include <QPointer>

class Desk;

// The keep-or-replace control as a widget (`BurstPick`): an action button that keeps the candidate,
// replaces the one kept frame, or opens the menu of kept frames to replace, made when it opens. Built
// from its desk, candidate, kept frames and prominence; it reads the workspace again when they change.
//
// Thread contract: main thread, as every widget.
class BurstPickButton : public ActionButton {
    Q_OBJECT

public:
    BurstPickButton(Desk &desk, const Photo &candidate, const QList<QString> &keptIDs, bool prominent,
        QWidget *parent = nullptr);

    void setCandidate(const Photo &candidate, const QList<QString> &keptIDs);
    const BurstPick &pick() const { return m_pick; }
    // The replace menu while it is open.
    Menu *openMenu() const { return m_open; }

private:
    void describe();
    void act();

    Desk &m_desk;
    Photo m_candidate;
    QList<QString> m_keptIDs;
    BurstPick m_pick;
    QPointer<Menu> m_open;
};
