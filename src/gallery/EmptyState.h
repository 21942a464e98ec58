#pragma once

#include "model/GalleryStatus.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class ActionButton;
class LinesLabel;
class QLabel;
class Desk;

// What the gallery shows instead of the grid when no photo is listed: the status filter's symbol, a
// heading (a project without any burst, under the burst filter, gets "没有检测到可靠的连拍节奏" and a hint
// towards the similar frames), and while filters narrow the list, the conditions in force and the way to
// clear them.
struct EmptyStateTexts {
    QString symbol;
    QString heading;
    std::optional<QString> hint;
    std::optional<QString> conditions; // "当前条件：" + the chips' titles joined by " · "
    bool clearable = false; // offers "清除筛选条件"

    bool operator==(const EmptyStateTexts &) const = default;
};

// `projectHasBursts`: the project holds a burst run at all. `chips`: the titles of the active filters.
EmptyStateTexts emptyStateTexts(GalleryStatus filter, bool projectHasBursts, const QStringList &chips);

// The empty state as a widget, centred in its area; "清除筛选条件" clears every filter but the status.
//
// Thread contract: main thread.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    EmptyState(Desk &desk, QWidget *parent = nullptr);

    void setTexts(const EmptyStateTexts &texts);
    const EmptyStateTexts &texts() const { return m_texts; }
    ActionButton *clearButton() const { return m_clear; }

private:
    EmptyStateTexts m_texts;
    QLabel *m_symbol;
    LinesLabel *m_heading;
    LinesLabel *m_hint;
    LinesLabel *m_conditions;
    ActionButton *m_clear;
};
