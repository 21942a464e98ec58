/*
 * Fills a list with two sets of rows, marked moments and proposed starts, and writes the user's
 * choices back to the desk. The marks are rebuilt from the job after the desk reports a change;
 * the starts are computed on showing and stay as they are while the sheet is open. Both kinds of
 * row carry a photo id, which the list's signals hand back to removeAnchor() and markMenu().
 */
#include "sheets/MomentTimeline.h"

#include "gallery/MomentItems.h"
#include "grouping/CaptureTimeLabel.h"
#include "model/EnumText.h"
#include "pages/RuleParts.h"
#include "sheets/TimelineList.h"
#include "sheets/TimelineRows.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/Menu.h"
#include "shell/Sheet.h"
#include "shell/SheetLook.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

// "First" means first in the scene's id list; capture times are not compared. A scene listing
// camera A, A, then B gives its first A and its B, and the next scene starts with an empty camera
// set, so A can appear again.
QList<Photo> timelineStarts(const QList<CaptureScene> &scenes, const QHash<QString, Photo> &photos)
{
    QList<Photo> starts;
    for (const CaptureScene &scene : scenes) {
        QSet<QString> cameras;
        for (const QString &id : scene.photoIDs) {
            const auto photo = photos.constFind(id);
            // A photo skipped for want of a capture time does not use up its camera: the next one
            // from that camera can still become the start.
            if (photo == photos.cend() || !photo->captured || cameras.contains(photo->camera))
                continue;
            cameras.insert(photo->camera);
            starts.append(*photo);
        }
    }
    return starts;
}

namespace {

constexpr int padding = 20;

} // namespace

MomentTimeline::MomentTimeline(Desk &desk, QWidget *parent)
    : QDialog(parent)
    , m_desk(desk)
    , m_anchorsUpdate(this, [this] { refreshAnchors(); })
    , m_list(new TimelineList)
    , m_done(new ActionButton(QStringLiteral("完成"), true))
{
    setObjectName(sheetName(Sheet::timeline));
    setWindowTitle(sheetTitle(Sheet::timeline));
    paintAsSheet(*this);
    setFixedSize(sheetSize);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(10);
    QLabel *title = ruleLabel(sheetTitle(Sheet::timeline), TextStyle::title2, Colors::ink());
    title->setFont(textFont(TextStyle::title2, QFont::Bold));
    stack->addWidget(title);
    stack->addWidget(
        ruleText(QStringLiteral("选择片段的起始照片和环节。该机位从这个时间起应用标记，直到下一个起点。"
                                "可右键任意照片细调起点。"),
            TextStyle::callout, Colors::muted()));
    stack->addWidget(m_list, 1);
    QHBoxLayout *buttons = ruleRow(10);
    buttons->addStretch(1);
    m_done->setObjectName(QStringLiteral("timeline-done"));
    buttons->addWidget(m_done);
    stack->addLayout(buttons);

    connect(m_done, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_list, &TimelineList::removeRequested, this, &MomentTimeline::removeAnchor);
    // popup() returns while the menu is still open, so the menu has to outlive this handler; it
    // deletes itself on closing.
    connect(m_list, &TimelineList::markRequested, this,
        [this](const QString &id, const QPoint &at) { markMenu(id)->popup(at); });
    connect(&desk, &Desk::jobChanged, this, [this] { m_anchorsUpdate.request(); });
    // The marks are filled directly here, so the sheet does not begin with an empty section until
    // a later change.
    refreshAnchors();
}

void MomentTimeline::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every capture scene of the job, a single photo's too: the workspace's own scene list keeps only
    // scenes of two photos or more, which would leave out an evening shot a frame at a time.
    if (!event->spontaneous() && m_desk.job()) {
        // Spontaneous show events come from the window system, as when a minimised window is
        // restored, and do not compute the starts again.
        m_starts = timelineStarts(CaptureScenes::classify(*m_desk.job()), m_desk.photos());
        refreshStarts();
    }
}

void MomentTimeline::keyPressEvent(QKeyEvent *event)
{
    // "完成" is the sheet's default action; a dialog presses only a push button of its own on Return.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier, so that one is masked out. With Ctrl,
    // Shift or Alt held the key goes on to QDialog.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        m_done->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MomentTimeline::refreshAnchors()
{
    QList<TimelineRow> marks;
    if (const std::optional<WeddingJob> &job = m_desk.job()) {
        for (const MomentAnchor &anchor : job->momentAnchors.value_or(QList<MomentAnchor> {}))
            marks.append({ TimelineRow::Kind::mark,
                rawValue(anchor.moment) + QStringLiteral(" · ") + anchor.id, anchor.id });
    }
    // Also runs with an empty list, when there is no job or no anchor, so that earlier marks
    // disappear.
    m_list->rows().setMarks(marks);
}

void MomentTimeline::refreshStarts()
{
    QList<TimelineRow> starts;
    starts.reserve(m_starts.size());
    for (const Photo &photo : std::as_const(m_starts)) {
        // The same time serves as both ends of the range, since a start is one moment.
        // timelineStarts() has let through only photos with a capture time.
        const QString clock = CaptureTimeLabel::range(photo.captured, photo.captured).value_or(QString());
        // The row shows what follows the last slash, so "day1/a/0001.jpg" reads "0001.jpg", while
        // the full path goes along as the row's id.
        starts.append({ TimelineRow::Kind::start,
            clock + QStringLiteral("  ") + photo.camera + QStringLiteral(" · ")
                + photo.path.section(QLatin1Char('/'), -1),
            photo.path });
    }
    m_list->rows().setStarts(starts);
}

void MomentTimeline::removeAnchor(const QString &id)
{
    // Looked up first because value() would return a default-made Photo for an id that is gone,
    // and the desk would be asked to clear the anchor of that.
    if (m_desk.photos().contains(id))
        m_desk.setAnchor(m_desk.photos().value(id), std::nullopt);
}

// Builds a new menu on each call, so its entries and check mark reflect the desk at that time. If
// it is never opened, it goes with the sheet, its parent.
Menu *MomentTimeline::markMenu(const QString &id)
{
    auto *menu = new Menu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MomentItem &entry : momentItems(m_desk, { id })) {
        QAction *action = menu->addAction(entry.title);
        // Only an entry that is already chosen becomes checkable, so the others show no check
        // state.
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        connect(action, &QAction::triggered, this, entry.choose);
    }
    return menu;
}
