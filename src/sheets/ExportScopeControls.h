#pragma once

#include "delivery/ExportScope.h"
#include "shell/MenuButton.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class ActionButton;
class QButtonGroup;
class RulePicker;
class RuleToggle;

// The texts of the scope controls. Pure.
namespace ExportScopeTexts {

// "全部" for every status, else the status's own text ("已保留", "已排除", "待复核").
QString statusTitle(std::optional<GalleryStatus> status);
// The star picker's twelve entries in order: "不限", "已评级", then for 1 to 5 stars "仅 n 星" and
// "n 星及以上".
QList<std::pair<QString, ExportRating>> ratingEntries();
// The colour picker's entries: "不限" (none), then the seven colours in their order under their texts.
QList<std::pair<QString, std::optional<FinderColor>>> colorEntries();
// A multi-choice menu's label: the title, " · ", then the chosen items' names joined by "、", or "全部"
// when none is chosen.
QString choicesLabel(const QString &title, const QStringList &chosenNames);

} // namespace ExportScopeTexts

// The controls that edit a delivery's scope, in four rows: the status buttons after "照片状态" (the
// current one prominent and checked, each named "export-state-" + its title), the star picker "星级",
// the colour picker "颜色标记", and the toggles "只导出连拍" and "只导出相似画面". They keep no state:
// `refresh` shows the scope `read` gives, quietly; a press or a choice hands `write` the scope changed.
//
// Thread contract: main thread.
class ExportScopeControls : public QWidget {
    Q_OBJECT

public:
    ExportScopeControls(std::function<ExportScope()> read, std::function<void(const ExportScope &)> write,
        QWidget *parent = nullptr);

    void refresh();

    // The status buttons for every status, "已保留", "已排除" and "待复核", in that order.
    const QList<ActionButton *> &statusButtons() const { return m_statusButtons; }
    RulePicker *ratingPicker() const { return m_rating; }
    RulePicker *colorPicker() const { return m_color; }
    RuleToggle *burstsToggle() const { return m_bursts; }
    RuleToggle *similarToggle() const { return m_similar; }

private:
    template <class Change> void edit(Change change);

    std::function<ExportScope()> m_read;
    std::function<void(const ExportScope &)> m_write;
    QList<ActionButton *> m_statusButtons;
    QButtonGroup *m_statuses;
    RulePicker *m_rating;
    RulePicker *m_color;
    RuleToggle *m_bursts;
    RuleToggle *m_similar;
};

// A menu that chooses any number of items of a list, led by the filter symbol: its label is
// `ExportScopeTexts::choicesLabel` on one line, its accessible name the title alone. The menu holds "全部",
// which chooses none, a divider, then one ticked or unticked row per item. A chosen value no item shows
// is not part of the label; whoever owns the choice decides what it does.
//
// Thread contract: main thread.
class ExportChoicesMenu : public MenuButton {
    Q_OBJECT

public:
    struct Item {
        QVariant key; // what the owner knows the item by
        QString name;
        bool chosen = false;

        bool operator==(const Item &) const = default;
    };

    explicit ExportChoicesMenu(const QString &title, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    // The items in their order, each with whether it is chosen now.
    void setItems(const QList<Item> &items);
    const QList<Item> &items() const { return m_items; }

signals:
    // "全部" was chosen.
    void cleared();
    // The item known by `key` was ticked (true) or unticked.
    void toggled(const QVariant &key, bool chosen);

private:
    QString m_title;
    QList<Item> m_items;
};
