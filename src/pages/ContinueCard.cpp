/*
 * Presents one project as a painted card with a wide open button and a small remove button.
 * setProject() stores the summary that the click and menu handlers read when they run, so they act
 * on the project set last. The desk's busy state gates opening and removal in two places:
 * followBusy() and makeMenu() disable the controls, and open() and askRemoval() check again before
 * they act. Navigation goes to the desk, and a removal is only handed to the main view.
 */
#include "pages/ContinueCard.h"

#include "pages/Capsule.h"
#include "pages/CardButton.h"
#include "pages/HomeLists.h"
#include "pages/ProjectRow.h"
#include "pages/SymbolTile.h"
#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The open button: only its children on the card, no fill and no line but for focus.
class BareButton : public CardButton {
public:
    BareButton()
        : CardButton(10)
    {
    }

protected:
    // With no fill of its own, the button lets the gradient painted by ContinueCard::paintEvent()
    // show through.
    QBrush fill() const override { return Qt::NoBrush; }
    QPen border() const override { return Qt::NoPen; }
};

// The trash button: a symbol on a faint rounded square.
class RemoveButton : public QAbstractButton {
public:
    RemoveButton()
    {
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("移除此项目（不删除原片）"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Set before anything is drawn, so the square, its border and the symbol all fade
        // together.
        if (!isEnabled())
            painter.setOpacity(ActionStyle::disabledOpacity);
        const QColor border = hasFocus() ? withAlpha(Colors::gold(), 0.6) : Colors::edgeColor();
        paintRoundedCard(painter, rect(), 8, withAlpha(Qt::white, 0.05), QPen(border, 1));
        // The 13 wide symbol sits centred in the fixed 32 wide button: (32 - 13) / 2 = 9.5.
        // Changing either size means changing this offset.
        Symbols::paint(painter, QStringLiteral("trash"), QRectF(9.5, 9.5, 13, 13), Colors::muted());
    }
};

} // namespace

ContinueCard::ContinueCard(MainView &view, RevealItem reveal, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_reveal(std::move(reveal))
    , m_open(new BareButton)
    , m_remove(new RemoveButton)
    , m_name(new LinesLabel(TextStyle::headline, Colors::ink()))
    , m_chip(nullptr)
{
    setObjectName(QStringLiteral("continue-card"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 13, 16, 13);
    row->setSpacing(10);

    m_open->setObjectName(QStringLiteral("continue-open"));
    auto *label = new QHBoxLayout(m_open);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(14);
    label->addWidget(
        new SymbolTile(QStringLiteral("clock.arrow.circlepath"), { 38, 10, 16, Colors::gold(), 0.14 }));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(
        plainLabel(QStringLiteral("继续最近项目"), textFont(TextStyle::caption), Colors::muted()));
    texts->addWidget(m_name);
    label->addLayout(texts, 1);
    QFont chipFont = textFont(TextStyle::caption);
    chipFont.setWeight(QFont::Medium);
    // Made here and not in the initialiser list because its style needs the chip font with the
    // weight already set; until this line m_chip is null.
    m_chip = new Capsule(QString(), { chipFont, Colors::gold(), withAlpha(Qt::white, 0.06), {}, 10, 4 });
    label->addWidget(m_chip);
    label->addWidget(new SymbolTile(QStringLiteral("chevron.right"), { 10, 0, 10, Colors::muted(), 0 }));
    connect(m_open, &QAbstractButton::clicked, this, &ContinueCard::open);
    row->addWidget(m_open, 1);

    m_remove->setObjectName(QStringLiteral("continue-remove"));
    connect(m_remove, &QAbstractButton::clicked, this, &ContinueCard::askRemoval);
    row->addWidget(m_remove);

    // The signal reports only later changes, so the direct call sets the state for a card made
    // while work is already running. It needs both buttons to exist.
    connect(&view.desk(), &Desk::busyChanged, this, &ContinueCard::followBusy);
    followBusy();
}

// Keeps a copy of the summary and refreshes the name, chip and accessible names from it. The busy
// state is not touched here, as it does not depend on the project.
void ContinueCard::setProject(const ProjectSummary &project)
{
    m_project = project;
    const QString name = projectName(project);
    m_name->setText(name);
    const HomeLists::ProgressChip chip = HomeLists::progressChip(project);
    m_chip->setText(chip.text);
    m_chip->setTextColor(chip.color);
    m_open->setAccessibleName(QStringLiteral("继续最近项目 ") + name);
    m_remove->setAccessibleName(QStringLiteral("移除项目 ") + name);
}

QMenu *ContinueCard::makeMenu()
{
    auto *menu = new Menu(this);
    // Read once for this menu: followBusy() updates the two buttons but not a menu that is already
    // open.
    const bool idle = !m_view.desk().busy().has_value();
    QAction *open = menu->addAction(QStringLiteral("打开项目"), this, &ContinueCard::open);
    open->setEnabled(idle);
    menu->addAction(
        QStringLiteral("在文件管理器中显示原片文件夹"), this, [this] { m_reveal(m_project.root); });
    menu->addSeparator();
    QAction *remove = menu->addAction(QStringLiteral("移除项目…"), this, &ContinueCard::askRemoval);
    remove->setEnabled(idle);
    Menu::setDestructive(remove);
    return menu;
}

void ContinueCard::paintEvent(QPaintEvent *)
{
    // Runs from the top edge to the bottom and follows the current height, so it is built at each
    // paint. The lower end is less opaque, letting a little of what lies behind the card through.
    QLinearGradient fill(rect().topLeft(), rect().bottomLeft());
    fill.setColorAt(0, Colors::panel());
    fill.setColorAt(1, withAlpha(Colors::panel(), 0.84));
    QPainter painter(this);
    paintRoundedCard(painter, rect(), 13, fill, QPen(Colors::edgeColor(), 1));
}

void ContinueCard::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = makeMenu();
    // popup() returns at once, so the menu has to outlive this call. Each request makes a new one,
    // and without this attribute closed menus would pile up.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The check is repeated although the button is disabled while busy: a menu opened while idle keeps
// its entry enabled if work starts before the user picks it.
void ContinueCard::open()
{
    if (!m_view.desk().busy())
        m_view.desk().navigate(DeskRoute::projectPage(m_project.id));
}

// Only records the project as pending on the main view; nothing is removed here. The busy check
// covers an open menu, as in open().
void ContinueCard::askRemoval()
{
    if (!m_view.desk().busy())
        m_view.setProjectPendingDelete(m_project);
}

void ContinueCard::followBusy()
{
    const bool idle = !m_view.desk().busy().has_value();
    m_open->setEnabled(idle);
    m_remove->setEnabled(idle);
}
