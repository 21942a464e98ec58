/*
 * Builds the row above the photo grid and keeps it in step with two sources: the workspace's
 * filters and the window's marks and search focus. Edits go straight to `Desk` or `MainView`; the
 * title, counts and filter labels change only when the owner calls `refresh`, which ends in
 * `showMarks`, so the title stays blank until the first call. A change of the marks alone needs
 * only `showMarks`. Keyboard focus runs in a loop between the field and the window, which settles
 * once both agree.
 */
#include "gallery/GalleryHeader.h"

#include "gallery/ColorMenu.h"
#include "gallery/GalleryPaneTexts.h"
#include "gallery/GallerySelect.h"
#include "shell/ActionButton.h"
#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "shell/PlainLabel.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int titleSize = 24;
constexpr int titleSpacing = 4;
constexpr int itemSpacing = 11;
constexpr int maximumRating = 5;

std::optional<QString> colorTitle(std::optional<FinderColor> color)
{
    return color ? rawValue(*color) : QStringLiteral("颜色标记");
}

} // namespace

// The child widgets are created without a parent; the layout installed on this widget adopts them,
// including those in the nested column. The callbacks hold the view's `Desk` by reference, so it
// must outlive their use.
GalleryHeader::GalleryHeader(MainView &view, std::function<QList<QString>()> ids, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_ids(std::move(ids))
    , m_title(plainLabel(QString(), systemFont(titleSize, QFont::DemiBold), Colors::ink()))
    , m_status(new LinesLabel(TextStyle::caption, Colors::muted()))
    , m_search(new QLineEdit)
    , m_color(new ColorMenu(colorTitle(std::nullopt), std::nullopt, QStringLiteral("查看全部标记"),
          [&desk = view.desk()](std::optional<FinderColor> color) { desk.setColorFilter(color); }))
    , m_rating(new MenuButton(GalleryPaneTexts::ratingTitle(0), ActionStyle::font()))
    , m_selectAll(new ActionButton(GalleryPaneTexts::selectAllTitle(0)))
{
    setObjectName(QStringLiteral("gallery-header"));
    m_title->setObjectName(QStringLiteral("gallery-title"));
    m_status->setObjectName(QStringLiteral("gallery-status-line"));
    m_search->setObjectName(QStringLiteral("gallery-search"));
    m_color->setObjectName(QStringLiteral("gallery-color-filter"));
    m_rating->setObjectName(QStringLiteral("gallery-rating-filter"));
    m_selectAll->setObjectName(QStringLiteral("gallery-select-all"));

    auto *titles = new QVBoxLayout;
    titles->setSpacing(titleSpacing);
    titles->addWidget(m_title);
    titles->addWidget(m_status);

    m_search->setPlaceholderText(QStringLiteral("搜索文件名"));
    m_search->setAccessibleName(QStringLiteral("搜索文件名"));
    m_search->setFont(textFont(TextStyle::body));
    m_search->setFixedWidth(searchWidth);
    // The field takes the keyboard only when asked (a click, Ctrl+F): never as the window's first focus or
    // the next stop after a hidden control, which would leave the grid's keys typing into the search.
    m_search->setFocusPolicy(Qt::ClickFocus);
    m_search->installEventFilter(this);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(22, 13, 22, 13);
    row->setSpacing(itemSpacing);
    // The stretch of 1 gives the titles the spare width and keeps the controls at the trailing
    // end.
    row->addLayout(titles, 1);
    row->addWidget(m_search, 0, Qt::AlignVCenter);
    row->addWidget(m_color, 0, Qt::AlignVCenter);
    row->addWidget(m_rating, 0, Qt::AlignVCenter);
    row->addWidget(m_selectAll, 0, Qt::AlignVCenter);

    Desk &desk = view.desk();
    // `textEdited` reports typing but not `setText`, so the text `refresh` writes does not come
    // back as a new query.
    connect(m_search, &QLineEdit::textEdited, &desk, &Desk::setQuery);
    connect(&view, &MainView::searchFocusedChanged, this, &GalleryHeader::followSearchFocus);
    m_rating->setRows([&desk](Menu &menu) {
        QObject::connect(menu.addAction(QStringLiteral("全部星级")), &QAction::triggered, &desk,
            [&desk] { desk.setMinimumRating(0); });
        // `stars` is captured by value because the action fires after the loop has ended: the
        // third row sets a minimum of 3, while the row above the loop sets 0.
        for (int stars = 1; stars <= maximumRating; ++stars) {
            QObject::connect(menu.addAction(GalleryPaneTexts::ratingTitle(stars)), &QAction::triggered, &desk,
                [&desk, stars] { desk.setMinimumRating(stars); });
        }
    });
    // The marks and the list are read at the click, by the same test of the marks that `showMarks`
    // uses for the button's look.
    connect(m_selectAll, &ActionButton::clicked, this, [this] {
        if (m_view.marked().isEmpty())
            GallerySelect::selectAll(m_view, m_ids());
        else
            m_view.clearSelection();
    });
}

void GalleryHeader::refresh(const GallerySections &gallery)
{
    const Desk &desk = m_view.desk();
    m_title->setText(GalleryPaneTexts::title(desk.topic(), desk.issueFilter(), desk.filter()));
    m_status->setText(GalleryPaneTexts::statusLine(desk.filter(), gallery, QLocale()));
    // Setting equal text would still move the cursor to the end and drop the undo history while
    // the user types.
    if (m_search->text() != desk.query())
        m_search->setText(desk.query());
    m_color->setTitle(colorTitle(desk.colorFilter()));
    m_color->setColor(desk.colorFilter());
    m_rating->setTitle(GalleryPaneTexts::ratingTitle(desk.minimumRating()));
    showMarks(!gallery.ids.isEmpty());
}

void GalleryHeader::showMarks(bool listed)
{
    const qsizetype marked = m_view.marked().size();
    m_selectAll->setText(GalleryPaneTexts::selectAllTitle(marked));
    m_selectAll->setToolTip(GalleryPaneTexts::selectAllToolTip(marked));
    m_selectAll->setProminent(marked > 0);
    // Marks keep the button usable even over an empty list: 2 marked with nothing listed can still
    // be cleared, while 0 marked with nothing listed disables it.
    m_selectAll->setEnabled(marked > 0 || listed);
}

// The field's keyboard focus is the window's `searchFocused`, both ways.
bool GalleryHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // A menu opening over the field or another window taking the keyboard leaves the field focused.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            m_view.setSearchFocused(event->type() == QEvent::FocusIn);
    }
    // The event is only observed; the base returns false, so the field still handles its own focus
    // change.
    return QWidget::eventFilter(watched, event);
}

void GalleryHeader::followSearchFocus()
{
    // Acting only on a difference ends the loop: `setFocus` sends a FocusIn that sets
    // `searchFocused` again, and by then both sides match. With the shortcut reason QLineEdit
    // selects its text if none is selected, so typing replaces the old query.
    if (m_view.searchFocused() && !m_search->hasFocus())
        m_search->setFocus(Qt::ShortcutFocusReason);
    else if (!m_view.searchFocused() && m_search->hasFocus())
        m_search->clearFocus();
}
