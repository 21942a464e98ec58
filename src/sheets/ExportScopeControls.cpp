/*
 * Builds the controls that edit an export scope, and a menu button that picks several items from a
 * list. The scope controls hold no copy of the scope: a click goes through `edit`, which reads the
 * scope, changes one field and writes the whole back, while `refresh` reads it again to set what
 * is shown. `edit` itself does not refresh, so the prominent look moves only when `refresh` runs.
 * The pickers deal in positions within the entry lists of `ExportScopeTexts`, so one list both
 * shows the options and decodes a choice.
 */
#include "sheets/ExportScopeControls.h"

#include "pages/RuleParts.h"
#include "pages/RulePicker.h"
#include "pages/RuleToggle.h"
#include "shell/ActionButton.h"
#include "shell/ActionText.h"
#include "shell/Colors.h"
#include "shell/Menu.h"
#include "shell/PlainLabel.h"
#include "shell/TextStyle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ExportScopeTexts {

QString statusTitle(std::optional<GalleryStatus> status)
{
    return status ? rawValue(*status) : QStringLiteral("全部");
}

// The order is part of the contract, because an entry's position is the value its picker reports.
// After the two fixed entries, n stars exactly sits at 2n and n stars or more at 2n + 1: three
// stars are at 6 and 7.
QList<std::pair<QString, ExportRating>> ratingEntries()
{
    using Kind = ExportRating::Kind;
    QList<std::pair<QString, ExportRating>> entries { { QStringLiteral("不限"), { Kind::any, 0 } },
        { QStringLiteral("已评级"), { Kind::rated, 0 } } };
    for (int stars = 1; stars <= 5; ++stars) {
        entries.append({ QStringLiteral("仅 %1 星").arg(stars), { Kind::exact, stars } });
        entries.append({ QStringLiteral("%1 星及以上").arg(stars), { Kind::atLeast, stars } });
    }
    return entries;
}

QList<std::pair<QString, std::optional<FinderColor>>> colorEntries()
{
    QList<std::pair<QString, std::optional<FinderColor>>> entries { { QStringLiteral("不限"),
        std::nullopt } };
    // The colours start at position 1, after the entry that holds no colour.
    for (const FinderColor color : allCases<FinderColor>())
        entries.append({ rawValue(color), color });
    return entries;
}

QString choicesLabel(const QString &title, const QStringList &chosenNames)
{
    // With the names "A" and "B" the title "T" gives "T · A、B"; with no names it gives "T · 全部".
    return title + QStringLiteral(" · ")
        + (chosenNames.isEmpty() ? QStringLiteral("全部") : chosenNames.join(QStringLiteral("、")));
}

} // namespace ExportScopeTexts

namespace {

// An index in this list is also the button's id in the group and its place in `m_statusButtons`.
// The constructor fills all three in one loop, and `refresh` and the click handler rely on the
// match.
const QList<std::optional<GalleryStatus>> statuses { std::nullopt, GalleryStatus::keep,
    GalleryStatus::exclude, GalleryStatus::review };

// The entry of `entries` whose value is `value`, as the picker's value (its position); -1 for none.
template <class Value> int positionOf(const QList<std::pair<QString, Value>> &entries, const Value &value)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].second == value)
            return i;
    }
    return -1;
}

// Each option's value is the entry's position, not the entry's own value, so `Value` never has to
// be stored in a QVariant. `positionOf` gives the current choice in the same terms.
template <class Value>
QList<std::pair<QString, QVariant>> pickerOptions(const QList<std::pair<QString, Value>> &entries)
{
    QList<std::pair<QString, QVariant>> options;
    for (int i = 0; i < entries.size(); ++i)
        options.append({ entries[i].first, i });
    return options;
}

} // namespace

