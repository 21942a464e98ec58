/*
 * Heads a list of recent projects with a title and a button to the library, and turns what the
 * user does there into calls elsewhere. Opening a project or the library navigates `Desk`,
 * removing one only sets the view's pending deletion, and showing a folder goes to the `reveal`
 * callback. The rows stay empty of projects until the owner calls `setProjects`.
 */
#include "pages/RecentProjects.h"

#include "shell/PlainButton.h"
#include "shell/PlainLabel.h"
#include "pages/ProjectRows.h"
#include "shell/Colors.h"
#include "shell/MainView.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

RecentProjects::RecentProjects(MainView &view, RevealItem reveal, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_viewAll(plainButton(QString(), textFont(TextStyle::caption), Colors::gold()))
    , m_rows(new ProjectRows)
{
    setObjectName(QStringLiteral("recent-projects"));
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->addWidget(plainLabel(QStringLiteral("最近项目"), textFont(TextStyle::headline), Colors::ink()));
    heading->addStretch(1);
    m_viewAll->setObjectName(QStringLiteral("recent-view-all"));
    heading->addWidget(m_viewAll);
    stack->addLayout(heading);
    stack->addWidget(m_rows);

    // Capturing this reference by reference is sound after the constructor returns: the lambdas
    // refer to the `Desk` itself, not to the local name.
    Desk &desk = view.desk();
    connect(m_viewAll, &QAbstractButton::clicked, this, [&desk] { desk.navigate(DeskRoute::library()); });
    connect(m_rows, &ProjectRows::openRequested, this,
        [&desk](const QUuid &id) { desk.navigate(DeskRoute::projectPage(id)); });
    connect(m_rows, &ProjectRows::removeRequested, this,
        [this](const ProjectSummary &summary) { m_view.setProjectPendingDelete(summary); });
    connect(m_rows, &ProjectRows::revealRequested, this,
        [reveal = std::move(reveal)](const QUrl &folder) { reveal(folder); });
}

void RecentProjects::setProjects(const QList<ProjectSummary> &recent, qsizetype total)
{
    m_viewAll->setText(QStringLiteral("查看全部 %1 个").arg(total));
    const Desk &desk = m_view.desk();
    // The running project and the busy state are read at this call. Nothing in this class listens
    // for their changes, so the owner has to call again.
    m_rows->setProjects(recent, desk.runningProject(), desk.busy().has_value());
}
