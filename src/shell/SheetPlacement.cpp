#include "shell/SheetPlacement.h"

#include "shell/WindowFrame.h"

#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// One axis: centred on [over, over + overLength), then inside [area, area + areaLength), its start
// winning when the length does not fit.
int placeOnAxis(int over, int overLength, int length, int area, int areaLength)
{
    const int centred = over + (overLength - length) / 2;
    return std::max(area, std::min(centred, area + areaLength - length));
}

} // namespace

QPoint SheetPlacement::place(const QRect &over, const QSize &frame, const QRect &available)
{
    return { placeOnAxis(over.x(), over.width(), frame.width(), available.x(), available.width()),
        placeOnAxis(over.y(), over.height(), frame.height(), available.y(), available.height()) };
}

void SheetPlacement::keep(QWidget &sheet)
{
    if (!sheet.findChild<SheetPlacement *>(QString(), Qt::FindDirectChildrenOnly))
        new SheetPlacement(sheet);
}

SheetPlacement::SheetPlacement(QWidget &sheet)
    : QObject(&sheet)
    , m_sheet(sheet)
{
    sheet.installEventFilter(this);
}

bool SheetPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // The show event comes before the window is mapped, so the sheet never appears elsewhere first.
    if (watched != &m_sheet)
        return false;
    if (event->type() == QEvent::Show || (event->type() == QEvent::Resize && m_sheet.isVisible()))
        apply();
    return false;
}

void SheetPlacement::apply()
{
    if (!m_sheet.isWindow() || !m_sheet.parentWidget())
        return;
    const QWidget *window = m_sheet.parentWidget()->window();
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    // Before the sheet has a frame of its own, it will get one like its window's.
    QMargins margins = WindowFrame::margins(m_sheet);
    if (margins.isNull())
        margins = WindowFrame::margins(*window);
    const QPoint corner
        = place(window->frameGeometry(), m_sheet.size().grownBy(margins), screen->availableGeometry());
    // A window's position is its frame's.
    if (m_sheet.pos() != corner)
        m_sheet.move(corner);
}
