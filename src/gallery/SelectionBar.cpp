/*
 * Builds the batch actions on the marked photos, once as menu entries and once as the widgets of a
 * bar. A change of the marks shows or hides the bar at once and asks for a later refresh(), which
 * renews the texts and the shared rating and then lets fold() choose between the row of edits and
 * the single menu. Changes of the desk ask for the same refresh. Menu entries act on the marks as
 * they stood when the menu was built, while the bar's own buttons read the marks at the click.
 */
#include "gallery/SelectionBar.h"

#include "gallery/EditEntries.h"
#include "gallery/RatingControl.h"
#include "model/ShootingType.h"
#include "shell/ActionButton.h"
#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "shell/PlainButton.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int barSpacing = 10;
constexpr int barInset = 22;
constexpr int barBottom = 12;
constexpr int editSpacing = 9;
constexpr int groupSpacing = 5;
constexpr int groupInsetX = 9;
constexpr int groupInsetY = 5;
constexpr double groupRadius = 8;
constexpr double groupFill = 0.06; // white at this opacity

QString countText(int count)
{
    return QStringLiteral("已选 %1 张").arg(count);
}

// Stores the function rather than a finished list, so the rows come from the marks and the job as
// they are when the button asks for them. Whatever `entries` captures by reference must outlive
// the button.
MenuButton *menuButton(const QString &title, std::function<QList<MenuEntry>()> entries)
{
    auto *button = new MenuButton(title, ActionStyle::font());
    button->setRows([entries = std::move(entries)](Menu &menu) { fillMenu(menu, entries()); });
    return button;
}

} // namespace

namespace SelectionEdits {

QList<MenuEntry> mark(MainView &view)
{
    Desk &desk = view.desk();
    // A copy, which every entry below captures in turn: an action edits the photos the menu was
    // built for, even if the marks change before it runs.
    const QSet<QString> marked = view.marked();
    QList<MenuEntry> entries;
    entries.append(
        { .title = QStringLiteral("批量加主题"), .run = [&view, marked] { view.editTags(marked); } });
    const std::optional<WeddingJob> &job = desk.job();
    // The desk may have no job, so the pointer test comes before the shooting type is read.
    if (job && job->shootingType == ShootingType::portrait) {
        QList<MenuEntry> people;
        // A missing group id asks for a new group; the entries after it pass the id of an existing
        // one.
        people.append({ .title = QStringLiteral("新建人物组"),
            .run = [&desk, marked] { desk.assignPerson(marked, std::nullopt); } });
        // A job without a list of groups yields no entries here, leaving just the one for a new
        // group. The id is copied into the action because the list iterated here is a temporary
        // that ends with the loop.
        for (const PeopleGroup &group : job->peopleGroups.value_or(QList<PeopleGroup> {}))
            people.append({ .title = QStringLiteral("加入") + group.name,
                .run = [&desk, marked, to = group.id] { desk.assignPerson(marked, to); } });
        entries.append({ .title = QStringLiteral("人物分组"), .submenu = people });
    }
    // The colour arrives as an optional, and an empty one takes the colour mark away.
    entries.append(
        colorEntries([&desk, marked](std::optional<FinderColor> color) { desk.setColor(color, marked); },
            QStringLiteral("清除颜色标记")));
    return entries;
}

QList<MenuEntry> rate(MainView &view)
{
    // Both captures are made while the entries are built: the desk by reference, the marks by
    // value.
    return ratingEntries(
        [&desk = view.desk(), marked = view.marked()](int stars) { desk.setRating(stars, marked); },
        QStringLiteral("取消评级"), ClearPlace::last);
}

QList<MenuEntry> folded(MainView &view)
{
    // Keep and exclude use this copy, and mark() and rate() take their own within the same call,
    // so all four edits refer to the same photos.
    const QSet<QString> marked = view.marked();
    return {
        MenuEntry { .title = QStringLiteral("标记所选"), .submenu = mark(view) },
        MenuEntry { .title = QStringLiteral("评级所选"), .submenu = rate(view) },
        MenuEntry { .title = QStringLiteral("保留所选"),
            .run = [&view, marked] { view.change(marked, ManualChoice::keep); } },
        MenuEntry { .title = QStringLiteral("不要所选"),
            .run = [&view, marked] { view.change(marked, ManualChoice::exclude); } },
    };
}

} // namespace SelectionEdits

