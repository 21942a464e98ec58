/*
 * Watches two widgets through one event filter: the sheet from construction on, and its parent's
 * window once the sheet has shown.
 */
#include "shell/SheetWindow.h"

#include <QEvent>
#include <QWidget>

SheetWindow::SheetWindow(QWidget &sheet, std::function<void()> fit)
    : QObject(&sheet)
    , m_sheet(sheet)
    , m_fit(std::move(fit))
{
    sheet.installEventFilter(this);
}

bool SheetWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_sheet && event->type() == QEvent::Show) {
        QWidget *window = m_sheet.parentWidget() ? m_sheet.parentWidget()->window() : nullptr;
        // The parent may differ from the last show, so the filter moves to the new window; an
        // unchanged window keeps its filter.
        if (window != m_window) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = window;
            if (window)
                window->installEventFilter(this);
        }
        m_fit();
    } else if (watched == m_window && event->type() == QEvent::Resize) {
        m_fit();
    }
    return false;
}
