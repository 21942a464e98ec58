#pragma once

#include "imaging/PreviewSource.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QListView>
#include <QSet>
#include <QString>

#include <optional>

class PreviewCache;
class ScanThumbnails;

// One photo the comparison's picker offers: its id, its display name and where its thumbnail comes from
// (none without an open project: the cell shows the name alone).
struct PickerCell {
    QString id;
    QString name;
    std::optional<PreviewSource> thumbnail;
};

// The picker's current results as cells, and the ticked ids, which outlive every change of the results.
//
// Thread contract: main thread.
class PickerCellModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { idRole = Qt::UserRole + 1, tickedRole, identifierRole };

    using QAbstractListModel::QAbstractListModel;

    void setCells(const QList<PickerCell> &cells);
    const QList<PickerCell> &cells() const { return m_cells; }
    const PickerCell &cell(int row) const { return m_cells[row]; }
    // The row of the cell of `id`; -1 when no result is that photo.
    int rowOf(const QString &id) const { return m_rows.value(id, -1); }

    const QSet<QString> &ticked() const { return m_ticked; }
    void toggle(int row);
    void tick(const QSet<QString> &ids);
    void untick(const QSet<QString> &ids);

    int rowCount(const QModelIndex &parent = {}) const override;
    // Display and accessible text: the name; tooltip: the id; `identifierRole`: "compare-pick-" + id.
    QVariant data(const QModelIndex &index, int role) const override;

signals:
    void tickedChanged();

private:
    void ticksChanged();

    QList<PickerCell> m_cells;
    QHash<QString, int> m_rows; // of `m_cells`, by id
    QSet<QString> m_ticked;
};

// The picker's grid: an icon-mode list of painted cells, one per result, in as many columns of 108 or more,
// 7 apart, as fit its width (`iconGridSlot`), rows 8 apart. A cell is the photo's thumbnail
// (100 high, as wide as the column; with the gold "checkmark.circle.fill" on black at its top-right
// corner, 4 in, while ticked) over its name (monospaced caption, one line, cut in the middle, 3 in from
// the sides), padded 2, inside a border of radius 5: 2 wide in gold while ticked, else 1 in `edgeColor`.
// Rows lie 8 apart. A click on a cell, or Space on the current one, ticks or unticks it; the view's
// selection follows the ticks.
//
// For assistive technology every cell is a child of the grid: named by the photo's name, selected while
// ticked, "compare-pick-" + id as its identifier (the user text), pressed to tick or untick it.
//
// Thumbnails are read only for the cells a paint of the whole view draws; the others are let go.
//
// Thread contract: main thread.
class PickerGrid : public QListView {
    Q_OBJECT

public:
    static constexpr int minimumColumn = 108;
    static constexpr int columnGap = 7;
    static constexpr int rowGap = 8;
    static constexpr int cellPadding = 2;
    static constexpr int nameInset = 3;
    static constexpr int checkInset = 4;
    static constexpr int checkSide = 18;
    static constexpr double cornerRadius = 5;

    PickerGrid(PickerCellModel &model, PreviewCache &cache, QWidget *parent = nullptr);

    ScanThumbnails &thumbnails() const { return *m_thumbnails; }
    // The cell's height: padding, thumbnail, spacing, the name's line.
    static int cellHeight();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeCells();
    void followTicks();

    PickerCellModel &m_model;
    ScanThumbnails *m_thumbnails;
    QSet<PreviewSource> m_painted; // the thumbnails the running paint asked for
};
