/*
 * Builds a collapsible grid of cards, one per category, and keeps its column count matched to the
 * widget's width. setCategories() stores the list, trims or grows the pool of cards, refills them
 * all and then forces a new layout; resizeEvent() lays out again only when the column count
 * changes. Cards and categories correspond by index, and both the refill and the click handlers
 * rely on that.
 */
#include "pages/CategoryGroup.h"

#include "model/EnumText.h"
#include "pages/CardButton.h"
#include "pages/CollapsibleSection.h"
#include "pages/SymbolTile.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/PlainLabel.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One shooting type: a folder symbol, the type's name and its number of projects.
class CategoryCard : public CardButton {
public:
    CategoryCard()
        : CardButton(9)
        , m_title(new LinesLabel(titleFont(), Colors::muted()))
        , m_count(plainLabel(QString(), textFont(TextStyle::caption), Colors::muted()))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *stack = new QVBoxLayout(this);
        stack->setContentsMargins(14, 14, 14, 14);
        stack->setSpacing(12);
        stack->addWidget(new SymbolTile(QStringLiteral("folder"), { 20, 0, 20, Colors::gold(), 0 }));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(12);
        texts->addWidget(m_title);
        texts->addWidget(m_count);
        stack->addLayout(texts);
    }

    // Fills the card anew, so one card can serve different categories over its life. The button's
    // own text is the bare name, while the accessible name also carries the count that is
    // otherwise only in a child label.
    void show(const HomeLists::Category &category)
    {
        const QString name = displayName(category.type);
        const QString count = QStringLiteral("%1 个项目").arg(category.count);
        m_title->setText(name);
        m_count->setText(count);
        setText(name);
        setAccessibleName(name + QLatin1Char(' ') + count);
        setObjectName(QStringLiteral("category-") + rawValue(category.type));
    }

private:
    static QFont titleFont()
    {
        QFont font = textFont(TextStyle::callout);
        font.setWeight(QFont::DemiBold);
        return font;
    }

    LinesLabel *m_title;
    QLabel *m_count;
};

} // namespace

// n columns need n * minimum + (n - 1) * spacing, which fits when n <= (width + spacing) /
// (minimum + spacing). With 155 and 8, a width of 318 gives 326 / 163 = 2 columns and 317 gives 1.
// A width of 0 still gives 1, so arrange() can divide by the result.
int adaptiveColumns(int width, int minimum, int spacing)
{
    return std::max(1, (width + spacing) / (minimum + spacing));
}

CategoryGroup::CategoryGroup(Desk &desk, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
    , m_section(new CollapsibleSection(
          QStringLiteral("按摄影类型查看"), textFont(TextStyle::body), Colors::muted()))
    , m_grid(new QGridLayout(m_section->content()))
{
    setObjectName(QStringLiteral("categories"));
    QPalette muted = palette();
    muted.setColor(QPalette::WindowText, Colors::muted());
    muted.setColor(QPalette::ButtonText, Colors::muted());
    setPalette(muted);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    m_section->disclosure()->setObjectName(QStringLiteral("categories-disclosure"));
    stack->addWidget(m_section);

    m_grid->setContentsMargins(0, 10, 0, 0);
    m_grid->setHorizontalSpacing(columnSpacing);
    m_grid->setVerticalSpacing(rowSpacing);
}

QToolButton *CategoryGroup::disclosure() const
{
    return m_section->disclosure();
}

bool CategoryGroup::expanded() const
{
    return m_section->expanded();
}

void CategoryGroup::setExpanded(bool expanded)
{
    m_section->setExpanded(expanded);
}

void CategoryGroup::setCategories(const QList<HomeLists::Category> &categories)
{
    if (categories == m_categories)
        return;
    m_categories = categories;
    // Surplus cards go from the end, so the remaining ones keep the index their click handler
    // captured.
    while (m_cards.size() > categories.size())
        delete m_cards.takeLast();
    while (m_cards.size() < categories.size()) {
        auto *card = new CategoryCard;
        const qsizetype index = m_cards.size();
        // The handler holds an index, not a type: a reused card opens whatever category
        // m_categories has at its place when clicked.
        connect(card, &QAbstractButton::clicked, this,
            [this, index] { m_desk.navigate(DeskRoute::library(m_categories.at(index).type)); });
        m_cards.append(card);
    }
    // The cast holds because the loop above is the only place that adds to m_cards, and it adds
    // only CategoryCard objects.
    for (qsizetype i = 0; i < categories.size(); ++i)
        static_cast<CategoryCard *>(m_cards.at(i))->show(categories.at(i));
    // No real layout has 0 columns, so this makes arrange() run even if the width gives the same
    // count as before; otherwise new cards would never enter the grid.
    m_columns = 0;
    arrange(adaptiveColumns(width(), minimumColumnWidth, columnSpacing));
}

void CategoryGroup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(adaptiveColumns(width(), minimumColumnWidth, columnSpacing));
}

void CategoryGroup::arrange(int columns)
{
    if (columns == m_columns)
        return;
    for (QAbstractButton *card : std::as_const(m_cards))
        m_grid->removeWidget(card);
    // A QGridLayout does not drop columns once it has had them. Going from 4 columns to 2, the two
    // empty ones would keep their stretch and take half the width.
    for (int column = 0; column < m_grid->columnCount(); ++column)
        m_grid->setColumnStretch(column, 0);
    // Row by row: with 3 columns, card 4 lands in row 1, column 1.
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards.at(i), int(i) / columns, int(i) % columns);
    for (int column = 0; column < columns; ++column)
        m_grid->setColumnStretch(column, 1);
    m_columns = columns;
}
