/*
 * The constructor builds the row's widgets, layout and connections once; from then on refresh() is
 * what writes changing state into them. It hands the desk's state to the functions of
 * MastheadState, copies the returned values into the widgets, and ends with fitTitle(), which
 * measures the title and lets giveWay() shorten buttons. A resize runs fitTitle() alone, since the
 * contents are unchanged. Click handlers touch no widget of the row: they call the desk or the
 * view, whose signals lead back to refresh(), either directly or through m_later.
 */
#include "shell/Masthead.h"

#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/FolderPanel.h"
#include "shell/GiveWay.h"
#include "shell/MainView.h"
#include "shell/MastheadState.h"
#include "shell/Menu.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QAction>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The button is made without a parent. The constructor puts it in a layout of the row, and the
// layout makes the masthead its parent and so its owner.
ActionButton *button(const QString &name, const QString &text, const QString &symbol, bool prominent = false)
{
    auto *button = new ActionButton(text, prominent);
    button->setObjectName(name);
    button->setSymbol(symbol);
    return button;
}

// One line of the title block: it gives way to the actions at the right and then ends in an ellipsis,
// the whole text in its tooltip.
class TitleLine : public QLabel {
public:
    TitleLine()
    {
        // With the Ignored policy the layout disregards the width the text would like, so a long
        // title cannot widen the row or push the buttons out. The minimum below keeps a little of
        // the title in view.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(40);
    }

    // The width is that of the whole text, even while an elided one is on screen. The height stays
    // QLabel's own.
    QSize sizeHint() const override
    {
        return { fontMetrics().horizontalAdvance(text()) + 2, QLabel::sizeHint().height() };
    }

protected:
    // The ellipsis is worked out at each paint from the current width and is not stored. text()
    // therefore stays whole, which fitTitle() relies on when it measures the title.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
};

QLabel *line(const QString &name, const QFont &font)
{
    auto *label = new TitleLine;
    label->setObjectName(name);
    // Titles can come from folder names. As plain text, a name that looks like markup is measured
    // for its height as the same characters that paintEvent() draws.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

} // namespace

