#include "gallery/GalleryPane.h"

#include "gallery/EmptyState.h"
#include "gallery/GalleryGrid.h"
#include "gallery/GalleryKeys.h"
#include "gallery/SelectionBar.h"
#include "imaging/GalleryViewport.h"
#include "shell/GalleryFilterChips.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QStackedLayout>
#include <QVBoxLayout>

GalleryPane::GalleryPane(MainView &view, RevealItem reveal, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_bar(new SelectionBar(view))
    , m_grid(new GalleryGrid(view, std::move(reveal)))
    , m_empty(new EmptyState(view.desk()))
    , m_stack(new QStackedLayout)
{
    setObjectName(QStringLiteral("gallery-pane"));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(m_bar);
    rows->addLayout(m_stack, 1);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_grid);
    m_stack->addWidget(m_empty);
    connect(m_grid, &GalleryGrid::refreshed, this, &GalleryPane::follow);
    watchGalleryInput(*this, view, [grid = m_grid] {
        grid->refresh(); // a change of this turn is read now
        return grid->gallery().ids;
    });
    follow();
}

void GalleryPane::follow()
{
    if (!m_grid->gallery().ids.isEmpty()) {
        m_stack->setCurrentWidget(m_grid);
        return;
    }
    Desk &desk = m_view.desk();
    QStringList chips;
    for (const GalleryFilterChip &chip : galleryFilterChips(desk))
        chips.append(chip.title);
    m_empty->setTexts(emptyStateTexts(desk.filter(), !desk.runByPhoto.isEmpty(), chips));
    m_stack->setCurrentWidget(m_empty);
}

QWidget *makeGalleryPane(MainView &view, RevealItem reveal)
{
    return new GalleryPane(view, std::move(reveal));
}
