/*
 * Lets the photographer search the project's photos, tick some and hand them on through a
 * callback. Data runs in steps: `offer` fixes the list of photos on showing, `refresh` narrows it
 * by the query into cells, and `follow` brings the buttons, count and empty text in line with
 * cells and ticks. The ticks live in the cell model, apart from the cells on show, so code that
 * needs the shown photos asks `results` and code that needs the choice asks `selected`. Both ways
 * out, cancelling and adding, only call the functions given to the constructor; the picker does
 * not close itself.
 */
#include "sheets/ComparisonPhotoPicker.h"

#include "gallery/CardLook.h"
#include "sheets/PickerGrid.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"
#include "workspace/GallerySearch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int padding = 10;
constexpr int spacing = 9;
constexpr double cornerRadius = 8;

} // namespace

// The grid is built on `*m_cells`, so `m_cells` must stay declared before `m_grid` in the class,
// as members are initialised in that order. `m_stack` is left out of the list and set in the body,
// before the first `follow`, which uses it.
ComparisonPhotoPicker::ComparisonPhotoPicker(
    Desk &desk, QSet<QString> excluded, Cancel cancel, Add add, PreviewCache &cache, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
    , m_excluded(std::move(excluded))
    , m_cancel(std::move(cancel))
    , m_add(std::move(add))
    , m_cells(new PickerCellModel(this))
    , m_search(new QLineEdit)
    , m_selectAll(new ActionButton(QStringLiteral("全选当前结果")))
    , m_deselect(new ActionButton(QStringLiteral("取消勾选当前结果")))
    , m_grid(new PickerGrid(*m_cells, cache))
    , m_empty(plainLabel(QString(), textFont(TextStyle::body), Colors::muted()))
    , m_count(plainLabel(QString(), textFont(TextStyle::body), Colors::muted()))
    , m_cancelButton(new ActionButton(QStringLiteral("取消添加")))
    , m_addButton(new ActionButton(QStringLiteral("加入对比"), true))
{
    setObjectName(QStringLiteral("compare-picker"));

    m_search->setPlaceholderText(QStringLiteral("搜索项目照片"));
    m_search->setFont(textFont(TextStyle::body));
    m_search->setClearButtonEnabled(true);
    for (ActionButton *button : { m_selectAll, m_deselect })
        button->setFont(textFont(TextStyle::caption));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    column->addWidget(
        plainLabel(QStringLiteral("从项目添加照片"), textFont(TextStyle::headline), Colors::ink()));
    column->addWidget(m_search);

    auto *bulk = new QHBoxLayout;
    bulk->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bulk);
    bulk->addWidget(m_selectAll);
    bulk->addWidget(m_deselect);
    bulk->addStretch();

    // The stack shows its first page as it takes it: it lies in the picker by then, or the grid would
    // show as a window of its own for a moment and take the sheet's activation, and with it its keys.
    m_stack = new QStackedLayout;
    column->addLayout(m_stack, 1);
    m_stack->addWidget(m_grid);
    m_stack->addWidget(m_empty);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    column->addLayout(footer);
    footer->addWidget(m_count);
    footer->addStretch();
    footer->addWidget(m_cancelButton);
    footer->addWidget(m_addButton);

    connect(m_search, &QLineEdit::textChanged, this, &ComparisonPhotoPicker::setQuery);
    // Takes the ids from the cells on show, so with a search typed only its matches are ticked,
    // not everything offered.
    connect(m_selectAll, &QAbstractButton::clicked, this, [this] {
        const QList<QString> ids = results();
        m_cells->tick(QSet<QString>(ids.begin(), ids.end()));
    });
    connect(m_deselect, &QAbstractButton::clicked, this, [this] {
        const QList<QString> ids = results();
        m_cells->untick(QSet<QString>(ids.begin(), ids.end()));
    });
    // Any change of the ticks, from the grid or from the two bulk buttons, reaches the count and
    // the buttons by this one path.
    connect(m_cells, &PickerCellModel::tickedChanged, this, &ComparisonPhotoPicker::follow);
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { m_cancel(); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { m_cancel(); });
    // Walks the offered list instead of the ticked set, because a `QSet` has no dependable order.
    // With A, B, C offered and C ticked before A, the callback gets A, C. Ticked ids that the
    // current search hides are included.
    connect(m_addButton, &QAbstractButton::clicked, this, [this] {
        QList<QString> ids;
        for (const QString &id : m_available) {
            if (selected().contains(id))
                ids.append(id);
        }
        if (!ids.isEmpty())
            m_add(ids);
    });
    // Nothing is offered yet; this only gives the buttons and labels a consistent state until the
    // first showing fills the list.
    follow();
}

