#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class ActionButton;
class Desk;
class PickerCellModel;
class PickerGrid;
class PreviewCache;
class QLabel;
class QLineEdit;
class QStackedLayout;

// Where the photographer picks photos of the open project to add to a comparison, shown by the comparison
// sheet in place of its right-hand pane. On a `canvas` card (radius 8, 10 in, items 9 apart): the title
// "从项目添加照片"; the search field "搜索项目照片"; "全选当前结果" (off without results) and
// "取消勾选当前结果" (off while no result is ticked); the grid of results (`PickerGrid`), or, without
// results, "项目中所有可读照片 均已加入对比" when nothing is offered and "没有匹配的照片" otherwise (muted);
// then "待加入 N 张" (muted), "取消添加" (Escape) and "加入对比" (prominent, off while nothing is ticked).
//
// Each time it is shown the search field takes the keyboard focus, and what it offers is taken anew: the
// ids of the project's photos in capture order that are not `excluded`, are known to the workspace and were
// read without error. The results are those whose id or display name contains the search text as typed
// (the gallery's search); ticks outlive every change of it. "加入对比" hands `add` the ticked ids in the
// order offered, never in the order ticked.
//
// Thread contract: main thread.
class ComparisonPhotoPicker : public QWidget {
    Q_OBJECT

public:
    using Cancel = std::function<void()>;
    using Add = std::function<void(const QList<QString> &ids)>;

    ComparisonPhotoPicker(Desk &desk, QSet<QString> excluded, Cancel cancel, Add add, PreviewCache &cache,
        QWidget *parent = nullptr);
    ~ComparisonPhotoPicker() override;

    const QList<QString> &available() const { return m_available; }
    const QSet<QString> &selected() const;
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    // The ids of the current results, in the order offered.
    QList<QString> results() const;

    QLineEdit *searchField() const { return m_search; }
    ActionButton *selectAllButton() const { return m_selectAll; }
    ActionButton *deselectButton() const { return m_deselect; }
    PickerGrid *grid() const { return m_grid; }
    PickerCellModel &cells() const { return *m_cells; }
    QLabel *emptyLabel() const { return m_empty; }
    QLabel *countLabel() const { return m_count; }
    ActionButton *cancelButton() const { return m_cancelButton; }
    ActionButton *addButton() const { return m_addButton; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void offer();
    void refresh();
    void follow();

    Desk &m_desk;
    QSet<QString> m_excluded;
    Cancel m_cancel;
    Add m_add;
    QList<QString> m_available;
    QString m_query;
    PickerCellModel *m_cells;
    QLineEdit *m_search;
    ActionButton *m_selectAll;
    ActionButton *m_deselect;
    QStackedLayout *m_stack;
    PickerGrid *m_grid;
    QLabel *m_empty;
    QLabel *m_count;
    ActionButton *m_cancelButton;
    ActionButton *m_addButton;
};
