#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class MainView;

// The list of the window's keyboard and mouse shortcuts, in three sections, with a way back to the
// first-run guide. Help text only: each shortcut is handled where it is defined.
namespace ShortcutList {

struct Row {
    QString keys;
    QString description;

    bool operator==(const Row &) const = default;
};

struct Section {
    QString title;
    QList<Row> rows;

    bool operator==(const Section &) const = default;
};

// The sections in display order.
const QList<Section> &sections();

// The sheet: "快捷键速查" with "查看操作引导" (closes the list and opens the guide of the home page on
// the home route, of the project workspace elsewhere), the sections scrolling in at most 460 points, and
// "关闭" (Escape alike), which closes the list.
QDialog *sheet(MainView &view);

} // namespace ShortcutList
