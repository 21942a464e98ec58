#pragma once

#include "shell/RowTable.h"

#include <QPoint>
#include <QString>

class TimelineRows;

// The moment timeline's one list (`TimelineRows` drawn by `TimelineRowDelegate`), scrolling itself. A
// click on a mark's "移除" asks to remove the mark; a click on a start's "标记起点" asks for the moments'
// menu below the button. From the keyboard, on the current row: Return, Space or the menu key acts as
// its button, and Delete removes a mark; Return and Enter without a current mark or start (none, or a
// section's title) are left to the list's parent. The list performs nothing itself: its owner acts on the
// signals.
//
// Thread contract: main thread.
class TimelineList : public RowTable {
    Q_OBJECT

public:
    explicit TimelineList(QWidget *parent = nullptr);

    TimelineRows &rows() const { return *m_rows; }
    // The face of a row's button in the viewport; empty for a section or a row out of range.
    QRectF buttonRect(int row) const;

signals:
    void removeRequested(const QString &id);
    // `at` is where the menu opens, in global coordinates: below the row's button.
    void markRequested(const QString &id, const QPoint &at);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void press(int row);
    void fitRows();

    TimelineRows *m_rows;
};
