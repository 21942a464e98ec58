/*
 * Connects the model and the delegate to a table that sets its own height and turns input into
 * signals. New projects pass through setProjects() into the model, whose reset and change signals
 * run fitRows() to size columns, rows and the widget. Clicks, keys and menu items end in
 * openRequested, removeRequested or revealRequested; the first two are emitted only after the
 * model's busy flag has been checked.
 */
#include "pages/ProjectRows.h"

#include "pages/ProjectRowDelegate.h"
#include "pages/ProjectRowModel.h"
#include "shell/Menu.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

ProjectRows::ProjectRows(QWidget *parent)
    : RowTable(parent)
    , m_model(new ProjectRowModel(this))
{
    setModel(m_model);
    setItemDelegate(new ProjectRowDelegate(this));
    setAccessibleName(QStringLiteral("项目"));
    setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    horizontalHeader()->setSectionResizeMode(ProjectRowModel::content, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(ProjectRowModel::open, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(ProjectRowModel::remove, QHeaderView::Fixed);
    // Connected after setModel(), so on a reset the view handles the new rows before fitRows()
    // sets their sizes.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ProjectRows::fitRows);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &ProjectRows::fitRows);
    fitRows();
}

void ProjectRows::setProjects(
    const QList<ProjectSummary> &projects, const std::optional<QUuid> &runningProject, bool busy)
{
    // The id has to be read before the model is changed, since the row number may mean another
    // project afterwards. Of the old index only the column is used later.
    const QModelIndex current = currentIndex();
    const std::optional<QUuid> currentID
        = current.isValid() ? std::optional(m_model->summary(current.row()).id) : std::nullopt;
    m_model->setProjects(projects, runningProject, busy);
    if (!currentID)
        return;
    const int row = m_model->rowOf(*currentID);
    // After an in-place update the current row already matches and nothing is set. After a reset
    // there is no current index, its row is -1, and the project is made current again in the same
    // column. A project no longer listed gives -1 from rowOf() and is left alone.
    if (row >= 0 && row != currentIndex().row())
        setCurrentIndex(m_model->index(row, current.column()));
}

// Sets column widths, row heights and then the widget's height to their sum. It runs on every
// model change and resize, so sizes that are already right are skipped. Its own setFixedHeight()
// can cause another resize, which ends there because the same width gives the same heights.
void ProjectRows::fitRows()
{
    horizontalHeader()->resizeSection(ProjectRowModel::open, ProjectRowDelegate::openColumnWidth());
    horizontalHeader()->resizeSection(ProjectRowModel::remove, ProjectRowDelegate::removeColumnWidth());
    // Rows are as tall as a one-line detail, but for a failure that wraps to a second line.
    const int plain = ProjectRowDelegate::plainRowHeight();
    if (verticalHeader()->defaultSectionSize() != plain)
        verticalHeader()->setDefaultSectionSize(plain);
    const int width = viewport()->width();
    int total = 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const ProjectRow &projectRow = m_model->projectRow(row);
        const int height = projectRow.detailKind == ProjectRow::Detail::failure
            ? ProjectRowDelegate::rowHeight(projectRow, width)
            : plain;
        if (verticalHeader()->sectionSize(row) != height)
            verticalHeader()->resizeSection(row, height);
        // Two plain rows of 70 and a failure of 86 make the list 226 high; an empty list is 0
        // high.
        total += height;
    }
    setFixedHeight(total);
    updateGeometry();
}

QSize ProjectRows::sizeHint() const
{
    return { 600, height() };
}

QSize ProjectRows::minimumSizeHint() const
{
    return { 0, height() };
}

void ProjectRows::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // The width decides how a failure wraps: one that takes two lines in a narrow window may take
    // one in a wide one.
    fitRows();
}

// Accepts -1 for no current row. The busy check is needed here because keys reach this method
// without looking at the cell's flags.
void ProjectRows::open(int row)
{
    if (row >= 0 && !m_model->busy())
        emit openRequested(m_model->summary(row).id);
}

void ProjectRows::remove(int row)
{
    if (row >= 0 && !m_model->busy())
        emit removeRequested(m_model->summary(row));
}

void ProjectRows::mouseReleaseEvent(QMouseEvent *event)
{
    // A click counts on the button's face only, not on the rest of its cell.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    // The same rectangles the delegate paints, in viewport coordinates like the event's position,
    // so the test follows any change to the layout.
    const ProjectRowDelegate::Geometry at
        = ProjectRowDelegate::geometry(m_model->projectRow(index.row()), QRectF(rowRect(index.row())));
    if (index.column() == ProjectRowModel::open && at.open.contains(event->position()))
        open(index.row());
    else if (index.column() == ProjectRowModel::remove && at.remove.contains(event->position()))
        remove(index.row());
}

void ProjectRows::keyPressEvent(QKeyEvent *event)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Handled keys return without calling the base class, so the table does not also act on
        // them.
        open(row);
        return;
    case Qt::Key_Delete:
        remove(row);
        return;
    case Qt::Key_Menu:
        if (row >= 0) {
            QMenu *menu = menuFor(row);
            // popup() returns at once; the menu stays open on its own and deletes itself when
            // closed.
            menu->popup(viewport()->mapToGlobal(visualRect(currentIndex()).center()));
        }
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void ProjectRows::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos()); // viewport coordinates
    if (!index.isValid())
        return;
    // Makes the row under the pointer current, so the highlighted row is the one the menu acts on.
    setCurrentIndex(index);
    menuFor(index.row())->popup(event->globalPos());
}

QMenu *ProjectRows::menuFor(int row)
{
    // A copy, because the menu's actions run later, when the list may have been replaced. The row
    // reference below is used only while the menu is being built.
    const ProjectSummary summary = m_model->summary(row);
    const ProjectRow &projectRow = m_model->projectRow(row);
    const bool busy = m_model->busy();
    auto *menu = new Menu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Busy is asked again when the item is chosen: work may have started while the menu was open,
    // and the enabled state was set only once.
    QAction *openAction = menu->addAction(projectRow.openTitle, this, [this, id = summary.id] {
        if (!m_model->busy())
            emit openRequested(id);
    });
    openAction->setEnabled(!busy);
    menu->addAction(
        ProjectRowText::reveal, this, [this, root = summary.root] { emit revealRequested(root); });
    menu->addSeparator();
    QAction *removeAction = menu->addAction(ProjectRowText::remove, this, [this, summary] {
        if (!m_model->busy())
            emit removeRequested(summary);
    });
    removeAction->setEnabled(!busy);
    Menu::setDestructive(removeAction);
    return menu;
}
