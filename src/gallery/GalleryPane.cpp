#include "gallery/GalleryPane.h"

#include "gallery/EmptyState.h"
#include "gallery/GalleryGrid.h"
#include "gallery/GalleryKeys.h"
#include "imaging/GalleryViewport.h"
#include "shell/GalleryFilterChips.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QStackedLayout>

GalleryPane::GalleryPane(MainView &view, RevealItem reveal, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_reveal(std::move(reveal))
    , m_grid(new GalleryGrid(view))
    , m_empty(new EmptyState(view.desk()))
{
    setObjectName(QStringLiteral("gallery-pane"));
    auto *stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_grid);
    stack->addWidget(m_empty);
    connect(m_grid, &GalleryGrid::refreshed, this, &GalleryPane::follow);
    watchGalleryInput(*this, view, [grid = m_grid] {
        grid->refresh(); // a change of this turn is read now
        return grid->gallery().ids;
    });
    follow();
}

void GalleryPane::follow()
{
    auto *stack = static_cast<QStackedLayout *>(layout());
    if (!m_grid->gallery().ids.isEmpty()) {
        stack->setCurrentWidget(m_grid);
        return;
    }
    Desk &desk = m_view.desk();
    QStringList chips;
    for (const GalleryFilterChip &chip : galleryFilterChips(desk))
        chips.append(chip.title);
    m_empty->setTexts(emptyStateTexts(desk.filter(), !desk.runByPhoto.isEmpty(), chips));
    stack->setCurrentWidget(m_empty);
}

QWidget *makeGalleryPane(MainView &view, RevealItem reveal)
{
    return new GalleryPane(view, std::move(reveal));
}
