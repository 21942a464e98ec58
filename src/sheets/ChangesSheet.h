#pragma once

#include "grouping/PhotoComparison.h"

#include <QDialog>

#include <functional>

class ActionButton;
class ChangeList;
class Desk;

// "上次重筛的交付变化": the delivery changes of the open job's last rescreen, live (`ChangeList`), each
// with the comparison that explains it, and "完成". Shown over the main window while the view shows the
// changes, and over the delivery sheet when that sheet opens it over itself.
//
// Each press of a row's button opens a fresh comparison over this sheet, without pair navigation, through
// `OpenComparison`, called with this sheet and the comparison. "完成" and Escape close the sheet.
//
// 680 × 460.
//
// Thread contract: main thread.
class ChangesSheet : public QDialog {
    Q_OBJECT

public:
    using OpenComparison = std::function<void(QWidget &over, const PhotoComparison &comparison)>;

    static constexpr QSize sheetSize { 680, 460 };

    ChangesSheet(Desk &desk, OpenComparison openComparison, QWidget *parent = nullptr);

    ChangeList *list() const { return m_list; }
    ActionButton *doneButton() const { return m_done; }

private:
    Desk &m_desk;
    OpenComparison m_openComparison;
    ChangeList *m_list;
    ActionButton *m_done;
};