// `read` is called before the constructor returns, through the final `refresh`, so it must already
// work then. The toggles reach `m_read` and `m_write` through `this` each time they ask or change,
// and so depend on both staying callable as long as the widget lives.
ExportScopeControls::ExportScopeControls(
    std::function<ExportScope()> read, std::function<void(const ExportScope &)> write, QWidget *parent)
    : QWidget(parent)
    , m_read(std::move(read))
    , m_write(std::move(write))
    , m_statuses(new QButtonGroup(this))
    , m_rating(new RulePicker(QStringLiteral("星级")))
    , m_color(new RulePicker(QStringLiteral("颜色标记")))
    , m_bursts(new RuleToggle(
          QStringLiteral("只导出连拍"), [this] { return m_read().burstsOnly; },
          [this](bool on) { edit([on](ExportScope &scope) { scope.burstsOnly = on; }); }))
    , m_similar(new RuleToggle(
          QStringLiteral("只导出相似画面"), [this] { return m_read().similarOnly; },
          [this](bool on) { edit([on](ExportScope &scope) { scope.similarOnly = on; }); }))
{
    m_rating->setObjectName(QStringLiteral("export-rating"));
    m_color->setObjectName(QStringLiteral("export-color"));
    m_bursts->setObjectName(QStringLiteral("export-bursts"));
    m_similar->setObjectName(QStringLiteral("export-similar"));

    QVBoxLayout *rows = ruleStack(11, this);
    QHBoxLayout *statusRow = ruleRow(6);
    statusRow->addWidget(plainLabel(QStringLiteral("照片状态"), textFont(TextStyle::body), Colors::muted()));
    m_statuses->setExclusive(true);
    for (int i = 0; i < statuses.size(); ++i) {
        const QString title = ExportScopeTexts::statusTitle(statuses[i]);
        auto *button = new ActionButton(title);
        button->setObjectName(QStringLiteral("export-state-") + title);
        button->setCheckable(true);
        // The explicit id is what `idClicked` hands back as an index into `statuses`.
        m_statuses->addButton(button, i);
        m_statusButtons.append(button);
        statusRow->addWidget(button);
    }
    statusRow->addStretch(1);
    rows->addLayout(statusRow);
    // Each picker's box stands beside its title.
    for (RulePicker *picker : { m_rating, m_color }) {
        QHBoxLayout *row = ruleRow(0);
        row->addWidget(picker);
        row->addStretch(1);
        rows->addLayout(row);
    }
    QHBoxLayout *toggles = ruleRow(18);
    toggles->addWidget(m_bursts);
    toggles->addWidget(m_similar);
    toggles->addStretch(1);
    rows->addLayout(toggles);

    // `idClicked` comes from a user's click and not from `setChecked`, so `refresh` can set the
    // buttons without causing a write. An id outside the list would give an empty optional, which
    // stands for every status.
    connect(m_statuses, &QButtonGroup::idClicked, this, [this](int id) {
        edit([status = statuses.value(id)](ExportScope &scope) { scope.status = status; });
    });
    connect(m_rating, &RulePicker::chosen, this, [this](const QVariant &value) {
        const auto entries = ExportScopeTexts::ratingEntries();
        // The list is built anew and indexed by the reported position. The range check drops a
        // value such as -1, which `positionOf` uses for no match, before it can index the list.
        if (const int index = value.toInt(); index >= 0 && index < entries.size())
            edit([rating = entries[index].second](ExportScope &scope) { scope.rating = rating; });
    });
    connect(m_color, &RulePicker::chosen, this, [this](const QVariant &value) {
        const auto entries = ExportScopeTexts::colorEntries();
        if (const int index = value.toInt(); index >= 0 && index < entries.size())
            edit([color = entries[index].second](ExportScope &scope) { scope.color = color; });
    });
    // Runs last because it touches every button, picker and toggle made above.
    refresh();
}

// The one way a change leaves these controls. `change` gets the scope as it is now, so the fields
// it does not touch keep their current values, even if they were edited elsewhere since the last
// `refresh`.
template <class Change> void ExportScopeControls::edit(Change change)
{
    ExportScope scope = m_read();
    change(scope);
    m_write(scope);
}

void ExportScopeControls::refresh()
{
    const ExportScope scope = m_read();
    for (int i = 0; i < statuses.size(); ++i) {
        ActionButton *button = m_statusButtons[i];
        const bool current = scope.status == statuses[i];
        button->setProminent(current);
        // In an exclusive group Qt ignores unchecking the checked button, so the old one stays
        // checked until the loop checks the new one, which then releases it. The result is the
        // same whichever of the two comes first.
        button->setChecked(current);
    }
    const auto ratings = ExportScopeTexts::ratingEntries();
    // A rating that equals no entry gives -1 here, so no option is named as the current one.
    m_rating->showOptions(pickerOptions(ratings), positionOf(ratings, scope.rating));
    const auto colors = ExportScopeTexts::colorEntries();
    m_color->showOptions(pickerOptions(colors), positionOf(colors, scope.color));
    m_bursts->refresh();
    m_similar->refresh();
}

// The base class is built before `m_title`, so the first label has to come from the `title`
// argument.
ExportChoicesMenu::ExportChoicesMenu(const QString &title, QWidget *parent)
    : MenuButton(ExportScopeTexts::choicesLabel(title, {}), textFont(TextStyle::callout), Size::small, parent)
    , m_title(title)
{
    setSymbol(QStringLiteral("line.3.horizontal.decrease"));
    setAccessibleName(title);
    // The rows are made from `m_items` each time this callback runs, so it uses the items of the
    // latest `setItems`.
    setRows([this](Menu &menu) {
        connect(
            menu.addAction(QStringLiteral("全部")), &QAction::triggered, this, &ExportChoicesMenu::cleared);
        menu.addSeparator();
        for (const Item &item : std::as_const(m_items)) {
            QAction *row = menu.addAction(literalActionText(item.name));
            row->setCheckable(true);
            // Ticked before the signal is connected, so building the menu does not report a choice
            // as `toggled`.
            row->setChecked(item.chosen);
            // The key is captured by value, so the row still knows its item if `setItems` replaces
            // `m_items` while the menu exists.
            connect(row, &QAction::toggled, this, [this, key = item.key](bool on) { emit toggled(key, on); });
        }
    });
}

// Only takes over the state it is given and emits neither signal, so an owner can call it in
// answer to `toggled` without a loop. The names in the label follow the order of the items, not
// the order of ticking.
void ExportChoicesMenu::setItems(const QList<Item> &items)
{
    m_items = items;
    QStringList chosen;
    for (const Item &item : items) {
        if (item.chosen)
            chosen.append(item.name);
    }
    const QString label = ExportScopeTexts::choicesLabel(m_title, chosen);
    setTitle(label);
    // The title names the menu; the label may be cut short, its tooltip never.
    setAccessibleName(m_title);
    setToolTip(label);
}
