#pragma once

#include "sheets/ChangeRows.h"

#include <QAbstractListModel>
#include <QListView>

class Desk;

// The rows of the open job's rescreen changes (`changeRows`), read again whenever the job or its photos
// change, so that the list follows the job while it is shown.
//
// Thread contract: main thread.
class ChangeListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { detailRole = Qt::UserRole, actionRole };

    explicit ChangeListModel(Desk &desk, QObject *parent = nullptr);

    const QList<ChangeRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    // The photo id (display), "before → after · reason" (`detailRole`), the button's text (`actionRole`)
    // and, for assistive technology, the three together.
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void refresh();

    Desk &m_desk;
    QList<ChangeRow> m_rows;
};

// The list of the changes: each row the photo id over its caption line(s), its button at the trailing edge,
// a hairline between rows. A click on a row's button, or Return or Space on the current row, asks for the
// row's comparison (`comparisonRequested`); the list opens nothing itself. Without rows it says so.
//
// Thread contract: main thread.
class ChangeList : public QListView {
    Q_OBJECT

public:
    explicit ChangeList(Desk &desk, QWidget *parent = nullptr);

    ChangeListModel &changes() const { return *m_model; }
    // The rectangle of a row's button in the viewport; empty for a row without one.
    QRect buttonRect(int row) const;

signals:
    void comparisonRequested(const ChangeRow &row);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void request(int row);

    ChangeListModel *m_model;
};