ComparisonPhotoPicker::~ComparisonPhotoPicker() = default;

const QSet<QString> &ComparisonPhotoPicker::selected() const
{
    return m_cells->ticked();
}

void ComparisonPhotoPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Skipping them keeps the offered list and the keyboard focus as the photographer left them.
    if (event->spontaneous())
        return;
    offer();
    // What the photographer types first is a search, never one of the comparison's keys ("y" closes it).
    m_search->setFocus(Qt::OtherFocusReason);
}

// What is offered, taken anew each time the picker appears.
void ComparisonPhotoPicker::offer()
{
    m_available.clear();
    for (const QString &id : m_desk.orderedPhotoIDs) {
        const auto photo = m_desk.photos().constFind(id);
        // The end check must stand before `photo->error`: an id in the capture order may have no
        // photo, and the iterator must not be read then.
        if (!m_excluded.contains(id) && photo != m_desk.photos().cend() && !photo->error)
            m_available.append(id);
    }
    // Goes through the current query, so a search text left from an earlier showing still narrows
    // the new list.
    refresh();
}

// Serves both typing in the field and calls from code, and leaves field and `m_query` equal either
// way.
void ComparisonPhotoPicker::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    // Must be stored before `setText`, whose `textChanged` calls this method again; the inner call
    // then finds the query unchanged and returns, so the cells are rebuilt once.
    m_query = query;
    if (m_search->text() != query)
        m_search->setText(query);
    refresh();
}

QList<QString> ComparisonPhotoPicker::results() const
{
    QList<QString> ids;
    for (const PickerCell &cell : m_cells->cells())
        ids.append(cell.id);
    return ids;
}

// The cells of the current results.
void ComparisonPhotoPicker::refresh()
{
    const QString query = GallerySearch::prepared(m_query);
    const std::optional<WeddingJob> &job = m_desk.job();
    QList<PickerCell> cells;
    for (const QString &id : m_available) {
        const auto photo = m_desk.photos().constFind(id);
        // The list dates from the last showing, and the photo may have left the workspace since;
        // such an id is passed over but stays in `m_available`.
        if (photo == m_desk.photos().cend())
            continue;
        const QString name = m_desk.displayName(*photo);
        if (!GallerySearch::matches(id, name, query))
            continue;
        // Stays empty without an open job; the cell is still listed, with its name.
        std::optional<PreviewSource> thumbnail;
        if (job)
            thumbnail = cardPreviewSource(*job, *photo, m_desk.preview(*photo));
        cells.append({ id, name, thumbnail });
    }
    m_cells->setCells(cells);
    // Needed after `setCells`, since the page, the bulk buttons and the empty text depend on which
    // cells are shown, not on ticks alone.
    follow();
}

// Derives everything from the cells and ticks at hand and keeps no state, so it may be called at
// any time once the constructor has built the widgets.
void ComparisonPhotoPicker::follow()
{
    const bool empty = m_cells->cells().isEmpty();
    m_stack->setCurrentWidget(empty ? static_cast<QWidget *>(m_empty) : m_grid);
    // Tells an empty offer from a search without matches: 12 photos offered and none matching
    // gives the second text.
    m_empty->setText(m_available.isEmpty() ? QStringLiteral("项目中所有可读照片均已加入对比")
                                           : QStringLiteral("没有匹配的照片"));
    m_selectAll->setEnabled(!empty);
    bool anyTicked = false;
    // Looks only at shown cells: with ticks solely on photos the search hides, the untick button
    // is off while the count and the add button still reflect those ticks.
    for (const PickerCell &cell : m_cells->cells()) {
        if (selected().contains(cell.id)) {
            anyTicked = true;
            break;
        }
    }
    m_deselect->setEnabled(anyTicked);
    m_count->setText(QStringLiteral("待加入 ") + QString::number(selected().size()) + QStringLiteral(" 张"));
    m_addButton->setEnabled(!selected().isEmpty());
}

void ComparisonPhotoPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedCard(painter, rect(), cornerRadius, Colors::canvas());
}