// Members are initialised in the order the header declares them, so all the widgets exist before
// the body runs. The order in the body matters too: fillHelpMenu() needs m_help and m_update, and
// the closing refresh() needs the row's layout, because fitTitle() reads it.
Masthead::Masthead(MainView &view)
    : m_view(view)
    , m_back(button(QStringLiteral("back"), {}, QStringLiteral("chevron.left")))
    , m_forward(button(QStringLiteral("forward"), {}, QStringLiteral("chevron.right")))
    , m_home(button(QStringLiteral("home"), QStringLiteral("主页"), QStringLiteral("house")))
    , m_title(line(QStringLiteral("title"), systemFont(17, QFont::DemiBold)))
    , m_subtitle(line(QStringLiteral("subtitle"), textFont(TextStyle::caption)))
    , m_projects(
          button(QStringLiteral("projects"), QStringLiteral("项目"), QStringLiteral("rectangle.stack")))
    , m_import(button(QStringLiteral("import"), QStringLiteral("导入文件夹"), {}))
    , m_rescreen(
          button(QStringLiteral("rescreen"), QStringLiteral("重新筛选"), QStringLiteral("arrow.clockwise")))
    , m_syncXMP(
          button(QStringLiteral("sync-xmp"), QStringLiteral("1秒同步 Br/LR"), QStringLiteral("bolt.fill")))
    , m_export(
          button(QStringLiteral("export-current-scope"), {}, QStringLiteral("square.and.arrow.up"), true))
    , m_help(new QToolButton)
    , m_update(new QAction(this))
    , m_later(this, [this] { refresh(); })
{
    Desk &desk = view.desk();
    setObjectName(QStringLiteral("masthead"));

    m_back->setToolTip(QStringLiteral("上一页"));
    m_back->setAccessibleName(QStringLiteral("上一页"));
    m_back->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    m_forward->setToolTip(QStringLiteral("下一页"));
    m_forward->setAccessibleName(QStringLiteral("下一页"));
    m_forward->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
    m_home->setToolTip(QStringLiteral("回到主页"));
    m_import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // The import button has no symbol beside its label, so it names one here for when the label
    // gives way to the title.
    m_import->setCompactSymbol(QStringLiteral("folder.badge.plus"));
    m_syncXMP->setToolTip(QStringLiteral("不复制原片，1 秒在原目录无损写入标准 Adobe XMP（原片零修改）"));
    m_export->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));

    QPalette muted = m_subtitle->palette();
    // WindowText is the role TitleLine::paintEvent() takes its pen from; another role would leave
    // the subtitle's colour as it was.
    muted.setColor(QPalette::WindowText, Colors::muted());
    m_subtitle->setPalette(muted);

    m_help->setObjectName(QStringLiteral("help"));
    m_help->setAccessibleName(QStringLiteral("帮助"));
    m_help->setIcon(Symbols::icon(QStringLiteral("questionmark.circle"), Colors::ink(), 18));
    m_help->setIconSize(QSize(18, 18));
    m_help->setAutoRaise(true);
    m_help->setPopupMode(QToolButton::InstantPopup);
    m_help->setStyleSheet(
        QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
    // The button can be reached with the Tab key, but a click on it does not take the focus from
    // the widget being worked in.
    m_help->setFocusPolicy(Qt::TabFocus);
    fillHelpMenu();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(22, 12, 22, 12);
    row->setSpacing(11);
    auto *history = new QHBoxLayout;
    history->setSpacing(5);
    history->addWidget(m_back);
    history->addWidget(m_forward);
    row->addLayout(history);
    row->addWidget(m_home);
    auto *titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(3);
    titleBlock->addWidget(m_title);
    titleBlock->addWidget(m_subtitle);
    // The title block takes the flexible space that pushes the actions to the right edge.
    row->addLayout(titleBlock, 1);
    // This is the order on screen, from left to right. It is separate from the order in
    // givingWay(), and changing one does not change the other. The casts give the braced list a
    // single element type.
    for (QWidget *item : { static_cast<QWidget *>(m_projects), static_cast<QWidget *>(m_import),
             static_cast<QWidget *>(m_rescreen), static_cast<QWidget *>(m_syncXMP),
             static_cast<QWidget *>(m_export), static_cast<QWidget *>(m_help) })
        row->addWidget(item, 0, Qt::AlignVCenter);

    connect(m_back, &QAbstractButton::clicked, &desk, &Desk::moveBack);
    connect(m_forward, &QAbstractButton::clicked, &desk, &Desk::moveForward);
    // The desk is the context object as well as what the lambda captures, so the connection ends
    // with the desk and the reference cannot be used after it.
    connect(m_home, &QAbstractButton::clicked, &desk, [&desk] { desk.navigate(DeskRoute::home()); });
    connect(m_projects, &QAbstractButton::clicked, &desk, [&desk] { desk.navigate(DeskRoute::library()); });
    connect(m_import, &QAbstractButton::clicked, this,
        [this] { FolderPanels::importFolders(m_view.desk(), m_view.folderPanel(), window()); });
    connect(m_rescreen, &QAbstractButton::clicked, &desk, &Desk::openRescreen);
    connect(m_syncXMP, &QAbstractButton::clicked, this, [this] { m_view.setShowingSyncXMP(true); });
    connect(m_export, &QAbstractButton::clicked, this,
        [this] { m_view.requestExport(m_view.primaryExportSelection()); });

    // A braced list in a for loop needs elements of one type, so a signal with a different
    // signature cannot join this list and needs a connect of its own.
    for (auto changed : { &Desk::routeChanged, &Desk::busyChanged, &Desk::jobChanged })
        connect(&desk, changed, this, &Masthead::refresh);
    connect(&view, &MainView::availableUpdateChanged, this, &Masthead::refresh);
    // The history stacks are plain members, updated right after the route's signal: read them again once
    // the route change is complete.
    connect(&desk, &Desk::routeChanged, this, [this] { m_later.request(); });
    // These feed the count of readable matches, which decides whether the export is enabled.
    for (auto changed : { &Desk::galleryChanged, &Desk::photosChanged })
        connect(&desk, changed, this, [this] { m_later.request(); });
    connect(&view, &MainView::markedChanged, this, [this] { m_later.request(); });
    // Signals announce changes, not the state at the start, so that is read here once.
    refresh();
}

void Masthead::fillHelpMenu()
{
    auto *menu = new Menu(m_help);
    menu->setObjectName(QStringLiteral("help-menu"));
    // Capturing this reference by reference binds the lambdas to the MainView itself, not to the
    // local name, so they stay valid after the function returns.
    MainView &view = m_view;
    menu->addAction(
        QStringLiteral("首页使用说明"), this, [&view] { view.setGuidePage(FirstGuidePage::home); });
    menu->addAction(
        QStringLiteral("项目工作区说明"), this, [&view] { view.setGuidePage(FirstGuidePage::project); });
    QAction *shortcuts
        = menu->addAction(QStringLiteral("快捷键速查"), this, [&view] { view.setShowShortcutList(true); });
    shortcuts->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Slash));
    // The menu is hidden most of the time; the masthead, always shown, carries the shortcut.
    addAction(shortcuts);
    menu->addAction(QStringLiteral("提意见…"), this, [&view] { view.setShowingFeedback(true); });
    // The constructor made this action before the menu existed, with the masthead as parent.
    // Adding an existing action to a menu does not pass on ownership, so the parent is changed
    // explicitly.
    m_update->setParent(menu);
    connect(m_update, &QAction::triggered, this, [&view] { view.setShowingUpdateSheet(true); });
    menu->addAction(m_update);
    // setMenu() does not take ownership either; the menu belongs to m_help through the parent
    // given when it was made.
    m_help->setMenu(menu);
}

