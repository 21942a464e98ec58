/*
 * Wraps a BurstPick in a button: describe rebuilds the pick from the stored candidate and kept ids
 * and copies its texts to the button, and act carries out the pick that is on show. Workspace
 * changes reach the button only through setCandidate.
 */
#include "gallery/BurstPickButton.h"

#include "shell/Menu.h"
#include "workspace/Desk.h"

BurstPickButton::BurstPickButton(
    Desk &desk, const Photo &candidate, const QList<QString> &keptIDs, bool prominent, QWidget *parent)
    : ActionButton(QString(), prominent, parent)
    , m_desk(desk)
    , m_candidate(candidate)
    , m_keptIDs(keptIDs)
{
    connect(this, &QAbstractButton::clicked, this, &BurstPickButton::act);
    describe();
}

void BurstPickButton::setCandidate(const Photo &candidate, const QList<QString> &keptIDs)
{
    m_candidate = candidate;
    m_keptIDs = keptIDs;
    describe();
}

void BurstPickButton::describe()
{
    m_pick = burstPick(m_desk, m_candidate, m_keptIDs, prominent());
    setText(m_pick.text);
    setSymbol(m_pick.symbol);
    setToolTip(m_pick.toolTip);
    setAccessibleName(m_pick.accessibleName);
    updateGeometry();
}

void BurstPickButton::act()
{
    if (m_pick.kind != BurstPick::Kind::menu) {
        actOn(m_desk, m_pick);
        return;
    }
    auto *menu = new Menu(this);
    // The menu deletes itself on closing, and m_open, a QPointer, then becomes null by itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillBurstPickMenu(*menu, m_desk, m_pick);
    m_open = menu;
    menu->popup(mapToGlobal(QPoint(0, height())));
}
