/*
 * Builds the review page's side column: status filters at the top, facets scrolling in the middle,
 * and a comparison button at the bottom. It subscribes to no workspace signal itself; its owner
 * calls `refresh`, which pushes the current filter, counts and marks into the existing widgets.
 * The status buttons keep their own status, so one loop can update them without a second table.
 */
#include "pages/ReviewSidebar.h"

#include "pages/FacetNavigation.h"
#include "pages/StatusButton.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/Divider.h"
#include "shell/MainView.h"
#include "shell/PlainLabel.h"
#include "shell/Scrolling.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

ReviewSidebar::ReviewSidebar(MainView &view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_facets(new QVBoxLayout)
    , m_facetNavigation(new FacetNavigation(view.desk()))
    , m_comparison(new QWidget)
    , m_compare(new ActionButton(QStringLiteral("锁定对比")))
{
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(fixedWidth);
    // The panel colour set below as the window role is painted only because the widget fills its
    // own background.
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Colors::panel());
    setPalette(ground);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(13, 13, 13, 13);
    rows->setSpacing(10);
    QLabel *title = plainLabel(QStringLiteral("筛选结果"), textFont(TextStyle::headline), Colors::ink());
    title->setContentsMargins(5, 0, 5, 0);
    rows->addWidget(title);
    // The order of this list is the order on screen.
    for (GalleryStatus status : { GalleryStatus::keep, GalleryStatus::exclude, GalleryStatus::review,
             GalleryStatus::starred, GalleryStatus::all, GalleryStatus::burst, GalleryStatus::similar }) {
        auto *button = new StatusButton(view, status);
        m_statusButtons.append(button);
        rows->addWidget(button);
    }
    rows->addWidget(divider(Qt::Horizontal, 4));

    auto *facets = new QWidget;
    facets->setObjectName(QStringLiteral("facets"));
    // The facets widget takes ownership of the layout, which was created without a parent.
    facets->setLayout(m_facets);
    m_facets->setContentsMargins(0, 0, 0, 0);
    m_facets->setSpacing(8);
    m_facets->addWidget(m_facetNavigation);
    // Holds the navigation at the top when it is shorter than the scroll area.
    m_facets->addStretch(1);
    // Only this row stretches, so a long facet list scrolls while the filters above and the
    // comparison below stay in place.
    rows->addWidget(verticalScroller(facets), 1);

    m_compare->setObjectName(QStringLiteral("lock-comparison"));
    m_compare->setSymbol(QStringLiteral("rectangle.split.2x1"));
    m_compare->setContentAlignment(Qt::AlignLeft);
    m_compare->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_compare->setToolTip(QStringLiteral("对比选中的照片（Y）"));
    auto *comparison = new QVBoxLayout(m_comparison);
    comparison->setContentsMargins(0, 0, 0, 0);
    comparison->setSpacing(10);
    comparison->addWidget(divider());
    comparison->addWidget(m_compare);
    rows->addWidget(m_comparison);
    connect(m_compare, &QAbstractButton::clicked, this, [this] { m_view.openComparison(); });
    refresh();
}

void ReviewSidebar::refresh()
{
    Desk &desk = m_view.desk();
    // `std::as_const` keeps the loop from detaching the shared list, which a non-const range loop
    // could do.
    for (StatusButton *button : std::as_const(m_statusButtons))
        button->setState(desk.filter() == button->status(), desk.count(button->status()));
    // The divider and the button sit in one widget, so both come and go together: only the burst
    // and similar filters show them.
    m_comparison->setVisible(
        desk.filter() == GalleryStatus::burst || desk.filter() == GalleryStatus::similar);
    // With nothing marked the button stays in view but disabled, so the column does not shift as
    // photos are marked.
    m_compare->setEnabled(!m_view.marked().isEmpty());
    m_facetNavigation->refresh();
}
