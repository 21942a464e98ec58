/*
 * Joins a checkbox to a wrapping text and sends clicks on either through the box's clicked signal
 * to the write callback.
 */
#include "pages/RuleToggle.h"

#include "pages/RuleParts.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>

RuleToggle::RuleToggle(const QString &text, std::function<bool()> read, std::function<void(bool)> write,
    TextStyle style, QWidget *parent)
    : QWidget(parent)
    , m_read(std::move(read))
    , m_box(new QCheckBox)
    , m_text(ruleText(text, style, Colors::ink()))
{
    QHBoxLayout *row = ruleRow(6, this);
    m_box->setAccessibleName(text);
    row->addWidget(m_box, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    m_text->installEventFilter(this);
    // clicked is not emitted by setChecked, so refresh cannot write the value back.
    connect(m_box, &QCheckBox::clicked, this, [write = std::move(write)](bool on) { write(on); });
    refresh();
}

void RuleToggle::refresh()
{
    const QSignalBlocker blocker(m_box);
    m_box->setChecked(m_read());
}

bool RuleToggle::eventFilter(QObject *watched, QEvent *event)
{
    // The enabled test keeps the text from flipping a disabled box.
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_box->isEnabled()) {
        // click() toggles the box and emits clicked, so the text writes by the same path as the
        // box.
        m_box->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
