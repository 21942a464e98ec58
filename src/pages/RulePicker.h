#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

#include <utility>

class QComboBox;
class LinesLabel;

// A titled drop-down of the rules form: the title (wrapping when the card is narrow) and the box sized to
// its options. `chosen` reports only the photographer's choices; `showOptions` fills the box quietly.
//
// Thread contract: main thread.
class RulePicker : public QWidget {
    Q_OBJECT

public:
    explicit RulePicker(const QString &title, QWidget *parent = nullptr);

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
