#pragma once

#include "shell/RowTable.h"

class PublishStudioModel;
class PublishSourceRows;

// The studio's list of sources: one painted row per source (`PublishSourceRows` drawn by
// `PublishSourceDelegate`), only the rows in sight drawn, scrolling itself. The row of the source the
// preview shows is marked. A click on a row picks its source for the preview (`selectedSourceID`); a
// click on its cross removes it. From the keyboard, Return or Space picks the current row and Delete
// removes it.
//
// Thread contract: main thread; follows the model's sources and its selection.
class PublishSourceList : public RowTable {
    Q_OBJECT

public:
    explicit PublishSourceList(PublishStudioModel &model, QWidget *parent = nullptr);

    PublishSourceRows &rows() const { return *m_rows; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showSources();
    void showActive();
    void pick(int row);
    void remove(int row);

    PublishStudioModel &m_model;
    PublishSourceRows *m_rows;
};
