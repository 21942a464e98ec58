#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class ActionButton;
class QHBoxLayout;

// Buttons side by side on one row, however narrow the row: when it is too narrow for every label on one
// line, each label breaks into two lines before its `breakBefore` text ("（"), inside its own button and
// nowhere else, and all the buttons stand at one height. A label without that text stays on one line.
//
// Thread contract: main thread, as every widget.
class BreakingButtonRow : public QWidget {
    Q_OBJECT

public:
    BreakingButtonRow(int spacing, const QString &breakBefore, QWidget *parent = nullptr);

    // Adds a button; its text is its one-line label, which stays its accessible name.
    void addButton(ActionButton *button);
    // Whether the labels are broken into two lines now.
    bool broken() const { return m_broken; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setBroken(bool broken);
    QString brokenLabel(const QString &label) const;
    int rowWidth(bool broken) const;

    int m_spacing;
    QString m_breakBefore;
    QHBoxLayout *m_row;
    QList<ActionButton *> m_buttons;
    QStringList m_labels;
    bool m_broken = false;
};
