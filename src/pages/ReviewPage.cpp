/*
 * Stacks the header, the coverage bar and the sidebar beside the gallery, and keeps all but the
 * gallery in step with the workspace and the view. Change signals only set `m_changed` and request
 * `m_update`; `follow` then refreshes the parts once and calls `place`, which decides what is
 * visible and orders Tab. The gallery comes from the factory and is never refreshed from here.
 */
#include "pages/ReviewPage.h"

#include "pages/CoverageBar.h"
#include "pages/FacetNavigation.h"
#include "pages/ReviewHeader.h"
#include "pages/ReviewSidebar.h"
#include "pages/TabOrder.h"
#include "shell/Divider.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

ReviewPage::ReviewPage(MainView &view, RevealItem reveal, const GalleryPaneFactory &gallery, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_header(new ReviewHeader(view, reveal))
    , m_momentBar(new QWidget)
    , m_coverageBar(new CoverageBar(view))
    , m_sidebar(new ReviewSidebar(view))
    , m_sidebarDivider(divider(Qt::Vertical))
    , m_gallery(gallery(view, reveal))
    , m_update(this, [this] { follow(); })
{
    setObjectName(QStringLiteral("page-review"));
    m_momentBar->setObjectName(QStringLiteral("moment-bar"));
    auto *momentBar = new QVBoxLayout(m_momentBar);
    momentBar->setContentsMargins(0, 0, 0, 0);
    momentBar->addWidget(m_coverageBar);
    m_momentBar->hide();

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(m_header);
    rows->addWidget(m_momentBar);
    rows->addWidget(divider());
    auto *columns = new QHBoxLayout;
    columns->setSpacing(0);
    columns->addWidget(m_sidebar);
    columns->addWidget(m_sidebarDivider);
    columns->addWidget(m_gallery, 1);
    rows->addLayout(columns, 1);

    Desk &desk = view.desk();
    // Marks the parts as stale and asks for one update, so a burst of signals does not refresh
    // them once per signal.
    const auto later = [this] {
        m_changed = true;
        m_update.request();
    };
    for (auto changed : { &Desk::jobChanged, &Desk::photosChanged, &Desk::galleryChanged,
             &Desk::resultChanged, &Desk::lastAttemptChanged, &Desk::coverageChanged })
        connect(&desk, changed, this, later);
    for (auto changed : { &MainView::showSidebarChanged, &MainView::markedChanged })
        connect(&view, changed, this, later);
    connect(m_sidebar->facetNavigation(), &FacetNavigation::sectionToggled, this, later);
    // The parts have just read the workspace and the view themselves.
    place();
}

// Tab follows the controls as they stand: again once the page is laid out in the window.
void ReviewPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Requested without setting `m_changed`: showing the page reorders Tab but does not make the
    // parts read everything again.
    m_update.request();
}

void ReviewPage::follow()
{
    // The flag is cleared before the parts refresh, so a change signalled during the refresh sets
    // it again and is not lost.
    if (std::exchange(m_changed, false)) {
        m_header->refresh();
        m_coverageBar->refresh();
        m_sidebar->refresh();
    }
    place();
}

void ReviewPage::place()
{
    m_header->setVisible(m_view.desk().job().has_value());
    // Asks the coverage bar for its state, so in `follow` the bar has to be refreshed before this
    // runs.
    m_momentBar->setVisible(m_coverageBar->shown());
    m_sidebar->setVisible(m_view.showSidebar());
    m_sidebarDivider->setVisible(m_view.showSidebar());
    // The order depends on where the controls stand. A hidden page waits for `showEvent`, and a
    // visible one activates its layout first so that rows just shown or hidden have their final
    // places.
    if (isVisible()) {
        layout()->activate();
        orderTabsByReading(this);
    }
}
