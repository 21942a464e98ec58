/*
 * Builds the start page's sections once, then shows, hides and refills them as `Desk` signals
 * changes. `followBusy` handles the queue strip and ends in `followProjects`, so one call brings
 * both up to date. The import tile and the presets both lead to `chooseFolders`, which asks for
 * folders and hands them to `Desk::install`. Shadows take a separate path: `castShadow` registers
 * a widget, `eventFilter` notices its changes and `paintEvent` draws the shadow on the page
 * beneath it.
 */
#include "pages/HomePage.h"

#include "pages/CastShadow.h"
#include "pages/CategoryGroup.h"
#include "pages/ContinueCard.h"
#include "pages/HomeHeader.h"
#include "pages/HomeImportTile.h"
#include "pages/HomeLists.h"
#include "pages/HomeQuickPresets.h"
#include "pages/PublishStudioCard.h"
#include "pages/QueueProgress.h"
#include "pages/RecentProjects.h"
#include "shell/ActionStyle.h"
#include "shell/FolderPanel.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

HomePage::HomePage(MainView &view, RevealItem reveal, PublishStudioFactory studio, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_desk(view.desk())
    , m_column(new QVBoxLayout)
    , m_header(new HomeHeader(view))
    , m_importTile(new HomeImportTile(view))
    , m_studioCard(new PublishStudioCard(view, std::move(studio)))
    , m_presets(new HomeQuickPresets(view.desk()))
    , m_strip(new QueueProgress(view.desk()))
    , m_continue(new ContinueCard(view, reveal))
    , m_recent(new RecentProjects(view, reveal))
    , m_categories(new CategoryGroup(view.desk()))
{
    setObjectName(QStringLiteral("page-home"));
    auto *centring = new QHBoxLayout(this);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->setSpacing(0);
    auto *column = new QWidget;
    column->setMaximumWidth(maximumColumnWidth);
    column->setLayout(m_column);
    // The column takes all the width up to its maximum and the two empty stretches share the rest:
    // a page 1400 wide leaves 160 on each side.
    centring->addStretch(0);
    centring->addWidget(column, 1);
    centring->addStretch(0);

    m_column->setContentsMargins(34, 34, 34, 34);
    m_column->setSpacing(24);
    m_column->addWidget(m_header);
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(18);
    tiles->addWidget(m_importTile, 1, Qt::AlignTop);
    tiles->addWidget(m_studioCard, 1, Qt::AlignTop);
    m_column->addLayout(tiles);
    m_column->addWidget(m_presets);
    m_column->addWidget(m_strip);
    m_column->addWidget(m_continue);
    m_column->addWidget(m_recent);
    m_column->addWidget(m_categories);
    m_column->addStretch(1);

    castShadow(m_header->icon(), m_header->iconShadow());
    castShadow(m_importTile, m_importTile->shadow());
    castShadow(m_studioCard, m_studioCard->shadow());

    connect(m_importTile, &QAbstractButton::clicked, this, [this] { chooseFolders(std::nullopt); });
    connect(m_presets, &HomeQuickPresets::chosen, this, [this](ShootingType type) { chooseFolders(type); });
    connect(&m_desk, &Desk::projectsChanged, this, &HomePage::followProjects);
    connect(&m_desk, &Desk::runningProjectChanged, this, &HomePage::followProjects);
    connect(&m_desk, &Desk::busyChanged, this, &HomePage::followBusy);
    // The first fill, made once every section exists; it covers the project list as well.
    followBusy();
}

void HomePage::followProjects()
{
    const QList<ProjectSummary> &projects = m_desk.projects();
    m_continue->setVisible(!projects.isEmpty());
    m_categories->setVisible(!projects.isEmpty());
    m_recent->setVisible(projects.size() >= 2);
    // `first()` below needs a non-empty list. The sections just hidden keep their old content
    // until a project arrives to replace it.
    if (projects.isEmpty())
        return;
    m_continue->setProject(projects.first());
    // The full count goes along with the shortened list: seven projects give four recent ones and
    // the number 7.
    m_recent->setProjects(HomeLists::recent(projects), projects.size());
    m_categories->setCategories(HomeLists::categories(projects));
}

void HomePage::followBusy()
{
    m_strip->setVisible(m_desk.busy().has_value());
    followProjects();
}

void HomePage::chooseFolders(std::optional<ShootingType> preset)
{
    if (m_desk.busy())
        return;
    // A preset names its scene on the panel's button and forces it on every new project.
    FolderPanel::Request request = FolderPanels::importRequest();
    if (preset)
        request.acceptLabel = HomeQuickPresets::prompt(*preset);
    const std::optional<FolderPanel::Choice> choice = m_view.folderPanel().choose(window(), request);
    // No choice, or a choice without folders, starts nothing.
    if (!choice || choice->folders.isEmpty())
        return;
    m_desk.install(choice->folders, choice->checked, false, preset);
}

void HomePage::castShadow(QWidget *widget, const CastShadow &shadow)
{
    // Only the shadow's address is kept, so it must live as long as the page paints it; a
    // temporary would leave a dangling pointer.
    m_shadows.append({ widget, &shadow });
    widget->installEventFilter(this);
}

bool HomePage::eventFilter(QObject *watched, QEvent *event)
{
    // A shadow moves and grows with its widget, beyond the area Qt repaints for the widget itself.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show
        || event->type() == QEvent::Hide || event->type() == QEvent::EnabledChange)
        update();
    // The events are watched, not consumed, so the widgets still handle them.
    return QWidget::eventFilter(watched, event);
}

void HomePage::paintEvent(QPaintEvent *)
{
    // Qt paints a parent before its children, which puts the shadows under the cards.
    QPainter painter(this);
    for (const auto &[widget, shadow] : std::as_const(m_shadows)) {
        if (!widget->isVisible())
            continue;
        // A disabled card is dimmed, and so is what it casts.
        painter.setOpacity(widget->isEnabled() ? 1.0 : ActionStyle::disabledOpacity);
        // `mapTo` gives the position in page coordinates. The icon sits inside the header, so its
        // own `pos()` would be relative to that instead.
        shadow->paint(painter, QRect(widget->mapTo(this, QPoint()), widget->size()));
    }
}
