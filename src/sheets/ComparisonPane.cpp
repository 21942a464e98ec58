/*
 * Draws one side of the comparison and turns the photographer's input on it into calls on the
 * shared state. `refresh` is the way in for data: it derives the people from the state, then sets
 * the border, the footer and the priority controls from that one result. The face menu works back
 * the other way, through `choose`, which edits the state and leaves the pane's own fields alone
 * until the next `refresh`. Presses are caught by an event filter that `watch` spreads over the
 * whole widget tree.
 */
#include "sheets/ComparisonPane.h"

#include "model/PriorityFaces.h"
#include "sheets/ComparisonState.h"
#include "sheets/PriorityControls.h"
#include "shell/Colors.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "shell/PlainLabel.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QChildEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr double cornerRadius = 8;
constexpr int padding = 7;
constexpr int spacing = 5;

QPen border(bool focused)
{
    QPen pen(focused ? Colors::gold() : Colors::edgeColor());
    pen.setWidthF(1);
    return pen;
}

} // namespace

ComparisonPane::ComparisonPane(ComparisonState &state, const QString &title, QWidget *parent)
    : RoundedPanel(cornerRadius, Colors::canvas(), border(false), parent)
    , m_state(state)
    , m_title(title)
    , m_stack(new QVBoxLayout(this))
    , m_footer(new QWidget)
    , m_faceMenu(new MenuButton(QString(), textFont(TextStyle::callout), MenuButton::Size::small))
    , m_noFaces(
          plainLabel(QStringLiteral("未识别到可对照的人脸"), textFont(TextStyle::caption), Colors::muted()))
    , m_priority(new PriorityControls(state.desk()))
{
    setAccessibleName(title);
    m_stack->setContentsMargins(padding, padding, padding, padding);
    m_stack->setSpacing(spacing);
    m_faceMenu->setObjectName(QStringLiteral("compare-faces"));
    m_noFaces->setObjectName(QStringLiteral("compare-no-faces"));
    auto *row = new QHBoxLayout(m_footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_faceMenu, 0, Qt::AlignVCenter);
    row->addWidget(m_noFaces, 0, Qt::AlignVCenter);
    row->addWidget(m_priority, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_stack->addWidget(m_footer);

    // Rows are built from `m_faces` and `m_photoID` as they stand when this runs, so they follow
    // the last `refresh`. Each row carries its place in the ordered faces, which `choose` checks
    // again.
    m_faceMenu->setRows([this](Menu &menu) {
        const Photo photo = m_state.desk().photos().value(m_photoID);
        for (qsizetype i = 0; i < m_faces.ordered.size(); ++i) {
            QAction *item = menu.addAction(ComparisonFaces::faceTitle(i, m_faces.ordered[i], photo));
            connect(item, &QAction::triggered, this, [this, i] { choose(i); });
        }
    });
    // The pane watches itself too: that is how it learns of children added to it later.
    watch(this);
}

void ComparisonPane::setView(QWidget *view)
{
    if (view == m_view)
        return;
    // Deleting a widget also takes it out of its layout, so the new view can go in at place 0,
    // above the footer.
    delete m_view;
    m_view = view;
    if (view) {
        m_stack->insertWidget(0, view, 1);
        watch(view);
    }
}

void ComparisonPane::refresh(const Photo &photo, bool focused)
{
    m_photoID = photo.path;
    // Must come before the border, label and priority controls below, which read `m_faces` or go
    // with it.
    m_faces = ComparisonFaces::pane(m_state, photo);
    if (focused != m_focused) {
        m_focused = focused;
        setBorder(border(focused));
    }
    setAccessibleName(focused ? m_title + QStringLiteral("，键盘焦点") : m_title);

    const bool hasFaces = !m_faces.ordered.isEmpty();
    const std::optional<WeddingJob> &job = m_state.desk().job();
    // Example: no faces and an anchored person gives true and shows the note; no faces, no anchor
    // and no priority references gives false, and the whole footer goes, priority controls
    // included.
    const bool missed
        = !hasFaces && (m_state.faceAnchor() || (job && !priorityReferences(*job, photo.path).isEmpty()));
    m_faceMenu->setVisible(hasFaces);
    m_noFaces->setVisible(missed);
    m_footer->setVisible(hasFaces || missed);
    if (hasFaces)
        m_faceMenu->setTitle(ComparisonFaces::menuLabel(m_faces, photo, m_state.faceAnchor().has_value()));
    m_priority->refresh(photo, m_faces.focus);
}

void ComparisonPane::choose(qsizetype index)
{
    // A row's place may outlast the list it was made from, so an index past the current faces does
    // nothing.
    if (index < 0 || index >= m_faces.ordered.size())
        return;
    const Face face = m_faces.ordered[index];
    // The reference pane moves the anchor for both panes; any other photo only picks its own
    // match.
    if (m_photoID == m_state.comparison().reference)
        m_state.focusFace(face, m_photoID);
    else
        m_state.chooseCandidateFace(face, m_photoID, index);
}

// Presses reach the pane's descendants first, the view's canvas among them: every one of them is watched,
// also those added later.
void ComparisonPane::watch(QObject *object)
{
    // Watching an object twice is harmless, as Qt keeps one entry per filter object and moves it
    // to the front.
    object->installEventFilter(this);
    for (QObject *child : object->children())
        if (child->isWidgetType())
            watch(child);
}

bool ComparisonPane::eventFilter(QObject *watched, QEvent *event)
{
    // A press that a child ignores travels on to its parents, which are watched as well, so one
    // press can emit `pressed` more than once; receivers must bear repeats.
    if (event->type() == QEvent::MouseButtonPress)
        emit pressed();
    else if (event->type() == QEvent::ChildAdded) {
        // The child may still be under construction here, so only its widget flag is asked and no
        // cast to its class is made.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            watch(child);
    }
    return RoundedPanel::eventFilter(watched, event);
}
