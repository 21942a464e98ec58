/*
 * Sizes a sheet by measuring its layout at the fixed width and pinning the result as a fixed
 * height. The event filter here answers the sheet's own layout requests, while the SheetWindow
 * answers showing and window resizes. Both end in fit(), which measures again from the start and
 * keeps no earlier height.
 */
#include "shell/SheetHeight.h"

#include "shell/SheetWindow.h"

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
    , m_window(new SheetWindow(sheet, [this] { fit(); }))
{
    m_window->setParent(this); // it calls back into this object: it goes with it
    sheet.setFixedWidth(width);
    sheet.installEventFilter(this);
}

bool SheetHeight::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_sheet && event->type() == QEvent::LayoutRequest)
        fit();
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
    // Only a changed height is set: setting one can post another layout request, which would lead
    // straight back into fit().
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
        // The part first takes its whole height so that the overflow can be measured. With a whole
        // height of 600, a least of 200 and a sheet 150 too tall, it ends at 450.
        setPart(whole);
        height = sheetHeight();
        if (const QWidget *window = m_window->window()) {
            const int excess = height - (window->height() - 2 * margin);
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
