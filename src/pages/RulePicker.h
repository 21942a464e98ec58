#pragma once

#include "shell/TextStyle.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <utility>

class QComboBox;
class LinesLabel;

// A titled drop-down of the rules form (and of the sheets' option cards): the title in `style` (wrapping
// when the card is narrow) and the box sized to its options. `chosen` reports only the photographer's
// choices; `showOptions` fills the box quietly.
//
// Thread contract: main thread.
class RulePicker : public QWidget {
    Q_OBJECT

public:
    explicit RulePicker(const QString &title, TextStyle style = TextStyle::body, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    // Lists `options` (title, value) with `current` selected.
    void showOptions(const QList<std::pair<QString, QVariant>> &options, const QVariant &current);
    QComboBox *box() const { return m_box; }

signals:
    void chosen(const QVariant &value);

private:
    LinesLabel *m_title;
    QComboBox *m_box;
};
