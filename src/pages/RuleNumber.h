#pragma once

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class RuleField;

// The count row of the rules form: the label, a 58-pixel field named by the label, and "张", 8 pixels
// apart. Each edit that reads as an integer (`typedInteger`) is written at once, clamped never; other
// text changes nothing. The field follows `RuleField`: typed text stays while it has the focus.
//
// Thread contract: main thread.
class RuleNumber : public QWidget {
    Q_OBJECT

public:
    RuleNumber(const QString &label, std::function<int()> read, std::function<void(int)> write,
        QWidget *parent = nullptr);

    // Shows the stored value, unless the photographer is typing in the field.
    void refresh();
    // Renames the row (its label and the field's accessible name).
    void setLabel(const QString &label);
    // Binds the row to another value (another topic's minimum) and shows it.
    void rebind(std::function<int()> read, std::function<void(int)> write);

    // Places a control right after "张" (a row's remove button).
    void addTrailing(QWidget *control);

    RuleField *field() const { return m_field; }
    QString label() const;

private:
    QHBoxLayout *m_row;
    QLabel *m_label;
    RuleField *m_field;
};
