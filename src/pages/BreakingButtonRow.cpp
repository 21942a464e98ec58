/*
 * Lays buttons out in a row and switches all their labels together between a one-line and a
 * two-line form. The one-line labels are kept apart from the buttons' current text, and each
 * resize measures them against the new width to pick the form.
 */
#include "pages/BreakingButtonRow.h"

#include "shell/ActionButton.h"

#include <QHBoxLayout>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

BreakingButtonRow::BreakingButtonRow(int spacing, const QString &breakBefore, QWidget *parent)
    : QWidget(parent)
    , m_spacing(spacing)
    , m_breakBefore(breakBefore)
    , m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(spacing);
    m_row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void BreakingButtonRow::addButton(ActionButton *button)
{
    m_buttons.append(button);
    m_labels.append(button->text());
    button->setAccessibleName(button->text());
    // The last layout item is the stretch from the constructor; inserting before it keeps the
    // buttons packed at the leading edge in the order they were added.
    m_row->insertWidget(m_row->count() - 1, button, 0, Qt::AlignVCenter);
    if (m_broken)
        button->setText(brokenLabel(m_labels.last()));
    updateGeometry();
}

QString BreakingButtonRow::brokenLabel(const QString &label) const
{
    const qsizetype at = label.indexOf(m_breakBefore);
    // A break text at the very start (0) or missing (-1) leaves the label whole, so no first line
    // is ever empty.
    return at > 0 ? label.left(at) + QLatin1Char('\n') + label.mid(at) : label;
}

int BreakingButtonRow::rowWidth(bool broken) const
{
    int width = m_spacing * std::max<int>(0, int(m_buttons.size()) - 1);
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        const QString label = broken ? brokenLabel(m_labels[i]) : m_labels[i];
        width += int(std::ceil(actionButtonSize(label, m_buttons[i]->font()).width()));
    }
    return width;
}

QSize BreakingButtonRow::sizeHint() const
{
    // Asks for the one-line width even while broken, so a layout with room to spare can bring the
    // row back to one line.
    return { rowWidth(false), m_row->sizeHint().height() };
}

// The row can always become as narrow as its broken labels.
QSize BreakingButtonRow::minimumSizeHint() const
{
    return { rowWidth(true), m_row->sizeHint().height() };
}

void BreakingButtonRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Measures the stored labels, not the shown ones, so the result depends on the width alone and
    // cannot flip back and forth.
    setBroken(rowWidth(false) > event->size().width());
}

void BreakingButtonRow::setBroken(bool broken)
{
    if (broken == m_broken)
        return;
    m_broken = broken;
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setText(broken ? brokenLabel(m_labels[i]) : m_labels[i]);
    updateGeometry();
}