// Widgets created here without a parent receive one when a layout takes them: the rating control
// goes into its panel, the others into the bar. The callbacks hold `view` by reference, so the
// view must outlive the bar.
SelectionBar::SelectionBar(MainView &view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_count(plainLabel(
          {}, monospacedDigitFont(textFont(TextStyle::callout).pixelSize(), QFont::DemiBold), Colors::gold()))
    , m_ratingGroup(
          new RoundedPanel(groupRadius, withAlpha(Qt::white, groupFill), QPen(Colors::edgeColor(), 1)))
    , m_rating(new RatingControl(0, [&view](int stars) { view.desk().setRating(stars, view.marked()); }))
    , m_export(new ActionButton(QStringLiteral("导出所选")))
    , m_compare(new ActionButton(QStringLiteral("锁定对比")))
    , m_edits(new QWidget)
    , m_more(menuButton(QStringLiteral("更多操作"), [&view] { return SelectionEdits::folded(view); }))
    , m_update(this, [this] { refresh(); })
{
    setObjectName(QStringLiteral("selection-bar"));
    m_count->setObjectName(QStringLiteral("selection-count"));
    m_rating->setObjectName(QStringLiteral("selection-rating"));
    m_export->setObjectName(QStringLiteral("selection-export"));
    m_compare->setObjectName(QStringLiteral("compare-selection"));
    m_compare->setToolTip(QStringLiteral("对比选中的照片（Y）"));
    m_more->setObjectName(QStringLiteral("selection-more"));

    auto *group = new QHBoxLayout(m_ratingGroup);
    group->setContentsMargins(groupInsetX, groupInsetY, groupInsetX, groupInsetY);
    group->setSpacing(groupSpacing);
    group->addWidget(plainLabel(QStringLiteral("批量打星"), textFont(TextStyle::caption), Colors::muted()));
    group->addWidget(m_rating);
    QToolButton *clear = plainButton(QStringLiteral("清星"), textFont(TextStyle::caption), Colors::muted());
    clear->setObjectName(QStringLiteral("selection-clear-rating"));
    clear->setToolTip(QStringLiteral("清除所选照片星级（0）"));
    connect(clear, &QToolButton::clicked, this, [&view] { view.desk().setRating(0, view.marked()); });
    group->addWidget(clear);

    // Marks can include photos the gallery does not list at the moment, and those are left out.
    // With a, b and c marked and only a and c listed, the request carries a and c.
    connect(m_export, &ActionButton::clicked, this, [&view] {
        QSet<QString> shown;
        for (const QString &id : view.desk().galleryIDs()) {
            if (view.marked().contains(id))
                shown.insert(id);
        }
        view.requestExport(shown);
    });
    connect(m_compare, &ActionButton::clicked, this, [&view] { view.openComparison(); });

    // These two locals have the names of the functions they call, which is why the calls are
    // qualified.
    MenuButton *mark = menuButton(QStringLiteral("标记所选"), [&view] { return SelectionEdits::mark(view); });
    mark->setObjectName(QStringLiteral("selection-mark"));
    MenuButton *rate = menuButton(QStringLiteral("评级所选"), [&view] { return SelectionEdits::rate(view); });
    rate->setObjectName(QStringLiteral("selection-rate"));
    auto *keep = new ActionButton(QStringLiteral("保留所选"));
    keep->setObjectName(QStringLiteral("selection-keep"));
    connect(keep, &ActionButton::clicked, this, [&view] { view.change(view.marked(), ManualChoice::keep); });
    auto *exclude = new ActionButton(QStringLiteral("不要所选"));
    exclude->setObjectName(QStringLiteral("selection-exclude"));
    connect(exclude, &ActionButton::clicked, this,
        [&view] { view.change(view.marked(), ManualChoice::exclude); });
    // This list drives the layout, the enabling in refresh() and the width sum in fold(). A
    // control added to the row but not to this list would be missed by the other two.
    m_editControls = { mark, rate, keep, exclude };
    auto *edits = new QHBoxLayout(m_edits);
    edits->setContentsMargins(0, 0, 0, 0);
    edits->setSpacing(editSpacing);
    for (QWidget *control : m_editControls)
        edits->addWidget(control);

    // fold() repeats the makeup of this row in its arithmetic: the four items on the left, both
    // side insets and five gaps. An item added here has to be counted there too, or the edits fold
    // at the wrong width.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(barInset, 0, barInset, barBottom);
    row->setSpacing(barSpacing);
    row->addWidget(m_count);
    row->addWidget(m_ratingGroup);
    row->addWidget(m_export);
    row->addWidget(m_compare);
    row->addStretch(1);
    row->addWidget(m_edits);
    row->addWidget(m_more);

    connect(&view, &MainView::markedChanged, this, [this] {
        // Shown or hidden at once, so that the pane's rows settle with the marks; the rest per turn.
        followMarks();
        m_update.request();
    });
    // The braced list compiles only while both signals have the same signature.
    for (auto changed : { &Desk::jobChanged, &Desk::galleryChanged })
        connect(&view.desk(), changed, this, [this] { m_update.request(); });
    refresh();
}

void SelectionBar::refresh()
{
    const int count = int(m_view.marked().size());
    // Repeated here because a refresh can also come from the desk or from a direct call, without a
    // change of the marks before it.
    followMarks();
    // Hidden while nothing is marked: brought up to date once marks show it again.
    if (count == 0)
        return;
    m_count->setText(countText(count));
    m_rating->setRating(m_view.commonMarkedRating());
    // One marked photo gives the locking label, two or more give the comparing one.
    m_compare->setText(count == 1 ? QStringLiteral("锁定对比") : QStringLiteral("对比所选"));
    for (QWidget *control : m_editControls)
        control->setEnabled(count > 0);
    m_more->setEnabled(count > 0);
    // The count and the compare label have just changed width, for example from 9 to 10 photos,
    // and that alters the room for the edits without any resize of the bar.
    fold();
}

void SelectionBar::followMarks()
{
    // Never shown as a window of its own before it is placed.
    const bool shown = !m_view.marked().isEmpty();
    // Hiding needs no parent, so it is applied in either case; only showing waits for one. The
    // constructor's own refresh() may run without a parent.
    if (!shown || parentWidget())
        setVisible(shown);
}

bool SelectionBar::folded() const
{
    // Asks about visibility relative to the bar, so the answer also holds while the bar itself is
    // hidden.
    return m_more->isVisibleTo(this);
}

void SelectionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fold();
}

// Compares preferred widths, not current ones, so the result does not depend on which form is
// showing. At a width of 900 with fixed items of 420, the room is 900 - 44 - 420 - 50 = 386; four
// controls of 88 need 27 + 352 = 379 and stay in the row. At a width of 890 the room is 376 and
// they fold.
void SelectionBar::fold()
{
    // The room the edits have: the bar's width without its insets, the fixed items and the gaps between
    // the six items of the row (the flexible space is one of them).
    int fixed = 0;
    for (const QWidget *item : { static_cast<QWidget *>(m_count), m_ratingGroup,
             static_cast<QWidget *>(m_export), static_cast<QWidget *>(m_compare) })
        fixed += item->sizeHint().width();
    const int room = width() - 2 * barInset - fixed - 5 * barSpacing;
    int needed = editSpacing * int(m_editControls.size() - 1);
    for (const QWidget *control : m_editControls)
        needed += control->sizeHint().width();
    // An exact fit still counts as fitting. The two calls below take opposite values, so one form
    // replaces the other.
    const bool fits = needed <= room;
    m_edits->setVisible(fits);
    m_more->setVisible(!fits);
}
