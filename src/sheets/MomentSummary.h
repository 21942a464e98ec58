#pragma once

#include "sheets/DeliveryFacts.h"

#include <QList>
#include <QWidget>

class LinesLabel;
class MenuButton;

// How the photos a delivery takes cover the moments of the wedding day: a menu titled with the number of
// moments the delivery touches that lists every moment with its count (and its minimum in a full
// delivery), and in a full delivery the number of moments below their minimum, in gold. Informative
// only: its rows do nothing. The tooltip says how photos are counted.
//
// Thread contract: main thread.
class MomentSummary : public QWidget {
    Q_OBJECT

public:
    explicit MomentSummary(QWidget *parent = nullptr);

    // Shows these rows (the workspace's coverage; none for a job without moments).
    void present(const QList<DeliveryMomentRow> &rows, bool fullDelivery);

    MenuButton *menu() const { return m_menu; }
    LinesLabel *shortfall() const { return m_shortfall; }
    // The menu's rows as they read now.
    QStringList rowTexts() const;

private:
    QList<DeliveryMomentRow> m_rows;
    bool m_fullDelivery = false;
    MenuButton *m_menu;
    LinesLabel *m_shortfall;
};
