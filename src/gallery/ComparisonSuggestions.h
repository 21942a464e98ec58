#pragma once

#include "shell/MenuButton.h"

#include <QList>
#include <QString>

class MainView;

// The menu of suggested comparisons among the kept photos the gallery lists ("已保留中建议对比 · 2 处"):
// one entry per group of neighbouring kept frames whose first photo is known, named by that photo and
// the group's size. Choosing one opens the comparison of the group, its first photo the reference and the
// others the candidates in order.
//
// Thread contract: main thread.
class ComparisonSuggestions : public MenuButton {
    Q_OBJECT

public:
    explicit ComparisonSuggestions(MainView &view, QWidget *parent = nullptr);

    // The groups the menu offers, each in capture order.
    void setGroups(const QList<QList<QString>> &groups);
    const QList<QList<QString>> &groups() const { return m_groups; }

private:
    void fill(Menu &menu);

    MainView &m_view;
    QList<QList<QString>> m_groups;
};
