/*
 * Shows the project list for the current route and keeps it in step with Desk. The constructor
 * builds the widgets once and connects them; after that, refresh rereads the whole state from Desk
 * whenever one of four signals arrives. User actions run the other way, as calls to Desk, MainView
 * or the reveal callback, and the page changes only when Desk signals back.
 */
#include "pages/LibraryPage.h"

#include "model/EnumText.h"
#include "pages/ProjectRows.h"
#include "pages/QueueProgress.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/MainView.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The child widgets are made without parents; adding them to the layouts below gives them one, and
// with it an owner.
LibraryPage::LibraryPage(MainView &view, RevealItem reveal)
    : m_view(view)
    , m_desk(view.desk())
    , m_reveal(std::move(reveal))
    , m_strip(new QueueProgress(m_desk))
    , m_title(new QLabel)
    , m_allProjects(new ActionButton(QStringLiteral("全部项目")))
    , m_batch(new ActionButton(QString(), true))
    , m_rows(new ProjectRows)
    , m_empty(new QLabel(QStringLiteral("暂无项目")))
{
    setObjectName(QStringLiteral("page-library"));
    auto *centring = new QHBoxLayout(this);
    centring->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    content->setMaximumWidth(maximumContentWidth);
    // The content takes all the width up to its maximum, and the outer stretches share what is
    // left: on a page 1400 wide it gets 1120, with 140 on each side.
    centring->addStretch(0);
    centring->addWidget(content, 1);
    centring->addStretch(0);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(31, 31, 31, 31);
    column->setSpacing(17);
    column->addWidget(m_strip);

    auto *header = new QHBoxLayout;
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(systemFont(25, QFont::DemiBold));
    header->addWidget(m_title);
    header->addWidget(m_allProjects);
    header->addStretch(1);
    m_batch->setSymbol(QStringLiteral("play.fill"));
    header->addWidget(m_batch);
    column->addLayout(header);

    column->addWidget(m_rows);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setFont(textFont(TextStyle::body));
    QPalette muted = m_empty->palette();
    muted.setColor(QPalette::WindowText, Colors::muted());
    m_empty->setPalette(muted);
    m_empty->setContentsMargins(0, 18, 0, 18);
    column->addWidget(m_empty);
    column->addStretch(1);

    connect(
        m_allProjects, &QAbstractButton::clicked, this, [this] { m_desk.navigate(DeskRoute::library()); });
    connect(m_batch, &QAbstractButton::clicked, this, [this] { m_desk.startQueue(); });
    connect(m_rows, &ProjectRows::openRequested, this,
        [this](const QUuid &id) { m_desk.navigate(DeskRoute::projectPage(id)); });
    connect(m_rows, &ProjectRows::removeRequested, this,
        [this](const ProjectSummary &summary) { m_view.setProjectPendingDelete(summary); });
    connect(m_rows, &ProjectRows::revealRequested, this, [this](const QUrl &folder) { m_reveal(folder); });
    // One loop can connect all four because the signals have the same signature, which the braced
    // list needs to deduce a single pointer type. A signal with other parameters needs its own
    // connect.
    for (auto changed :
        { &Desk::routeChanged, &Desk::projectsChanged, &Desk::busyChanged, &Desk::runningProjectChanged })
        connect(&m_desk, changed, this, &LibraryPage::refresh);
    refresh();
}

void LibraryPage::refresh()
{
    const bool busy = m_desk.busy().has_value();
    m_strip->setVisible(busy);

    // The type is read only while the route is the library's. On other routes the title falls back
    // to that of all projects and the button leading there is hidden.
    const std::optional<ShootingType> type
        = m_desk.route().kind == DeskRoute::Kind::library ? m_desk.route().libraryType : std::nullopt;
    m_title->setText(type ? displayName(*type) : QStringLiteral("全部项目"));
    m_allProjects->setVisible(type.has_value());

    const QList<ProjectSummary> queued = m_desk.queuedProjects();
    m_batch->setVisible(!queued.isEmpty());
    m_batch->setText(QStringLiteral("批量筛选（%1）").arg(queued.size()));
    // The count in the text changes the button's width, so the layout is told to ask for its size
    // again.
    m_batch->updateGeometry();
    m_batch->setEnabled(!busy);

    const QList<ProjectSummary> projects = m_desk.libraryProjects();
    // The rows and the empty label are exclusive: exactly one of them is made visible, depending
    // on whether the list has projects.
    m_rows->setProjects(projects, m_desk.runningProject(), busy);
    m_rows->setVisible(!projects.isEmpty());
    m_empty->setVisible(projects.isEmpty());
}
