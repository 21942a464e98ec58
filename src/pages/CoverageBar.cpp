/*
 * Shows wedding coverage as a row of small menus, buttons and labels, and turns clicks into
 * gallery filters or requests to the main view. refresh() gathers facts from the desk, has
 * coverageBarItems() turn them into texts and rows, and sets the titles and visibility of the
 * controls. The menu callbacks do the same derivation again instead of reading m_items, so their
 * rows can be newer than the titles. The bar holds no coverage data of its own beyond those items.
 */
#include "pages/CoverageBar.h"

#include "model/EffectiveRules.h"
#include "shell/PlainButton.h"
#include "shell/ActionText.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "shell/PlainLabel.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

MenuButton *barMenu(const QString &name, const QString &title)
{
    auto *menu = new MenuButton(title, textFont(TextStyle::caption), MenuButton::Size::small);
    menu->setObjectName(name);
    return menu;
}

QToolButton *barButton(const QString &name, const QString &text, const QColor &color)
{
    QToolButton *button = plainButton(text, textFont(TextStyle::caption), color);
    button->setObjectName(name);
    return button;
}

} // namespace

CoverageBar::CoverageBar(MainView &view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_check(barMenu(QStringLiteral("coverage-check"), QString()))
    , m_groups(barMenu(QStringLiteral("coverage-groups"), QString()))
    , m_timeline(barButton(QStringLiteral("coverage-timeline"), QStringLiteral("环节时间轴"), Colors::ink()))
    , m_fill(barMenu(QStringLiteral("coverage-fill"), QStringLiteral("补足环节")))
    , m_missing(new LinesLabel(TextStyle::caption, Colors::gold()))
    , m_review(barButton(QStringLiteral("coverage-review"), QString(), Colors::gold()))
    , m_clear(barButton(QStringLiteral("coverage-clear"), QStringLiteral("清除环节候选筛选"), Colors::ink()))
    , m_hint(
          plainLabel(QStringLiteral("未确认环节在菜单内查看"), textFont(TextStyle::caption), Colors::muted()))
{
    setObjectName(QStringLiteral("coverage-bar"));
    m_groups->setToolTip(QStringLiteral("查看整组还没有保留、尚未由你全部排除的多人画面"));
    m_missing->setObjectName(QStringLiteral("coverage-missing"));
    m_hint->setObjectName(QStringLiteral("coverage-hint"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 9);
    // The items have different classes, and a braced list in a range-for needs one common type,
    // hence the casts to QWidget.
    for (QWidget *item : { static_cast<QWidget *>(m_check), static_cast<QWidget *>(m_groups),
             static_cast<QWidget *>(m_timeline), static_cast<QWidget *>(m_fill),
             static_cast<QWidget *>(m_missing), static_cast<QWidget *>(m_review) })
        row->addWidget(item, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    row->addWidget(m_hint, 0, Qt::AlignVCenter);

    m_check->setRows([this](Menu &menu) { checkRows(menu); });
    m_groups->setRows([this](Menu &menu) { groupRows(menu); });
    m_fill->setRows([this](Menu &menu) { fillRows(menu); });
    connect(m_timeline, &QAbstractButton::clicked, this, [this] { m_view.setShowingTimeline(true); });
    // Earlier filters are cleared before the review status is set, so the gallery is not narrowed
    // by a leftover choice as well.
    connect(m_review, &QAbstractButton::clicked, this, [this] {
        Desk &desk = m_view.desk();
        desk.clearGalleryFilters();
        desk.setFilter(GalleryStatus::review);
    });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_view.desk().setCoverageIDs(std::nullopt); });
    // Comes last because it writes to the controls created above, and gives them their first
    // titles if a wedding job is already open.
    refresh();
}

// Takes a snapshot for one call of coverageBarItems(); no caller keeps it. The displayName
// function refers to the desk itself, not to this function's local name for it, so it still works
// after the return, for as long as the desk lives.
CoverageFacts CoverageBar::facts() const
{
    const Desk &desk = m_view.desk();
    return { .moments = desk.moments(),
        .sectionShortfalls = desk.sectionShortfalls(),
        .sequences = desk.weddingSequences,
        .unkeptGroups = desk.unkeptPortraitGroups(),
        .statusByID = desk.statusByID,
        .review = desk.count(GalleryStatus::review),
        .displayName = [&desk](const QString &id) -> std::optional<QString> {
            const auto photo = desk.photos().constFind(id);
            // An id without a photo gives no name, and coverageBarItems() then leaves that group's
            // row out.
            if (photo == desk.photos().cend())
                return std::nullopt;
            return desk.displayName(*photo);
        } };
}

// Call it after the workspace changes. It does not show or hide the bar itself: it only updates
// m_shown, which the owner reads through shown(). Without a wedding job the items fall back to
// their defaults and the child controls are left untouched.
void CoverageBar::refresh()
{
    const std::optional<WeddingJob> &job = m_view.desk().job();
    m_shown = job && type(*job) == ShootingType::wedding;
    m_items = m_shown ? coverageBarItems(facts()) : CoverageBarItems {};
    if (!m_shown)
        return;

    m_check->setTitle(m_items.checkTitle);
    m_groups->setTitle(m_items.groupsTitle.value_or(QString()));
    m_groups->setVisible(m_items.groupsTitle.has_value());
    m_fill->setVisible(!m_items.fillRows.isEmpty());
    m_missing->setText(m_items.missingText.value_or(QString()));
    m_missing->setToolTip(m_items.missingText.value_or(QString()));
    m_missing->setVisible(m_items.missingText.has_value());
    // The text is set only if it differs, which spares the button a needless update when refresh()
    // runs with nothing new.
    if (m_items.reviewTitle && m_review->text() != *m_items.reviewTitle)
        m_review->setText(*m_items.reviewTitle);
    m_review->setVisible(m_items.reviewTitle.has_value());
    // What counts is whether a set is present, not its size: an empty set is still a filter, and
    // only nullopt, which the clear button sets, means none. Exactly one of the clear button and
    // the hint is therefore shown.
    const bool filtered = m_view.desk().coverageIDs().has_value();
    m_clear->setVisible(filtered);
    m_hint->setVisible(!filtered);
}

// Old filters go first, then the status is widened to all, so that a photo in the set is not left
// out for its status. The list becomes a set: its order and any repeated ids do not matter to the
// filter.
void CoverageBar::showPhotos(const QList<QString> &ids)
{
    Desk &desk = m_view.desk();
    desk.clearGalleryFilters();
    desk.setFilter(GalleryStatus::all);
    desk.setCoverageIDs(QSet<QString>(ids.cbegin(), ids.cend()));
}

// Lists the moments with entries, then the candidates from sequences, then the unplaced moments as
// one disabled line that only informs.
void CoverageBar::checkRows(Menu &menu)
{
    const CoverageBarItems items = coverageBarItems(facts());
    for (const CoverageBarItems::PhotoRow &row : items.momentRows) {
        QAction *action = menu.addAction(literalActionText(row.title));
        action->setEnabled(row.enabled);
        // The ids are copied into the handler because the items are local and gone by the time a
        // row is chosen. The other row handlers copy their values for the same reason.
        connect(action, &QAction::triggered, this, [this, photos = row.photos] { showPhotos(photos); });
    }
    for (const CoverageBarItems::CandidateRow &row : items.candidateRows) {
        QAction *action = menu.addAction(literalActionText(row.title));
        connect(action, &QAction::triggered, this,
            [this, moment = row.moment] { m_view.desk().viewWeddingCandidates(moment); });
    }
    if (items.unplaced) {
        menu.addSeparator();
        menu.addAction(literalActionText(*items.unplaced))->setEnabled(false);
    }
}

void CoverageBar::groupRows(Menu &menu)
{
    for (const CoverageBarItems::PhotoRow &row : coverageBarItems(facts()).groupRows) {
        QAction *action = menu.addAction(literalActionText(row.title));
        connect(action, &QAction::triggered, this, [this, photos = row.photos] { showPhotos(photos); });
    }
}

// A row passes its moment and shortfall to the main view and picks no photos itself. With 6
// requested and 4 kept, the request carries a count of 2.
void CoverageBar::fillRows(Menu &menu)
{
    for (const CoverageBarItems::FillRow &row : coverageBarItems(facts()).fillRows) {
        QAction *action = menu.addAction(literalActionText(row.title));
        connect(action, &QAction::triggered, this, [this, moment = row.moment, count = row.count] {
            m_view.setFillRequest(FillRequest { .moment = moment, .count = count });
        });
    }
}
