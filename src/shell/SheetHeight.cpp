#include "shell/SheetHeight.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

SheetHeight::SheetHeight(QWidget &sheet, int width, std::optional<ScrollingPart> part)
    : QObject(&sheet)
    , m_sheet(sheet)
    , m_width(width)
    , m_part(part)
{
    sheet.setFixedWidth(width);
    sheet.installEventFilter(this);
}

bool SheetHeight::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_sheet && event->type() == QEvent::Show) {
        QWidget *window = m_sheet.parentWidget() ? m_sheet.parentWidget()->window() : nullptr;
        if (window != m_window) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = window;
            if (window)
                window->installEventFilter(this);
        }
        fit();
    } else if ((watched == &m_sheet && event->type() == QEvent::LayoutRequest)
        || (watched == m_window && event->type() == QEvent::Resize)) {
        fit();
    }
    return false;
}

void SheetHeight::fit()
{
    QLayout *stack = m_sheet.layout();
    if (!stack)
        return;
    const auto sheetHeight = [&] {
        return stack->hasHeightForWidth() ? stack->totalHeightForWidth(m_width)
                                          : stack->totalSizeHint().height();
    };
    const auto setPart = [&](int height) {
        if (m_part->area->minimumHeight() != height || m_part->area->maximumHeight() != height)
            m_part->area->setFixedHeight(height);
    };
    int height = 0;
    if (m_part) {
        const QMargins around = stack->contentsMargins();
        const int partWidth = m_width - around.left() - around.right();
        QWidget *content = m_part->content;
        const int whole = content->hasHeightForWidth() ? content->heightForWidth(partWidth)
                                                       : content->sizeHint().height();
        setPart(whole);
        height = sheetHeight();
        if (m_window) {
            const int excess = height - (m_window->height() - 2 * margin);
            if (excess > 0) {
                setPart(std::max(m_part->least, whole - excess));
                height = sheetHeight();
            }
        }
    } else {
        height = sheetHeight();
    }
    if (m_sheet.minimumHeight() != height || m_sheet.maximumHeight() != height)
        m_sheet.setFixedHeight(height);
}