// Every value is read anew, so a repeated call with nothing changed gives the same row. The steps
// before fitTitle() settle which items show and what they say, and both affect the room left for
// the title.
void Masthead::refresh()
{
    Desk &desk = m_view.desk();
    const MastheadState::Items items = MastheadState::items({ .route = desk.route(),
        .busy = desk.busy().has_value(),
        .canGoBack = !desk.backRoutes.isEmpty(),
        .canGoForward = !desk.forwardRoutes.isEmpty(),
        .scanFinished = desk.scanFinished(),
        .readableMatches = desk.facets().readableMatches });

    m_back->setEnabled(items.backEnabled);
    m_forward->setEnabled(items.forwardEnabled);
    m_home->setEnabled(items.homeEnabled);
    m_projects->setVisible(items.projectsShown);
    m_import->setVisible(items.importShown);
    m_import->setEnabled(items.importEnabled);
    m_rescreen->setVisible(items.projectActionsShown);
    m_syncXMP->setVisible(items.projectActionsShown);
    m_export->setVisible(items.projectActionsShown);
    m_export->setEnabled(items.exportEnabled);
    // While the project actions are hidden the export keeps its old label; the refresh that shows
    // them again also brings the label up to date. The comparison skips the work when the text is
    // already right.
    if (items.projectActionsShown && m_export->text() != m_view.exportLabel()) {
        // A button's new text replaces its shortcut by the text's mnemonic; the export keeps its own.
        const QKeySequence keys = m_export->shortcut();
        m_export->setText(m_view.exportLabel());
        m_export->setShortcut(keys);
    }

    const MastheadState::Title title = MastheadState::title(desk.route(), desk.job());
    m_title->setText(title.first);
    m_title->setToolTip(title.first);
    // This explicit hiding is what fitTitle() looks at when it decides whether the subtitle
    // counts.
    m_subtitle->setVisible(title.second.has_value());
    m_subtitle->setText(title.second.value_or(QString()));

    const std::optional<AppUpdateInfo> &update = m_view.availableUpdate();
    m_update->setVisible(update.has_value());
    // Without an update the text carries no version, but the action is hidden then.
    m_update->setText(
        QStringLiteral("发现新版本 v") + (update ? update->latestVersion : QString()) + QStringLiteral("…"));
    fitTitle();
}

// The list is the same in every state, so it includes buttons that are hidden at the moment. Back
// and forward are left out because they have no label to give up.
QList<ActionButton *> Masthead::givingWay() const
{
    return { m_syncXMP, m_rescreen, m_projects, m_import, m_home, m_export };
}

void Masthead::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // width() already returns the new width when this event arrives.
    fitTitle();
}

// The title, as wide as its longer line, is the row's one text to keep whole.
void Masthead::fitTitle()
{
    // A title of 120 pixels over a subtitle of 180 gives 182; with the subtitle hidden it gives
    // 122. The 2 is the same allowance as in TitleLine::sizeHint(). isHidden() is used because
    // isVisible() is also false for a label whose window has not been shown yet, so the
    // constructor's refresh() would miss a subtitle.
    const int titleWidth
        = std::max(m_title->fontMetrics().horizontalAdvance(m_title->text()),
              m_subtitle->isHidden() ? 0 : m_subtitle->fontMetrics().horizontalAdvance(m_subtitle->text()))
        + 2;
    // The cast holds because the constructor installs a QHBoxLayout on the masthead.
    giveWay(
        *static_cast<QBoxLayout *>(layout()), width(),
        [this, titleWidth](QLayoutItem &item) -> std::optional<int> {
            // The labels' Ignored policy makes the block's own size hint useless as a width, so
            // the needed width is supplied here. The history layout is a nested layout too, and
            // the search for m_title tells the two apart.
            if (item.layout() && item.layout()->indexOf(m_title) >= 0)
                return titleWidth; // the title block itself
            return std::nullopt;
        },
        givingWay());
}
