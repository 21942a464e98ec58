/*
 * Builds a small page without faults, spoils it in a known way and checks what accessibilityFaults
 * reports. The first test is the baseline: since the untouched page gives no faults, those found
 * by the other tests come from their own changes.
 */
#include "AccessibilityCheck.h"

#include "shell/ActionButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A page of two buttons on one line over a field and a one-cell table.
struct Sample {
    // Once the layouts are in place the page owns the widgets and deletes them, so the raw
    // pointers need no clean-up; the model stays a member of its own.
    QWidget page;
    ActionButton *first = new ActionButton(QStringLiteral("全部项目"));
    QPushButton *second = new QPushButton;
    QLineEdit *field = new QLineEdit;
    QTableView *table = new QTableView;
    QStandardItemModel model { 1, 1 };

    Sample()
    {
        auto *column = new QVBoxLayout(&page);
        auto *line = new QHBoxLayout;
        line->addWidget(first);
        line->addWidget(second);
        column->addLayout(line);
        column->addWidget(field);
        column->addWidget(table);
        // This button has no text, so its name rests on this call alone; the first button must
        // pass on its text.
        second->setAccessibleName(QStringLiteral("移除项目"));
        field->setAccessibleName(QStringLiteral("张数"));
        table->setAccessibleName(QStringLiteral("项目"));
        // The cell has no display text, so clearing this role later leaves it nameless.
        model.setData(model.index(0, 0), QStringLiteral("婚礼"), Qt::AccessibleTextRole);
        table->setModel(&model);
        page.resize(400, 300);
        // The checker skips invisible widgets, so an unshown page would pass whatever its state.
        page.show();
    }
};

} // namespace

TEST(AccessibilityCheckTest, NamedControlsInReadingOrderPass)
{
    Sample sample;
    EXPECT_EQ(accessibilityFaults(&sample.page), QStringList());
}

TEST(AccessibilityCheckTest, FindsNamelessControlsAndCells)
{
    Sample sample;
    sample.second->setAccessibleName(QString());
    sample.model.setData(sample.model.index(0, 0), QVariant(), Qt::AccessibleTextRole);
    const QStringList faults = accessibilityFaults(&sample.page);
    // Asserted because the next lines index the list. The button's fault precedes the cell's, as
    // the button was added to the page before the table.
    ASSERT_EQ(faults.size(), 2) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("QPushButton: no accessible name")));
    EXPECT_TRUE(faults[1].contains(QStringLiteral("cell 0,0")));
}

TEST(AccessibilityCheckTest, FindsTabStepsAgainstReadingOrder)
{
    Sample sample;
    sample.first->setFocusPolicy(Qt::StrongFocus);
    // Each call places its second widget after its first, so the calls must run in this order to
    // give second, first, table, field. The middle step goes down the page and is no fault.
    QWidget::setTabOrder(sample.second, sample.first); // leftwards on one line
    QWidget::setTabOrder(sample.first, sample.table);
    QWidget::setTabOrder(sample.table, sample.field); // up the page
    const QStringList faults = accessibilityFaults(&sample.page);
    EXPECT_TRUE(faults.contains(QStringLiteral("Tab goes back from QPushButton to ActionButton")))
        << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("Tab goes back from QTableView to QLineEdit")))
        << faults.join(u'\n').toStdString();
}
