/*
 * Inspects a page in two passes and returns the faults as text. The first pass goes through the
 * page's descendants and checks the names of controls and of the cells in item views. The second
 * follows Qt's focus chain, collects the stops Tab can reach and compares neighbouring stops by
 * their rectangles in page coordinates. Both passes skip invisible widgets, so the page must be
 * shown before the call.
 */
#include "AccessibilityCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>

namespace {

// Parts of an item view (its headers, corner button) and scroll bars are the view's own, not controls
// of the page.
bool isPartOfView(const QWidget *widget)
{
    // A scroll bar is a QAbstractSlider, so without this test isControl would take it for a
    // control.
    if (qobject_cast<const QScrollBar *>(widget))
        return true;
    // The search starts at the parent, so a view itself still counts as a control while whatever
    // is nested in it, at any depth, does not.
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(parent))
            return true;
    }
    return false;
}

bool isControl(const QWidget *widget)
{
    if (isPartOfView(widget))
        return false;
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QAbstractItemView *>(widget)
        || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSlider *>(widget);
}

QString describe(const QWidget *widget)
{
    // The class name comes from the meta-object, so a subclass with its own shows as itself. A
    // button with the object name "add" reads: QPushButton "add".
    const QString name = widget->objectName();
    return QString::fromUtf8(widget->metaObject()->className())
        + (name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name));
}

QString accessibleName(QWidget *widget)
{
    // The interface can supply a name from visible text, so a labelled button needs no explicit
    // accessible name. A missing interface and a name of blanks both count as nameless.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
}

// Cells are named by their accessible text, else their display text.
void checkCells(const QAbstractItemView *view, QStringList &faults)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    // Rows and columns are counted under the view's root index, since a view can show just one
    // branch of its model.
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QString text = model->data(index, Qt::AccessibleTextRole).toString().trimmed();
            if (text.isEmpty() && model->data(index, Qt::DisplayRole).toString().trimmed().isEmpty())
                faults.append(QStringLiteral("%1: cell %2,%3 has no accessible name")
                                  .arg(describe(view))
                                  .arg(row)
                                  .arg(column));
        }
    }
}

// Whether `next` comes before `previous` in reading order: wholly above it, or on the same line and
// further left.
bool readsBackwards(const QRect &previous, const QRect &next)
{
    // QRect's bottom is top + height - 1, so a widget ending at 99 is wholly above one starting at
    // 100.
    if (next.bottom() < previous.top())
        return true;
    const bool sameLine = next.top() <= previous.bottom() && previous.top() <= next.bottom();
    // Overlap is not enough; the centre of next must also lie within the height of previous. With
    // previous at 0 to 19 and next at 15 to 60, the centre is 37, so a tall neighbour starting
    // lower is not a step back.
    return sameLine && next.center().x() < previous.center().x() && next.center().y() >= previous.top()
        && next.center().y() <= previous.bottom();
}

} // namespace

QStringList accessibilityFaults(QWidget *page)
{
    QStringList faults;
    const QList<QWidget *> widgets = page->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisible() || !isControl(widget))
            continue;
        if (accessibleName(widget).isEmpty())
            faults.append(describe(widget) + QStringLiteral(": no accessible name"));
        if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
            checkCells(view, faults);
    }

    // The Tab chain through the page's focusable controls.
    QList<QWidget *> chain;
    // The focus chain is a ring through the whole window, so the walk ends on returning to the
    // page and widgets outside the page are filtered out below.
    for (QWidget *widget = page->nextInFocusChain(); widget && widget != page;
         widget = widget->nextInFocusChain()) {
        if (chain.contains(widget))
            break;
        // Tab jumps over disabled controls and those without the TabFocus bit, so their neighbours
        // form a pair.
        if (page->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus))
            chain.append(widget);
    }
    // Starting at 1 leaves an empty or one-stop chain without faults; the wrap from the last stop
    // to the first is not compared.
    for (qsizetype i = 1; i < chain.size(); ++i) {
        // Widgets in different parents have positions in different coordinates; mapping both to
        // the page makes them comparable.
        const QRect previous(chain[i - 1]->mapTo(page, QPoint(0, 0)), chain[i - 1]->size());
        const QRect next(chain[i]->mapTo(page, QPoint(0, 0)), chain[i]->size());
        if (readsBackwards(previous, next))
            faults.append(QStringLiteral("Tab goes back from %1 to %2")
                              .arg(describe(chain[i - 1]), describe(chain[i])));
    }
    return faults;
}
