/*
 * Fills the studio's source column and turns every way of adding pictures into a call on the
 * model. The buttons, the two choosers, the project menu and the drops change nothing on screen
 * themselves: they hand files or sources to `m_model`, and its `sourcesChanged` comes back to
 * `showSources`, which swaps the drop zone and the list. The project menu follows
 * `Desk::jobChanged` in the same way. Drops reach the panel through an event filter on two child
 * widgets, so `eventFilter` carries the whole drag sequence from enter to drop.
 */
#include "publish/ui/PublishSourcePanel.h"

#include "pages/FileDrop.h"
#include "shell/PlainButton.h"
#include "publish/ProjectSources.h"
#include "publish/PublishStudioModel.h"
#include "publish/ui/PublishChoosers.h"
#include "publish/ui/PublishDropZone.h"
#include "publish/ui/PublishSourceList.h"
#include "shell/ActionButton.h"
#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/FolderPanel.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"
#include "workspace/ProjectFolderName.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr double listRadius = 9;

} // namespace

PublishSourcePanel::PublishSourcePanel(PublishStudioModel &model, MainView &view, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_view(view)
    , m_desk(view.desk())
    , m_clear(plainButton(QStringLiteral("清空"), textFont(TextStyle::caption), Colors::muted()))
    , m_dropZone(new PublishDropZone(model))
    , m_list(new PublishSourceList(model))
    , m_chooseFolder(new ActionButton(QStringLiteral("选择文件夹")))
    , m_choosePictures(new ActionButton(QStringLiteral("选择图片")))
    , m_project(new MenuButton(QStringLiteral("从项目"), ActionStyle::font()))
{
    setObjectName(QStringLiteral("publish-source-panel"));
    setFixedWidth(columnWidth);

    auto *title = new QHBoxLayout;
    title->setContentsMargins(0, 0, 0, 0);
    title->addWidget(plainLabel(QStringLiteral("素材"), textFont(TextStyle::headline), Colors::ink()));
    title->addStretch(1);
    title->addWidget(m_clear);

    // The list stands on a panel card outlined by a hairline, inside which it scrolls.
    auto *ground = new RoundedPanel(listRadius, Colors::panel(), QPen(Colors::edgeColor(), 1));
    auto *groundLayout = new QVBoxLayout(ground);
    // Leaves the hairline's width free on each side, so that the list does not cover the card's
    // outline.
    groundLayout->setContentsMargins(1, 1, 1, 1);
    groundLayout->addWidget(m_list);
    auto *body = new QWidget;
    m_body = new QStackedLayout(body);
    // The order of these two calls fixes the page numbers: 0 is the drop zone, 1 the list's card.
    // `showSources` switches by those numbers.
    m_body->addWidget(m_dropZone);
    m_body->addWidget(ground);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(actionSpacing);
    actions->addWidget(m_chooseFolder);
    actions->addWidget(m_choosePictures);
    actions->addStretch(1);
    actions->addWidget(m_project);
    m_project->setSymbol(QStringLiteral("rectangle.stack"));
    m_project->setFixedWidth(projectMenuWidth);
    m_project->setRows([this](Menu &menu) {
        menu.addAction(QStringLiteral("当前项目 · 已保留"), this, [this] { addCurrentProject(false); });
        menu.addAction(QStringLiteral("当前项目 · 全部"), this, [this] { addCurrentProject(true); });
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    column->addLayout(title);
    column->addWidget(body, 1);
    column->addLayout(actions);

    // A scrolling view gets its drag events on its viewport, not on the view itself, so the list
    // is watched there. The cast gives both entries the one type the braced list needs.
    for (QWidget *area : { static_cast<QWidget *>(m_dropZone), m_list->viewport() }) {
        area->setAcceptDrops(true);
        area->installEventFilter(this);
    }
    connect(m_clear, &QToolButton::clicked, &m_model, &PublishStudioModel::clear);
    connect(
        m_dropZone->chooseFolderButton(), &QAbstractButton::clicked, this, &PublishSourcePanel::chooseFolder);
    connect(m_chooseFolder, &QAbstractButton::clicked, this, &PublishSourcePanel::chooseFolder);
    connect(m_choosePictures, &QAbstractButton::clicked, this, &PublishSourcePanel::choosePictures);
    connect(&m_model, &PublishStudioModel::sourcesChanged, this, &PublishSourcePanel::showSources);
    connect(&m_desk, &Desk::jobChanged, this, &PublishSourcePanel::followProject);
    // The signals report later changes only, so both states are read once here; otherwise the
    // first page, "清空" and the menu would not match the model and the desk until something
    // changed.
    showSources();
    followProject();
}

void PublishSourcePanel::showSources()
{
    // With no sources "清空" is hidden and page 0 shows; from the first source on, the button and
    // page 1 show.
    const bool empty = m_model.sources().isEmpty();
    m_clear->setVisible(!empty);
    m_body->setCurrentIndex(empty ? 0 : 1);
}

void PublishSourcePanel::followProject()
{
    m_project->setEnabled(m_desk.job().has_value());
}

void PublishSourcePanel::chooseFolder()
{
    // The chooser returns no value when nothing was chosen, and the sources then stay as they are.
    // Passing `window()` ties it to the sheet around this panel rather than to the panel.
    const std::optional<FolderPanel::Choice> choice
        = m_view.folderPanel().choose(window(), PublishChoosers::folders());
    if (choice)
        m_model.add(choice->folders);
}

void PublishSourcePanel::choosePictures()
{
    // The chosen pictures come back in `folders` as well, so both choosers feed the same `add`.
    const std::optional<FolderPanel::Choice> choice
        = m_view.folderPanel().choose(window(), PublishChoosers::pictures());
    if (choice)
        m_model.add(choice->folders);
}

void PublishSourcePanel::addCurrentProject(bool all)
{
    // The menu is disabled without a job, but this method is public and can be called directly, so
    // it checks for itself.
    const std::optional<WeddingJob> &job = m_desk.job();
    if (!job)
        return;
    const QUrl root = job->root;
    // For all photos the scope keeps its default values; only the kept choice narrows it by
    // status.
    ExportScope scope;
    if (!all)
        scope.status = GalleryStatus::keep;
    m_model.addSources(ProjectSources::sources(root, m_desk.exportPhotos(scope)));
    // A name that is already there stays, whether typed or taken from an earlier project. An
    // absent title and an empty one are treated alike: both fall back to the folder's name.
    if (m_model.projectName().isEmpty()) {
        const std::optional<QString> &title = job->projectTitle;
        m_model.setProjectName(title && !title->isEmpty() ? *title : projectFolderName(root));
    }
}

void PublishSourcePanel::handleDrop(QDropEvent *event)
{
    // A drag that ends in a drop sends no leave event, so the hover state has to be cleared here
    // too.
    m_model.setDragging(false);
    event->acceptProposedAction();
    m_model.add(FileDrop::localFiles(event->mimeData()));
}

// Returning true keeps an event from the watched widget, so its own drag handling does not run as
// well. Events outside the drag sequence go on to the base class.
bool PublishSourcePanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *enter = static_cast<QDragEnterEvent *>(event);
        // Any URL lets the drag in, not just those of files; which of them are local files is
        // settled at the drop by `FileDrop::localFiles`. A drag without URLs is left to the
        // widget, and `dragging` stays unset.
        if (!enter->mimeData()->hasUrls())
            return false;
        enter->acceptProposedAction();
        m_model.setDragging(true);
        return true;
    }
    case QEvent::DragMove:
        // Each move is accepted here, since the list's own handling could refuse the drop at some
        // positions.
        static_cast<QDragMoveEvent *>(event)->acceptProposedAction();
        return true;
    case QEvent::DragLeave:
        m_model.setDragging(false);
        return true;
    case QEvent::Drop:
        handleDrop(static_cast<QDropEvent *>(event));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
